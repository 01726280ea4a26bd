#pragma once
/// MotorWheel: a wheel on a mount. While on it turns the wheel with `torque` x input (the sign set
/// by isReversed and by mirroring) until it spins at `maxTorque` degrees per second, and its brake
/// is released; while off the friction joint to the mount holds the wheel with torque 10 when the
/// brake is engaged (useBrake 1) and lets it roll freely when not.
#include "mechanics/Mechanic.h"
#include "platform/core/Record.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"

class MotorWheel : public Mechanic {
  COMPONENT(MotorWheel, Mechanic)
 public:
  struct In : eng::Record {
    /// The speed limit, in degrees per second (not a torque).
    float maxTorque = 5000;
    float torque = 50;
    /// -1 or below: turns clockwise when unmirrored (forward to the right); 1: the other way.
    int isReversed = -1;
    /// 1: the brake holds the wheel while the motor is off.
    int useBrake = 1;
    void visit(eng::FieldVisitor& v) override {
      v("maxTorque", maxTorque);
      v("torque", torque);
      v("isReversed", isReversed);
      v("useBrake", useBrake);
    }
  };
  /// The friction joint's torque while the brake holds.
  static constexpr float kBrakeTorque = 10;

  In input;
  /// Between the wheel and its mount; it is the brake.
  eng::Ref<eng::FrictionJoint2D> frictionJoint;
  eng::Ref<eng::GameObject> indicator;
  eng::Ref<eng::Rigidbody2D> wheelRigbody;

  void visit(eng::FieldVisitor& v) override;
  eng::Record* savedInput() override { return &input; }
  void onFrame();
  void onStep();

  /// The brake toggle: engages (true) or releases the brake that holds the wheel while it is off.
  void setBrake(bool engaged) { input.useBrake = engaged ? 1 : 0; }
  bool brakeEngaged() const { return input.useBrake != 0; }
  /// Turns the drive the other way (isReversed -1 <-> 1).
  void reverse() { input.isReversed = input.isReversed == 1 ? -1 : 1; }
  /// The first motor wheel on `root` or under it (the object first, then depth first), or null.
  static MotorWheel* findUnder(eng::GameObject& root);
  /// Engages or releases the brake of every motor wheel on `root` or under it; false when there is
  /// none (a vehicle's brakes act together).
  static bool setBrakes(eng::GameObject& root, bool engaged);
};
