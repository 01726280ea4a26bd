/*
 * Each physics step overwrites the body's velocity from its current angle, so outside pushes never
 * build up; a missing body is looked up first and driven from the next step.
 */
#include "weapons/Rocket.h"

#include <cmath>

REGISTER_COMPONENT(Rocket)

using namespace eng;

void Rocket::visit(FieldVisitor& v) {
  Super::visit(v);
  v("wings", wings);
  v("rigbody", rigbody);
}

void Rocket::onStep() {
  Rigidbody2D* rb = rigbody.get();
  if (!rb) {
    rigbody = gameObject().getComponent<Rigidbody2D>();
    return;
  }
  float a = transform().rotation() * 0.0175f;
  // A mirrored rocket flies backwards along its angle.
  float sign = transform().localScale().x < 0 ? -1.f : 1.f;
  rb->setVelocity(Vec2{std::cos(a), std::sin(a)} * kSpeed * sign);
  rb->setAngularVelocity(0);
  if (GameObject* w = wings.get()) {
    Vec3 e = w->transform().localEulerAngles();
    // Wraps at 90: 87 becomes 2.
    w->transform().setLocalEulerAngles({std::fmod(e.x + 5.f, 90.f), e.y, e.z});
  }
}
