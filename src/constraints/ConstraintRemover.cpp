#include "constraints/ConstraintRemover.h"

#include "constraints/FixedRopeRender.h"
#include "constraints/FixedSpringRender.h"
#include "constraints/RopeRender.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using namespace eng;

void ConstraintRemover::visit(FieldVisitor& v) {
  Super::visit(v);
  v("index", index);
  v("connectedBody", connectedBody);
  v("distanceJoint2D", distanceJoint2D);
  v("springJoint2D", springJoint2D);
  v("hingeJoint2D", hingeJoint2D);
  v("fixedJoint2D", fixedJoint2D);
  v("joint2D", joint2D);
  v("constraintLocalPos", constraintLocalPos);
  v("dist", dist);
}

namespace {
/// The object of the body a joint is connected to: the far body, or the default constraint body
/// for a joint held to the world.
GameObject* farObjectOf(const Joint& j) {
  if (Rigidbody2D* rb = j.connectedBody()) return &rb->gameObject();
  if (j.connectedBodyLost()) return nullptr;
  return GlobalSetting::defaultConstraintBody.get();
}
}  // namespace

bool ConstraintRemover::farAnchorLocal(const Joint* j, Vec3& out) {
  if (!j || !j->isActive()) return false;
  out = Vec3{j->gameObject().transform().inverseTransformPoint(j->worldConnectedAnchor()), 0};
  return true;
}

ConstraintRemover::ConstraintRemover(const ConstraintRemover& o)
    : Component(o),
      index(o.index),
      connectedBody(o.connectedBody),
      distanceJoint2D(o.distanceJoint2D),
      springJoint2D(o.springJoint2D),
      hingeJoint2D(o.hingeJoint2D),
      fixedJoint2D(o.fixedJoint2D),
      joint2D(o.joint2D),
      constraintLocalPos(o.constraintLocalPos),
      dist(o.dist) {
  // Noted here rather than every frame: only a copy reads it.
  if (o.index == 0) farAnchorLocal(o.distanceJoint2D.get(), constraintLocalPos);
  if (o.index == 2) farAnchorLocal(o.springJoint2D.get(), constraintLocalPos);
}

Vec2 ConstraintRemover::reanchor(Joint& j) {
  Vec2 world = j.gameObject().transform().transformPoint(constraintLocalPos.xy());
  Vec2 local = world;
  if (GameObject* far = farObjectOf(j)) local = far->transform().inverseTransformPoint(world);
  j.setConnectedAnchor(local);
  return local;
}

void ConstraintRemover::onStart() {
  rope_ = gameObject().getComponent<RopeRender>();
  straight_ = gameObject().getComponent<FixedRopeRender>();
  spring_ = gameObject().getComponent<FixedSpringRender>();
  if (constraintLocalPos != Vec3{}) {
    // A weld, or a link cloned together with its first object: the far anchor is put back where
    // it was relative to the first object.
    if (DistanceJoint2D* j = distanceJoint2D.get()) {
      Vec2 a = reanchor(*j);
      if (RopeRender* r = rope_.get()) {
        r->localPos3 = Vec3{a, 0};
        r->startDist = dist;
      } else if (FixedRopeRender* s = straight_.get()) {
        s->localPos3 = Vec3{a, 0};
      }
    }
    if (FixedJoint2D* j = fixedJoint2D.get()) {
      GameObject* world = GlobalSetting::defaultConstraintBody.get();
      if (FixedRopeRender* s = straight_.get(); s && world && farObjectOf(*j) == world) {
        Vec2 w = j->gameObject().transform().transformPoint(constraintLocalPos.xy());
        s->localPos3 = Vec3{world->transform().inverseTransformPoint(w), 0};
      }
      j->setEnableCollision(false);
    }
    if (SpringJoint2D* j = springJoint2D.get()) {
      Vec2 a = reanchor(*j);
      if (FixedSpringRender* s = spring_.get()) {
        s->localPos3 = Vec3{a, 0};
        s->startDist = dist;
      }
      j->setEnableCollision(false);
    }
  }
  Joint* joints[] = {distanceJoint2D.get(), fixedJoint2D.get(), springJoint2D.get(), hingeJoint2D.get()};
  for (Joint* j : joints) {
    if (!j) continue;
    joint2D = j;
    connectedBody = farObjectOf(*j);
    if (j != hingeJoint2D.get()) j->setEnableCollision(false);
  }
}

bool ConstraintRemover::restLength(float& out) const {
  if (RopeRender* r = rope_.get()) out = r->startDist;
  else if (FixedRopeRender* s = straight_.get()) out = s->startDist;
  else if (FixedSpringRender* s = spring_.get()) out = s->startDist;
  else return false;
  return true;
}

bool ConstraintRemover::farGone(const Joint& j) const {
  // A live connected body means a live far object (it is that body's object); a joint held to
  // the world has none, and then the noted far object (the default constraint body) is asked.
  if (j.connectedBody()) return false;
  if (j.connectedBodyLost()) return true;
  return !connectedBody.isUnset() && !connectedBody.get();
}

template <class J>
void ConstraintRemover::follow(J& j, float rest, bool has) {
  dist = j.distance();
  if (!j.enableCollision()) j.setEnableCollision(true);
  // Only a changed length reaches the joint (setting it re-tunes the live joint every time).
  if (has && j.distance() != rest) j.setDistance(rest);
}

void ConstraintRemover::onFrame() {
  // Every link runs this every frame: one lookup of its joint, one of the far body, one of the
  // renderer that keeps the rest length.
  float rest = 0;
  switch (index) {
    case 0: {
      DistanceJoint2D* j = distanceJoint2D.get();
      if (!j || farGone(*j)) break;
      // Ropes and rods take the rope's or the straight line's length.
      bool has = true;
      if (RopeRender* r = rope_.get()) rest = r->startDist;
      else if (FixedRopeRender* s = straight_.get()) rest = s->startDist;
      else if (FixedSpringRender* sp = spring_.get()) rest = sp->startDist;
      else has = false;
      follow(*j, rest, has);
      return;
    }
    case 1: {
      FixedJoint2D* j = fixedJoint2D.get();
      if (!j || farGone(*j)) break;
      return;
    }
    case 2: {
      SpringJoint2D* j = springJoint2D.get();
      if (!j || farGone(*j)) break;
      // Springs take their own renderer's length.
      FixedSpringRender* sp = spring_.get();
      if (sp) rest = sp->startDist;
      follow(*j, rest, sp != nullptr);
      return;
    }
    case 3: {
      HingeJoint2D* j = hingeJoint2D.get();
      if (!j || farGone(*j)) break;
      return;
    }
    default:
      return;
  }
  scene().destroy(&gameObject());
}

void ConstraintRemover::onDestroy() {
  if (GameObject* first = gameObject().parent())
    if (Properties* props = first->getComponent<Properties>()) {
      Joint* j = joint2D.get();
      if (!first->isDestroying())
        Log::info("Link removed: " + std::string(j ? j->type().name : "joint gone") + " on " + first->name);
      props->RemoveConstraint(j);
    }
  Joint* joints[] = {distanceJoint2D.get(), fixedJoint2D.get(), springJoint2D.get(), hingeJoint2D.get()};
  for (Joint* j : joints)
    if (j) scene().destroy(j);
}

REGISTER_COMPONENT(ConstraintRemover)
