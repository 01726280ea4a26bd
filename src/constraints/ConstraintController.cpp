/*
 * Turns touches into physics links between objects and carries out the tool's other kinds. Every
 * frame onFrame feeds the first touch to touchBegan, which stores the start object in trg and the
 * start point in posBegin; touchMoved updates the preview line, and touchEnded hands over to
 * complete. That call and the delayed route for loaded links meet in AddConstraint, which builds
 * the joint, link object, record and undo entry in one pass. trg is the shared state that says a
 * gesture is pending, so the paths that finish or cancel a gesture clear it.
 */
#include "constraints/ConstraintController.h"

#include <cmath>

#include "constraints/Constraint.h"
#include "constraints/ConstraintRemover.h"
#include "constraints/FixedSpringRender.h"
#include "constraints/PinCollider.h"
#include "constraints/RopeCollider.h"
#include "constraints/RopePreviewRender.h"
#include "constraints/RopeRender.h"
#include "input/RotateObject.h"
#include "world/UndoBehaviour.h"
#include "mechanics/Mechanic.h"
#include "mechanics/Wiring.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/Toggle.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Routine.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using namespace eng;
namespace kind = constraint_kind;

namespace {

// Force at which breakable ropes, rods and welds give way; breakable pins have their own limit.
constexpr float kBreakForce = 5000;
constexpr float kPinBreakForce = 10000;
constexpr float kSpringFrequency = 6;

Rigidbody2D* bodyOf(GameObject* o) { return o ? o->getComponent<Rigidbody2D>() : nullptr; }
GameObject& rootOf(GameObject& o) { return o.transform().root().gameObject(); }
// A part counts as bound through its own tag or its root's, so a child of a bound object is
// refused as well.
bool isBound(GameObject& o) { return o.compareTag("Bound") || rootOf(o).compareTag("Bound"); }
Vec2 localOf(const GameObject& o, Vec2 world) { return o.transform().inverseTransformPoint(world); }
Vec2 worldOf(const GameObject& o, Vec2 local) { return o.transform().transformPoint(local); }
/// The object a touch takes: the collider's own if it has a body, else its root if that has one.
GameObject* bodyObjectOf(Collider* c) {
  if (!c) return nullptr;
  GameObject& o = c->gameObject();
  if (bodyOf(&o)) return &o;
  GameObject& r = rootOf(o);
  return bodyOf(&r) ? &r : nullptr;
}
// Runs AddConstraint one physics step later. The objects are held as Refs so that one destroyed in
// the meantime reads as null instead of being used.
Routine delayedAdd(ConstraintController* tool, Ref<GameObject> first, Ref<GameObject> second, bool hadSecond,
                   Vec2 firstPosBegin, int id, Vec2 endPos, Vec2 addition, bool custom, float dist) {
  co_await nextPhysicsStep();
  // hadSecond tells a link meant for the world from one whose second object has vanished. Without
  // it the latter would reach AddConstraint with a null second and be tied to the world.
  if (!first.get() || (hadSecond && !second.get())) co_return;
  tool->AddConstraint(first.get(), second.get(), firstPosBegin, id, endPos, addition, custom, dist);
}

}  // namespace

// Passes on every field except lastLink_, which AddConstraint clears at the start of each call.
void ConstraintController::visit(FieldVisitor& v) {
  Super::visit(v);
  v("selectedID", selectedID);
  v("snapToggle", snapToggle);
  v("constraints", constraints);
  v("ropePreview", ropePreview);
  v("lastGO", lastGO);
  v("selectedObj", selectedObj);
  v("rotationBall", rotationBall);
  v("thisBall", thisBall);
  v("DeleteEffect", DeleteEffect);
  v("snapScale", snapScale);
  v("lastRopePreview", lastRopePreview);
  v("trg", trg);
  v("mainCamera", mainCamera);
  v("posBegin", posBegin);
  v("snap", snap);
  v("lastTouchPos", lastTouchPos);
}

void ConstraintController::describe(TypeInfo& t) {
  // Registers Select as a message, so it can be reached by name as well as by a direct call.
  t.message("Select", &ConstraintController::Select);
}

