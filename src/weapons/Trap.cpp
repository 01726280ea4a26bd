/*
 * Runs a jaw trap as a cycle of snapping, holding and releasing. A trigger contact that passes
 * trips leads to snap, which adds the joint and turns off collisions; Active starts the opening
 * and hands the rest to the release routine. The flags activated and trapped gate the next snap,
 * and onFrame keeps activated in line with the jaw's actual angle.
 */
#include "weapons/Trap.h"

#include <cmath>

#include "humans/HumanController.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Time.h"
#include "world/Breakable.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Trap)

using namespace eng;

namespace {

// Colliders under the root of an object and on the object itself, once each.
std::vector<Collider*> heldColliders(GameObject& o) {
  std::vector<Collider*> out = o.transform().root().gameObject().getComponentsInChildren<Collider>(true);
  // Adds only what the search from the root did not return, so no collider is listed twice.
  for (Collider* c : o.getComponents<Collider>())
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  return out;
}

// With off true the pair stops colliding, with false it collides again. A trap with Properties
// leaves the bookkeeping to it; otherwise the physics is told directly.
void ignore(Properties* props, Collider* a, Collider* b, bool off) {
  if (props) {
    if (off) props->AddCollidersIgnore(a, b);
    else props->RemoveCollidersIgnore(a, b);
  } else {
    Physics2D::ignoreCollision(*a, *b, off);
  }
}

}  // namespace

void Trap::visit(FieldVisitor& v) {
  Super::visit(v);
  v("part1", part1);
  v("part2", part2);
  v("animator", animator);
  v("thisCollider", thisCollider);
  v("damage", damage);
  v("closeSound", closeSound);
  v("fixedJoint", fixedJoint);
  v("ticker", ticker);
  v("activated", activated);
  v("trapped", trapped);
}

void Trap::describe(TypeInfo& t) { t.message("Active", &Trap::Active); }

void Trap::onFrame() {
  // Open exactly while the first jaw stands at the trap's own angle; the animator's last key of the
  // opening puts it there (a hundredth of a degree absorbs the rounding of composed angles).
  if (GameObject* jaw = part1.get())
    activated = std::fabs(mathf::deltaAngle(transform().rotation(), jaw->transform().rotation())) < 0.01f;
  if (ticker > 0) ticker -= Time::deltaTime();
  // A joint left without a connected body holds nothing, so it is removed and the trap may snap
  // again.
  if (FixedJoint2D* j = fixedJoint.get(); j && !j->connectedBody()) {
    scene().destroy(j);
    fixedJoint = nullptr;
    trapped = false;
  }
  // A wire opens it when it switches on, as the message does.
  if (activationInput > 0 && lastInput_ <= 0) Active();
  // Stored after the test, so an input that stays on opens the trap once: 0 then 1 fires, 1 then 1
  // does not.
  lastInput_ = activationInput;
}

bool Trap::trips(const Collider& other) const {
  if (!activated || trapped || other.isTrigger()) return false;
  int layer = other.gameObject().layer();
  if (layer == kIgnoredLayerA || layer == kIgnoredLayerB) return false;
  Rigidbody2D* body = other.attachedRigidbody();
  if (!body || body->isKinematic()) return false;
  // The collider may sit on a child of the body's object, so both are checked for being a trap.
  return !other.gameObject().getComponent<Trap>() && !body->gameObject().getComponent<Trap>();
}

void Trap::onTriggerEnter(Collider& other) {
  if (trips(other)) snap(other);
}

std::vector<Collider*> Trap::ownColliders() const {
  std::vector<Collider*> out;
  if (Collider* c = thisCollider.get()) out.push_back(c);
  for (const Ref<GameObject>& part : {part1, part2})
    if (GameObject* p = part.get())
      if (Collider* c = p->getComponent<Collider>()) out.push_back(c);
  return out;
}

void Trap::snap(Collider& other) {
  // Not null here: trips has already refused colliders without a body.
  Rigidbody2D* body = other.attachedRigidbody();
  GameObject& held = body->gameObject();
  // 1. The clack, the jump, the jaws.
  if (closeSound) GlobalSetting::emitSound(scene(), closeSound, 1, transform().position(), &gameObject());
  if (auto* own = gameObject().getComponent<Rigidbody2D>()) own->addForce(transform().up() * kJump);
  if (Animator* a = animator.get()) a->setTrigger("Close");
  // 2. Hold it, and stop colliding with all of it.
  auto* joint = gameObject().addComponent<FixedJoint2D>();
  joint->setConnectedBody(body);
  fixedJoint = joint;
  Properties* props = gameObject().getComponent<Properties>();
  // Covers everything under the victim's root, not just the collider that stepped in, so its other
  // parts do not jam against the jaws.
  for (Collider* mine : ownColliders())
    for (Collider* theirs : heldColliders(other.gameObject())) ignore(props, mine, theirs, true);
  // 3. The bite.
  if (held.compareTag(tags::Ragdoll))
    if (auto* limb = held.getComponent<HumanController>()) {
      // The blow lands at the point of the touched collider closest to the trap's centre.
      limb->Hit(other.closestPoint(transform().position2()), damage);
      limb->BreakBone();
    }
  if (auto* b = held.getComponent<Breakable>()) b->Hit(damage);
  // 4.
  activated = false;
  trapped = true;
}

void Trap::Active() {
  // The ticker also starts at kLockOut by default, so a new trap ignores activations for its first
  // 2 seconds.
  if (ticker > 0) return;
  ticker = kLockOut;
  if (Animator* a = animator.get()) a->setTrigger("Activate");
  FixedJoint2D* j = fixedJoint.get();
  // With nothing held, the animation alone opens the trap.
  if (!j) return;
  // Gathered now because the joint is the only link to the held body and release destroys it. Refs
  // are used since colliders may disappear during the wait.
  std::vector<Ref<Collider>> held;
  if (Rigidbody2D* body = j->connectedBody())
    for (Collider* c : heldColliders(body->gameObject())) held.emplace_back(c);
  startRoutine(release(std::move(held)));
}

// The list is taken by value so that it lives in the coroutine's own frame across the wait.
Routine Trap::release(std::vector<Ref<Collider>> held) {
  if (FixedJoint2D* j = fixedJoint.get()) scene().destroy(j);
  fixedJoint = nullptr;
  // The joint is gone by now but collisions are still off, which gives the body time to leave the
  // jaws. trapped stays true meanwhile, so the trap cannot snap again.
  co_await waitSeconds(kReleaseDelay);
  Properties* props = gameObject().getComponent<Properties>();
  for (Collider* mine : ownColliders())
    for (Ref<Collider>& theirs : held)
      if (Collider* c = theirs.get()) ignore(props, mine, c, false);
  activated = true;
  trapped = false;
}
