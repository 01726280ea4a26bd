#include "mechanics/FlyControl.h"

#include <algorithm>
#include <cmath>

using namespace eng;

void FlyControl::visit(FieldVisitor& v) {
  Super::visit(v);
  v("forceMultiplier", forceMultiplier);
  v("rigBody", rigBody);
}

void FlyControl::onCreate() { rigBody = gameObject().getComponent<Rigidbody2D>(); }

float FlyControl::torque(Vec2 v, float mass, float spin, float rotation, float facing) {
  float heading = std::atan2(v.y, v.x) * 57.29578f;
  // The angle to turn through, the short way round: a body that has looped (rotation 370) or one
  // mirrored and heading just past straight left turns a few degrees, not most of a circle.
  float error = mathf::deltaAngle(0, (facing - 1) * 90 + (heading - rotation));
  float speed = v.length();
  float t = 0.5f * mass * mathf::clamp01(2 * speed) * ((speed * speed / 600) * error + spin / -50);
  return std::clamp(t, -100.f, 100.f);
}

void FlyControl::onStep() {
  Rigidbody2D* rb = rigBody.get();
  if (!rb) return;
  float facing = transform().localScale().x >= 0 ? 1.f : -1.f;
  rb->addTorque(forceMultiplier * torque(rb->velocity(), rb->mass(), rb->angularVelocity(), rb->rotation(), facing));
}

REGISTER_COMPONENT(FlyControl)