void ConstraintController::onStart() {
  if (!mainCamera) mainCamera = Camera::main();
  // Gives pointerWorld a screen position to work from before the first touch arrives.
  lastTouchPos = Input::mousePosition();
}

// ---------------------------------------------------------------- small helpers

Vec3 ConstraintController::Snap(Vec3 v) const {
  // With a scale of 0.1, 17 becomes 1.7, rounds to 2 and comes back as 20; 25 becomes 2.5 and goes
  // to the even 2, so also 20, while 35 goes to 40. A scale of zero or less returns the value as
  // it was, which also avoids dividing by zero.
  auto one = [this](float x) { return std::nearbyint(x * snapScale) / snapScale; };  // ties to even
  return snapScale > 0 ? Vec3{one(v.x), one(v.y), one(v.z)} : v;
}

Vec2 ConstraintController::Snap(Vec2 v) const { return Snap(Vec3{v, 0}).xy(); }

Vec2 ConstraintController::pointerWorld() const {
  Vec2 s = Input::touchCount() > 0 ? Input::getTouch(0).position : lastTouchPos;
  // Falls back to the main camera when none is set; with no camera at all the screen position is
  // returned unconverted.
  Camera* cam = mainCamera.get();
  if (!cam) cam = Camera::main();
  return cam ? cam->screenToWorld(s) : s;
}

bool ConstraintController::IsPointerOverUIObject() {
  // Storing the position here lets the test still work on the frame after the finger has gone.
  if (Input::touchCount() > 0) lastTouchPos = Input::getTouch(0).position;
  return Input::isScreenPointOverUI(lastTouchPos);
}

void ConstraintController::Select(int k) {
  if (!isToolKind(k)) {
    Log::warn("Constraint tool: no kind " + std::to_string(k));
    k = kind::Off;
  }
  selectedID = k;
}

Collider* ConstraintController::queryPointer() const {
  // A link's touch area lies over the objects it joins; it is what a touch on it means. Among the
  // rest, a solid collider wins over a trigger area (water, force fields) around it.
  std::vector<Collider*> all = Physics2D::overlapPointAll(scene(), pointerWorld());
  // solid and any keep the first hit of their sort, in the order the query returns them. The
  // result is null when nothing lies under the pointer.
  Collider* solid = nullptr;
  Collider* any = nullptr;
  for (Collider* c : all) {
    if (c->gameObject().compareTag("Constraint")) return c;
    if (!solid && !c->isTrigger()) solid = c;
    if (!any) any = c;
  }
  return solid ? solid : any;
}

void ConstraintController::tint(GameObject* o, float r, float g, float b) {
  if (!o) return;
  // Keeps the sprite's alpha, so a see-through object stays so; callers pass 1, 1, 1 to clear the
  // tint.
  if (auto* sr = o->getComponent<SpriteRenderer>()) sr->color = Color{r, g, b, sr->color.a};
}

// ---------------------------------------------------------------- each frame

void ConstraintController::onFrame() {
  // Without a toggle, snap keeps the value it already has.
  if (Toggle* t = snapToggle.get()) snap = t->isOn();
  // The handle belongs to the levitate kind alone, so choosing another kind removes it on the next
  // frame.
  if (selectedID != kind::Levitate)
    if (GameObject* ball = thisBall.get()) {
      scene().destroy(ball);
      thisBall.reset();
    }
  // Select turns an unknown number into Off, so the test below then takes the reset path.
  if (!isToolKind(selectedID)) Select(selectedID);  // a kind set from outside the panel
  // Levitate is exempt from the two-finger rule because it goes through all touches itself.
  if (selectedID < 1 || (Input::touchCount() >= 2 && selectedID != kind::Levitate)) {
    reset();
    return;
  }
  if (selectedID == kind::Levitate) {
    levitateTouches();
    return;
  }
  if (Input::touchCount() == 0) return;
  const Touch& t = Input::getTouch(0);
  lastTouchPos = t.position;
  switch (t.phase) {
    case TouchPhase::Began: touchBegan(); break;
    case TouchPhase::Moved: touchMoved(); break;
    case TouchPhase::Ended: touchEnded(); break;
    // A cancelled touch drops trg without calling complete, so no link comes of it.
    case TouchPhase::Canceled:
      if (GameObject* p = lastRopePreview.get()) scene().destroy(p);
      tint(lastGO.get(), 1, 1, 1);
      trg.reset();
      break;
    case TouchPhase::Stationary: break;
  }
}

