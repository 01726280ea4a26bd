#include "weapons/BladeScript.h"

#include <algorithm>
#include <cmath>

#include "humans/HumanController.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/time/Time.h"
#include "world/Properties.h"
#include "world/SoundController.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(BladeScript)

using namespace eng;

namespace {

Vec2 unitOf(Vec2 v) { return v.normalized(); }

Vec2 dirOf(float deg) {
  float a = deg * kDeg2Rad;
  return {std::cos(a), std::sin(a)};
}

/// The first joint of type J on obj connected to body.
template <class J>
J* jointTo(GameObject& obj, const Rigidbody2D* body) {
  for (J* j : obj.getComponents<J>())
    if (!j->gameObject().isDestroying() && j->connectedBody() == body) return j;
  return nullptr;
}

}  // namespace

void BladeScript::visit(FieldVisitor& v) {
  Super::visit(v);
  v("hitObjects", hitObjects);
  v("hitPos", hitPos);
  v("blades", blades);
  v("trigger", trigger);
  v("soundController", soundController);
  v("source", source);
  v("damage", damage);
  v("rotation", rotation);
  v("lastPos", lastPos);
  v("propertiesBlade", propertiesBlade);
  v("stepVelocity", stepVelocity);
}

void BladeScript::onCreate() { propertiesBlade = gameObject().getComponent<Properties>(); }

void BladeScript::onStart() { soundController = SoundController::bank(); }

void BladeScript::onFrame() {
  if (AudioSource* s = source.get()) s->pitch = Time::timeScale();
  lastPos = hitPos ? hitPos->transform().position2() : transform().position2();
}

void BladeScript::onStep() {
  cleanup();
  // The motion going into the step: by the time a stab is reported the solver may already have
  // bounced the blade off what it meets.
  Rigidbody2D* mine = bladeBody();
  stepVelocity = mine ? mine->velocity() : Vec2{};
}

Vec2 BladeScript::stabDirection() const {
  const Transform& t = hitPos ? hitPos->transform() : transform();
  // The local direction taken through the whole transform, so a mirrored knife stabs the way
  // its picture points (an angle plus a mirror sign would turn it twice).
  return unitOf(t.transformVector(dirOf(rotation + 90)));
}

bool BladeScript::isStuckIn(const Rigidbody2D* body) const {
  if (!body) return false;
  return std::any_of(hitObjects.begin(), hitObjects.end(), [body](const Ref<Rigidbody2D>& r) { return r == body; });
}

GameObject& BladeScript::holder() const {
  GameObject& root = transform().root().gameObject();
  if (gameObject().parent() && root.getComponent<Rigidbody2D>()) return root;
  return gameObject();
}

Rigidbody2D* BladeScript::bladeBody() const { return transform().root().gameObject().getComponent<Rigidbody2D>(); }

bool BladeScript::isBladeCollider(const Collider* c) const {
  if (!c) return false;
  if (blades.empty()) return true;
  return std::any_of(blades.begin(), blades.end(), [c](const Ref<Collider>& b) { return b == c; });
}

void BladeScript::cleanup() {
  GameObject& h = holder();
  for (FrictionJoint2D* j : h.getComponents<FrictionJoint2D>())
    if (j->connectedBodyLost()) scene().destroy(j);
  for (SliderJoint2D* j : h.getComponents<SliderJoint2D>()) {
    if (!j->connectedBodyLost()) continue;
    scene().destroy(j);
    auto gone = std::find_if(hitObjects.begin(), hitObjects.end(), [](const Ref<Rigidbody2D>& r) { return !r; });
    if (gone != hitObjects.end()) hitObjects.erase(gone);
  }
}

void BladeScript::onTriggerEnter(Collider& other) {
  // Water and other areas are not stabbed; nor is the item itself.
  if (other.isTrigger()) return;
  if (&other.transform().root() == &transform().root()) return;
  Vec2 d = stabDirection();
  Rigidbody2D* mine = bladeBody();
  Rigidbody2D* body = other.attachedRigidbody();
  Vec2 u = unitOf(stepVelocity);
  bool pointFirst = Vec2::dot(d, u) > kStabCosine;
  if (!pointFirst) {
    // A resting blade can be run onto.
    if (!body || Vec2::dot(d, unitOf(body->velocity())) >= -kStabCosine) return;
    if (!trigger.isUnset() && other.gameObject().getComponent<Collider>() != trigger.get()) return;
  }
  if (other.gameObject().compareTag(tags::Bound)) return;
  if (hitObjects.empty()) {
    Log::info("Stab");
    stick(other);
  } else if (body && !isStuckIn(body) && !body->isKinematic()) {
    stick(other);
  }
  if (body) body->addForce(d * -kPullForce);
  if (mine) mine->addForce(d * kPullForce);
}

