#pragma once
/// FlyControl: turns a flying body to face its direction of flight (a mirrored body, facing left,
/// aims 180 degrees around). A fast body turns hard, a slow one hardly at all, and its spin is
/// damped; the torque is at most 100 times forceMultiplier.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

class FlyControl : public eng::Component {
  COMPONENT(FlyControl, eng::Component)
 public:
  float forceMultiplier = 1;
  /// Its rigid body, taken when created.
  eng::Ref<eng::Rigidbody2D> rigBody;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  void onStep();
  /// The torque for a body's velocity, mass, spin (degrees per second), rotation (degrees) and
  /// facing (+1, or -1 when mirrored), before forceMultiplier.
  static float torque(eng::Vec2 velocity, float mass, float spin, float rotation, float facing);
};