void ConstraintController::reset() {
  if (GameObject* p = lastRopePreview.get()) scene().destroy(p);
  lastRopePreview.reset();
  tint(lastGO.get(), 1, 1, 1);
  // A pending gesture is finished, not dropped: when a second finger lands, the link is made at
  // the first touch's position. If the tool was switched off, AddConstraint gets kind Off and
  // makes nothing. Delete is left out so that a second finger can't remove an object.
  if (trg && selectedID != kind::Delete) complete();
  // Cleared so that the following frames, which come here again while the tool is off, don't
  // complete the same gesture twice.
  trg.reset();
}

void ConstraintController::touchBegan() {
  Collider* c = queryPointer();
  GameObject* chosen = bodyObjectOf(c);
  // Leaving before trg is set means that lifting this finger makes no link.
  if (!chosen || IsPointerOverUIObject()) return;
  lastGO = chosen;
  trg = chosen;
  if (selectedID == kind::Delete) tint(chosen, 1, 0, 0);
  else tint(chosen, 0, 1, 1);
  Vec2 w = pointerWorld();
  // Stored in the frame of the object with the body, since the joint's anchor is given in that
  // frame; the point then stays right if the object moves during the drag.
  posBegin = localOf(*chosen, w);
  if (snap) posBegin = Snap(posBegin);
  bool drawsLine = (selectedID >= kind::Rope && selectedID <= kind::BreakableWeld) || selectedID == kind::Spring ||
                   selectedID == kind::Wire;
  if (drawsLine)
    if (GameObject* tpl = ropePreview.get()) {
      // Removes a preview left over from an earlier touch, so that at most one is tracked.
      if (GameObject* old = lastRopePreview.get()) scene().destroy(old);
      GameObject* p = scene().instantiate(*tpl);
      p->name = tpl->name;
      lastRopePreview = p;
      if (auto* r = p->getComponent<RopePreviewRender>()) {
        // The preview hangs on the collider's own object, which may be a child of the chosen one.
        // Both ends start at the same point, so the line has no length until the finger moves.
        r->parent1 = &c->gameObject();
        r->localPos1 = Vec3{localOf(c->gameObject(), w), 0};
        r->localPos3 = r->localPos1;
      }
    }
}

void ConstraintController::touchMoved() {
  Collider* c = queryPointer();
  Vec2 w = pointerWorld();
  if (GameObject* p = lastRopePreview.get())
    if (auto* r = p->getComponent<RopePreviewRender>())
      if (GameObject* from = r->parent1.get()) {
        Vec2 at = w;
        // Snapping happens on the grid of the object under the finger, then the point goes through
        // world space into the starting object's frame, which localPos3 uses. Over empty space the
        // end follows the finger unsnapped.
        if (snap && c) at = worldOf(c->gameObject(), Snap(localOf(c->gameObject(), w)));
        r->localPos3 = Vec3{localOf(*from, at), 0};
      }
  if (!c) {
    tint(lastGO.get(), 1, 1, 1);
    return;
  }
  if (IsPointerOverUIObject()) return;
  GameObject& o = c->gameObject();
  if (bodyOf(&o)) {
    // The first move onto another object clears the old tint and notes the new object; the next
    // move over it colours it.
    if (lastGO.get() != &o) tint(lastGO.get(), 1, 1, 1);
    else tint(&o, 0, 1, 1);
    lastGO = &o;
  }
  // Trigger areas show red, and this comes after the body test so that it wins when an object is
  // both.
  if (c->isTrigger()) {
    tint(&o, 1, 0, 0);
    lastGO = &o;
  }
}

