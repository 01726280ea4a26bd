/*
 * A hard enough hit spawns the freeze effect and sets the temperature of nearby objects. The
 * contact only starts the burst; whatever lies in the circle around the staff is affected, touched
 * or not.
 */
#include "weapons/Staff.h"

#include <set>

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "world/Properties.h"

REGISTER_COMPONENT(Staff)

using namespace eng;

void Staff::visit(FieldVisitor& v) {
  Super::visit(v);
  v("freezeEffect", freezeEffect);
}

void Staff::onContactBegin(const Collision& c) {
  if (c.relativeVelocity.length() <= kMinSpeed) return;
  Vec2 at = transform().position2();
  if (GameObject* fx = freezeEffect.get()) scene().instantiate(*fx, Vec3(at, 0), 0);
  // An object with several colliders turns up several times; the set lets it be handled once.
  std::set<Properties*> done;
  Properties* own = gameObject().getComponent<Properties>();
  for (Collider* col : Physics2D::overlapCircleAll(scene(), at, kReach)) {
    Properties* p = col->gameObject().getComponent<Properties>();
    // A collider on a child part falls back to the Properties beside its body.
    if (!p)
      if (Rigidbody2D* b = col->attachedRigidbody()) p = b->gameObject().getComponent<Properties>();
    if (!p || p == own || !done.insert(p).second) continue;
    p->temperature = kCold;
  }
}
