#pragma once
/// Gyroscope: while on it damps its body's spin hard (the angular velocity becomes the square root
/// of its size) and turns the body toward `targetRotation` with a torque of the angle still to go
/// times the input.
#include "mechanics/Mechanic.h"
#include "platform/core/Record.h"
#include "platform/physics/Rigidbody2D.h"

class Gyroscope : public Mechanic {
  COMPONENT(Gyroscope, Mechanic)
 public:
  struct In : eng::Record {
    /// The world angle it steers toward, in degrees.
    float targetRotation = 0;
    void visit(eng::FieldVisitor& v) override { v("targetRotation", targetRotation); }
  };
  In input;
  eng::Ref<eng::GameObject> indicator;
  eng::Ref<eng::Rigidbody2D> rigbody;

  void visit(eng::FieldVisitor& v) override;
  eng::Record* savedInput() override { return &input; }
  void onStep();
  /// The torque it applies at a world rotation for an input (before the spin damping).
  static float steeringTorque(float rotation, float target, float input);
};