void ConstraintController::touchEnded() {
  if (GameObject* p = lastRopePreview.get()) scene().destroy(p);
  lastRopePreview.reset();
  tint(lastGO.get(), 1, 1, 1);
  // Delete acts on what lies under the finger when it lifts, not on trg, so sliding off an object
  // before lifting spares it.
  if (selectedID == kind::Delete) {
    Collider* c = queryPointer();
    if (c && bodyOf(&c->gameObject())) AddConstraint(&c->gameObject(), nullptr, {}, kind::Delete, {}, {}, false, 0);
    trg.reset();
    return;
  }
  if (trg) complete();
  trg.reset();
}

void ConstraintController::complete() {
  // second may be null or trg itself; for the jointed kinds AddConstraint treats both as a link to
  // the world. The length of 0 asks it to measure the distance.
  GameObject* second = bodyObjectOf(queryPointer());
  AddConstraint(trg.get(), second, posBegin, selectedID, {}, {}, false, 0);
}

void ConstraintController::levitateTouches() {
  for (const Touch& t : Input::touches()) {
    lastTouchPos = Input::getTouch(0).position;
    if (t.phase == TouchPhase::Began) {
      // Only notes the object. Levitation starts when a touch ends over the same object, and
      // levitate() then reads it from trg, which is why first is passed as null.
      if (Collider* c = queryPointer()) trg = &c->gameObject();
    } else if (t.phase == TouchPhase::Ended) {
      Collider* c = queryPointer();
      if (c && trg.get() == &c->gameObject()) AddConstraint(nullptr, nullptr, {}, kind::Levitate, {}, {}, false, 0);
    }
  }
}

// ---------------------------------------------------------------- making links

void ConstraintController::AddConstraintLink(int id, Vec3 start, Vec3 end, GameObject* endObject, Joint* joint,
                                             GameObject* target, float dist) {
  GameObject* on = target ? target : trg.get();
  if (!on) return;
  if (Properties* p = on->getComponent<Properties>()) p->constraints.emplace_back(id, start, end, joint, endObject, dist);
}

bool ConstraintController::DelayedAddConstraint(GameObject* first, GameObject* second, Vec2 firstPosBegin,
                                                int constraintId, Vec2 endPos, Vec2 positionAddition,
                                                bool customConstraint, float dist) {
  if (!makesLink(constraintId)) {
    Log::warn("Link skipped: kind " + std::to_string(constraintId) + " makes no link");
    return false;
  }
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
  // isfinite then catches infinity.
  if (!(dist >= 0) || !std::isfinite(dist)) {
    Log::warn("Link skipped: bad length");
    return false;
  }
  if (!first) return false;
  startRoutine(delayedAdd(this, first, second, second != nullptr, firstPosBegin, constraintId, endPos,
                          positionAddition, customConstraint, dist));
  // True means the request was queued. The link can still fail to appear if an object is gone by
  // the next physics step or AddConstraint refuses it.
  return true;
}

// Clones a template under first, or logs and returns null when the index is out of range or the
// slot is empty. A caller that has already added a joint must then remove it.
GameObject* ConstraintController::makeLink(int templateIndex, GameObject& first) {
  GameObject* tpl = templateIndex >= 0 && templateIndex < int(constraints.size()) ? constraints[size_t(templateIndex)].get()
                                                                                  : nullptr;
  if (!tpl) {
    Log::error("Constraint tool: no link template " + std::to_string(templateIndex));
    return nullptr;
  }
  GameObject* link = scene().instantiate(*tpl);
  link->name = tpl->name;
  link->transform().setParent(&first.transform(), true);
  return link;
}