void BladeScript::stick(Collider& other) {
  char code = materials::code(other.materialName());
  bool soft = code == 'D' || code == '3' || code == '4';
  if (soft || code == '1')
    if (AudioSource* s = source.get())
      if (SoundController* bank = soundController.get()) s->playOneShot(SoundController::randomClip(bank->stabPack));
  // Hard materials are only drawn closer; a collider without a body of its own has nothing to hold.
  Rigidbody2D* body = other.attachedRigidbody();
  if (!soft || !body) return;
  GameObject& h = holder();
  hitObjects.emplace_back(body);

  auto* friction = h.addComponent<FrictionJoint2D>();
  friction->setMaxForce(kSlideFriction);
  friction->setEnableCollision(true);
  friction->setConnectedBody(body);

  // The stuck body slides along the blade's axis; its anchor lies on that axis, one unit ahead of
  // the blade's origin, so nothing jumps when the joint is made.
  auto* slider = h.addComponent<SliderJoint2D>();
  slider->setEnableCollision(true);
  Vec2 axis = unitOf(h.transform().transformVector(dirOf(rotation - 90)));
  slider->setAngle(std::atan2(axis.y, axis.x) * kRad2Deg);
  Vec2 ahead = transform().transformPoint(dirOf(rotation + 90));
  slider->setConnectedAnchor(body->transform().inverseTransformPoint(ahead));
  slider->setAnchor(h.transform().inverseTransformPoint(transform().position2()));
  slider->setConnectedBody(body);

  // A blade that struck in the same step as its point is already touching: it goes in as well.
  for (auto& b : blades)
    if (Collider* bc = b.get(); bc && bc->isTouching(other)) {
      passThrough(other);
      if (other.gameObject().compareTag(tags::Ragdoll))
        if (auto* limb = other.gameObject().getComponent<HumanController>())
          limb->Hit(other.closestPoint(bc->transform().position2()), damage, transform().rotation(), false);
      break;
    }
}

void BladeScript::onTriggerExit(Collider& other) {
  if (other.isTrigger()) return;
  Rigidbody2D* body = other.attachedRigidbody();
  if (!body || !isStuckIn(body)) return;
  unstick(other, *body);
}

void BladeScript::unstick(Collider& other, Rigidbody2D& body) {
  GameObject& h = holder();
  if (FrictionJoint2D* f = jointTo<FrictionJoint2D>(h, &body)) scene().destroy(f);
  SliderJoint2D* slider = jointTo<SliderJoint2D>(h, &body);
  if (!slider) return;
  Properties* props = propertiesBlade.get();
  auto collideAgain = [&](Collider* c) {
    for (auto& b : blades) {
      Collider* bc = b.get();
      if (!bc || !c) continue;
      if (props) props->RemoveCollidersIgnore(bc, c);
      else Physics2D::ignoreCollision(*bc, *c, false);
    }
  };
  if (other.gameObject().compareTag(tags::Ragdoll))
    if (auto* limb = other.gameObject().getComponent<HumanController>())
      if (GameObject* root = limb->humanRoot())
        for (Collider* c : root->getComponentsInChildren<Collider>(true)) collideAgain(c);
  collideAgain(body.gameObject().getComponent<Collider>());
  collideAgain(&other);
  std::erase_if(hitObjects, [&body](const Ref<Rigidbody2D>& r) { return r == &body; });
  scene().destroy(slider);
}

void BladeScript::onContactBegin(const Collision& c) {
  if (!c.otherCollider || !isBladeCollider(c.collider)) return;
  if (!isStuckIn(c.otherRigidbody)) return;
  touchStuck(c);
}

void BladeScript::passThrough(Collider& other) {
  Properties* props = propertiesBlade.get();
  for (auto& b : blades) {
    Collider* bc = b.get();
    if (!bc) continue;
    if (props) props->AddCollidersIgnore(bc, &other);
    else Physics2D::ignoreCollision(*bc, other, true);
  }
}

void BladeScript::touchStuck(const Collision& c) {
  passThrough(*c.otherCollider);
  float ang = transform().rotation();
  for (const ContactPoint2D& p : c.contacts) {
    Collider* o = p.otherCollider ? p.otherCollider : c.otherCollider;
    if (!o || !o->gameObject().compareTag(tags::Ragdoll)) continue;
    if (auto* limb = o->gameObject().getComponent<HumanController>()) limb->Hit(p.point, damage, ang, false);
  }
}
