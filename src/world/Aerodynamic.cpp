/*
 * Each physics step adds lift that grows with speed up to a cap and scales with the object's size,
 * looking the body up again if it was lost.
 */
#include "world/Aerodynamic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "world/RigidBodyData.h"

REGISTER_COMPONENT(Aerodynamic)

using namespace eng;

void Aerodynamic::onStart() { rb_ = gameObject().getComponent<Rigidbody2D>(); }

void Aerodynamic::onStep() {
  Rigidbody2D* body = rb_.get();
  if (!body) {
    // A split may have given the object its body back.
    if (!gameObject().getComponent<RigidBodyData>()) rb_ = gameObject().getComponent<Rigidbody2D>();
    return;
  }
  Vec2 v = body->velocity();
  // Moving along the right axis at 2 gives 2 * 4 = 8; at 3 it would be 27, capped to 20.
  float f = std::clamp(std::fabs(Vec2::dot(v, transform().right())) * v.sqrLength(), 0.f, 20.f);
  Vec3 ls = transform().localScale();
  body->addForce(transform().up() * (muliplier * f * std::fabs(ls.x * ls.y)));
}