void ConstraintController::AddConstraint(GameObject* first, GameObject* second, Vec2 firstPosBegin, int constraintId,
                                         Vec2 endPos, Vec2 positionAddition, bool customConstraint, float dist) {
  // Cleared before any early return, so lastLink() can't report the link of a previous call.
  lastLink_.reset();
  if (!isToolKind(constraintId)) return;
  Vec2 pointer = pointerWorld();
  Vec2 ba{};
  if (second) {
    ba = localOf(*second, pointer);
    if (snap) ba = Snap(ba);
    // Replaces the pointer-based point, so a loaded link doesn't depend on where the finger is and
    // isn't snapped.
    if (customConstraint) ba = endPos + positionAddition;
  }
  GameObject* world = GlobalSetting::defaultConstraintBody.get();
  // Wires are left out because they need no joint and check their own ends below. The other link
  // kinds use first without further checks, so a null must stop here.
  bool linksKind = makesLink(constraintId) && constraintId != kind::Wire;
  if (linksKind && (!first || isBound(*first))) return;
  // Lifting the finger over the starting object counts as linking to the world, which avoids a
  // joint from a body to itself.
  bool toSecond = second && second != first;

  GameObject* link = nullptr;
  Joint* joint = nullptr;
  ConstraintLineRenderer* line = nullptr;
  switch (constraintId) {
    case kind::Delete:
      if (first) deleteObject(*first);
      return;
    case kind::Rope:
    case kind::BreakableRope:
    case kind::Rod:
    case kind::BreakableRod:
    case kind::Spring: {
      bool spring = constraintId == kind::Spring;
      Joint* j = nullptr;
      if (spring) {
        auto* s = first->addComponent<SpringJoint2D>();
        s->setFrequency(kSpringFrequency);
        // Automatic length is turned off, here and for the distance joint, so the rest length set
        // at the end of this method holds.
        s->setAutoConfigureDistance(false);
        j = s;
      } else {
        auto* d = first->addComponent<DistanceJoint2D>();
        d->setAutoConfigureDistance(false);
        // A rope only limits the greatest distance and can go slack; a rod holds its length both
        // ways.
        d->setMaxDistanceOnly(constraintId == kind::Rope || constraintId == kind::BreakableRope);
        if (constraintId == kind::BreakableRope || constraintId == kind::BreakableRod) d->setBreakForce(kBreakForce);
        j = d;
      }
      j->setEnableCollision(true);
      j->setAnchor(firstPosBegin);
      link = makeLink(linkTemplateIndex(constraintId), *first);
      if (!link) {
        // The joint was added before the template was looked up, so it has to be taken back or it
        // would act with no link object to show or remove it.
        scene().destroy(j);
        return;
      }
      if (customConstraint) {
        if (auto* r = link->getComponent<RopeRender>()) {
          r->startDist = dist;
          r->customDist = true;
        }
        if (auto* r = link->getComponent<FixedSpringRender>()) {
          r->startDist = dist;
          r->customDist = true;
        }
      }
      // The far anchor: on the second object, or where the finger is on the world's body.
      Vec2 farAnchor = toSecond ? ba : (world ? localOf(*world, pointer) : pointer);
      j->setConnectedAnchor(farAnchor);
      if (auto* rem = link->getComponent<ConstraintRemover>()) {
        if (spring) rem->springJoint2D = static_cast<SpringJoint2D*>(j);
        else rem->distanceJoint2D = static_cast<DistanceJoint2D*>(j);
      }
      joint = j;
      break;
    }
    case kind::Weld:
    case kind::BreakableWeld: {
      auto* j = first->addComponent<FixedJoint2D>();
      if (constraintId == kind::BreakableWeld) j->setBreakForce(kBreakForce);
      // The connected anchor is taken where the anchor is now, so the two are held in the pose in
      // which they were welded and nothing jumps.
      if (toSecond && second != world) j->setAnchor(localOf(*first, second->transform().position2()));
      else j->setAnchor(Vec2{1, 1});
      // Welded objects often overlap, and contacts between them would push against the weld.
      j->setEnableCollision(false);
      link = makeLink(linkTemplateIndex(constraintId), *first);
      if (!link) {
        scene().destroy(j);
        return;
      }
      if (auto* rem = link->getComponent<ConstraintRemover>()) {
        rem->constraintLocalPos = customConstraint ? Vec3{ba, 0} : Vec3{localOf(*first, pointer), 0};
        rem->fixedJoint2D = j;
      }
      joint = j;
      break;
    }
    case kind::Pin:
    case kind::BreakablePin: {
      link = makeLink(linkTemplateIndex(constraintId), *first);
      // Here the link comes before the joint, so a missing template leaves nothing to undo.
      if (!link) return;
      float breakForce = constraintId == kind::Pin ? Physics2D::kInfinity : kPinBreakForce;
      auto* j = first->addComponent<HingeJoint2D>();
      j->setBreakForce(breakForce);
      GameObject* far = nullptr;
      Vec2 anchor;
      if (customConstraint && second) {
        far = second;
        // For pins the loaded point is the hinge anchor in first's frame, unlike the other kinds,
        // where it is in second's.
        anchor = ba;
        j->setAnchor(anchor);
        j->setConnectedAnchor(localOf(*second, worldOf(*first, firstPosBegin)));
        link->transform().setLocalPosition(Vec3{ba, 0});
      } else {
        link->transform().setPosition(Vec3{pointer, -3});
        GameObject* cam = mainCamera.get() ? &mainCamera->gameObject() : nullptr;
        // Searches again instead of using second, because the pointer query may have returned
        // first itself, lying over the object to pin to. Takes the first other object with its own
        // body, passing over link touch areas and the camera.
        for (Collider* c : Physics2D::overlapPointAll(scene(), pointer)) {
          GameObject& o = c->gameObject();
          Rigidbody2D* rb = bodyOf(&o);
          if (&o == first || !rb || &o == cam || o.compareTag("Constraint")) continue;
          far = &o;
          break;
        }
        anchor = localOf(*first, pointer);
        if (far) {
          if (snap) anchor = Snap(anchor);
          Vec2 farLocal = localOf(*far, pointer);
          j->setAnchor(anchor);
          j->setConnectedAnchor(snap ? Snap(farLocal) : farLocal);
        } else {
          // Pinned to the world where the finger is: the anchor in the world body's frame (the
          // camera's frame would put the far anchor wherever the camera happens to be).
          far = world;
          j->setEnableCollision(true);
          j->setAnchor(anchor);
          j->setConnectedAnchor(world ? localOf(*world, pointer) : pointer);
        }
      }
      j->setConnectedBody(bodyOf(far));
      if (auto* rem = link->getComponent<ConstraintRemover>()) rem->hingeJoint2D = j;
      // Pins write their record here, as the shared finishing block below passes them by.
      AddConstraintLink(constraintId, Vec3{firstPosBegin, 0}, Vec3{anchor, 0}, far, j, first, 0);
      joint = j;
      break;
    }
    case kind::Activate:
      // The touched object takes precedence over first, and the message goes to its root.
      if (GameObject* t = trg.get() ? trg.get() : first) rootOf(*t).sendMessage("Active");
      return;
    case kind::Levitate:
      levitate();
      return;
    case kind::Wire: {
      Mechanic* a = first ? Mechanic::findOn(*first) : nullptr;
      Mechanic* b = second ? Mechanic::findOn(*second) : nullptr;
      // A wire needs a mechanic at both ends, and two different ones. This case returns before the
      // finishing steps, so no joint is made and no undo entry is added here.
      if (!a || !b || a == b) return;
      if (ActivationRope* w = mechanics::wire(*a, *b, firstPosBegin, ba)) lastLink_ = &w->gameObject();
      return;
    }
    default:
      return;
  }

  // Finish the joint kinds: the line's ends, the far body and the record.
  if (constraintId != kind::Pin && constraintId != kind::BreakablePin) {
    line = link->getComponent<ConstraintLineRenderer>();
    if (line) {
      line->parent1 = first;
      line->localPos1 = Vec3{firstPosBegin, 0};
    }
    bool lengthKind = constraintId != kind::Weld && constraintId != kind::BreakableWeld;
    GameObject* far = toSecond ? second : world;
    Vec2 farLocal = toSecond ? ba : (world ? localOf(*world, pointer) : pointer);
    joint->setConnectedBody(bodyOf(far));
    if (line) {
      line->parent3 = far;
      line->localPos3 = Vec3{farLocal, 0};
    }
    // A length of 0 means it wasn't given, so the present distance is measured in world space:
    // ends at (0, 0) and (3, 4) give 5. A loaded length is kept even if the objects now stand at
    // another distance.
    if (dist == 0 && lengthKind) {
      Vec2 a = worldOf(*first, firstPosBegin);
      Vec2 b = far ? worldOf(*far, farLocal) : farLocal;
      dist = (b - a).length();
    }
    if (lengthKind) {
      if (auto* d = dynamic_cast<DistanceJoint2D*>(joint)) d->setDistance(dist);
      if (auto* s = dynamic_cast<SpringJoint2D*>(joint)) s->setDistance(dist);
    }
    // The frame of the recorded point depends on the far end: second's frame for a real second
    // object, first's frame for empty space. With the world's body as second, endPos is recorded
    // as it came in, without positionAddition.
    Vec3 endPoint;
    if (toSecond) endPoint = second == world ? Vec3{endPos, 0} : Vec3{ba, 0};
    else endPoint = Vec3{localOf(*first, pointer), 0};
    AddConstraintLink(constraintId, Vec3{firstPosBegin, 0}, endPoint, far, joint, first, dist);
  }
  lastLink_ = link;
  // The link's touch area is what undo removes; the link then takes itself away.
  if (UndoBehaviour* undo = GlobalSetting::undoBehaviour.get()) {
    GameObject* area = nullptr;
    if (auto* rc = link->getComponent<RopeCollider>()) area = rc->coll.get();
    if (auto* pc = link->getComponent<PinCollider>()) area = pc->coll.get();
    if (area) undo->AddElement(area);
  }
}

