/*
 * Keeps a body turning and lets it pass through static colliders. A contact switches off collision
 * with that one collider and records it; each physics step then drops the records whose overlap
 * has ended and switches their collision back on. The list is therefore what guarantees that an
 * ignored pair is restored.
 */
#include "weapons/Spinning.h"

#include <algorithm>

#include "platform/physics/Physics2D.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(Spinning)

using namespace eng;

void Spinning::visit(FieldVisitor& v) {
  Super::visit(v);
  v("colliders", colliders);
  v("rigbody2D", rigbody2D);
  v("coll", coll);
}

void Spinning::onStart() {
  if (!rigbody2D) rigbody2D = gameObject().getComponent<Rigidbody2D>();
  if (!coll) coll = gameObject().getComponent<BoxCollider2D>();
}

void Spinning::onStep() {
  if (Rigidbody2D* b = rigbody2D.get()) b->setAngularVelocity(kSpeed);
  BoxCollider2D* box = coll.get();
  if (!box) return;
  std::vector<Collider*> overlapping = Physics2D::overlapCollider(*box, GlobalSetting::contactFilter);
  // Returning true removes the entry: a vanished collider is just forgotten, one still overlapping
  // stays, and one that has separated collides again before it is dropped.
  std::erase_if(colliders, [&](Ref<Collider>& r) {
    Collider* c = r.get();
    if (!c) return true;
    if (std::find(overlapping.begin(), overlapping.end(), c) != overlapping.end()) return false;
    Physics2D::ignoreCollision(*c, *box, false);
    return true;
  });
}

void Spinning::onContactBegin(const Collision& c) { passThrough(c); }
void Spinning::onContactStay(const Collision& c) { passThrough(c); }

void Spinning::passThrough(const Collision& c) {
  Collider* other = c.otherCollider;
  BoxCollider2D* box = coll.get();
  if (!other || !box) return;
  // A collider without a body of its own hangs on the world's fixed body.
  Rigidbody2D* body = other->attachedRigidbody();
  // Moving bodies keep colliding with the spinner.
  if (body && !body->isStatic()) return;
  // Begin and stay can both report the same collider, so it is listed once.
  if (std::none_of(colliders.begin(), colliders.end(), [&](const Ref<Collider>& r) { return r.get() == other; }))
    colliders.emplace_back(other);
  Physics2D::ignoreCollision(*other, *box, true);
}