// ---------------------------------------------------------------- the other kinds

void ConstraintController::deleteObject(GameObject& first) {
  GameObject& root = rootOf(first);
  // Bound objects and those whose root is tagged EasterEgg can't be deleted with the tool.
  if (root.compareTag("Bound") || first.compareTag("Bound") || root.compareTag("EasterEgg")) return;
  if (IsPointerOverUIObject() || Input::touchCount() > 1) return;
  if (GameObject* tpl = DeleteEffect.get()) {
    // The burst is made before the object is destroyed, since it copies its position, rotation,
    // scale and sprite.
    GameObject* fx = scene().instantiate(*tpl, first.transform().position(), first.transform().rotation());
    fx->transform().setLocalScale(first.transform().lossyScale());
    SpriteRenderer* sr = first.getComponent<SpriteRenderer>();
    if (!sr) sr = root.getComponent<SpriteRenderer>();
    if (auto* ps = fx->getComponent<ParticleSystem>()) {
      if (sr) ps->shapeSprite = sr->sprite;
      ps->play();
    }
  }
  // A link's touch area goes alone (and takes its link); any other part takes its whole object.
  GameObject* gone = first.compareTag("Constraint") ? &first : &root;
  scene().destroy(gone);
}

void ConstraintController::levitate() {
  GameObject* t = trg.get();
  if (!t) return;
  // Set before the handle is dealt with, so the object levitates even when there is no handle
  // template or camera.
  if (Properties* p = t->getComponent<Properties>()) p->levitate = true;
  if (GameObject* ball = thisBall.get()) {
    auto* rot = ball->getComponent<RotateObject>();
    // A handle already out for this object is kept; one for another object is replaced, so there
    // is one at a time.
    if (rot && rot->trg.get() == t) return;
    scene().destroy(ball);
    thisBall.reset();
  }
  GameObject* tpl = rotationBall.get();
  Camera* cam = mainCamera.get();
  if (!tpl || !cam) return;
  GameObject& camObj = cam->gameObject();
  // The handle goes under the camera's first child, or under the camera itself when it has none.
  GameObject* ui = camObj.transform().childCount() > 0 ? &camObj.transform().child(0)->gameObject() : &camObj;
  GameObject* ball = scene().instantiate(*tpl, ui);
  ball->name = tpl->name;
  ball->transform().setAsFirstSibling();
  if (auto* rot = ball->getComponent<RotateObject>()) rot->trg = t;
  thisBall = ball;
}

REGISTER_COMPONENT(ConstraintController)
