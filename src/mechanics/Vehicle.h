#pragma once
/// Vehicle: makes the devices of one vehicle act as one. Every physics step the activation input
/// that changed on any of its devices (a wire to its lead or to any other, a tap, a restored save)
/// goes to all of them, and a brake or direction changed on one motor wheel goes to every wheel.
/// Its first device is the lead: the first device under the vehicle's root, which wires to the
/// body and saves reach. "Active" on the vehicle's body switches the lead, so a tap starts it.
#include <vector>

#include "mechanics/Mechanic.h"

class MotorWheel;

class Vehicle : public eng::Component {
  COMPONENT(Vehicle, eng::Component)
 public:
  /// The vehicle's devices, the lead first.
  std::vector<eng::Ref<Mechanic>> motors;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStep();
  /// Switches the lead device (nothing when the lead answers "Active" on this very object).
  void Active();
  /// The brake toggle of the whole vehicle: engages or releases every wheel's brake.
  void setBrakes(bool engaged);
  /// True when the first motor wheel's brake is engaged (false without wheels).
  bool brakesEngaged() const;
  Mechanic* lead() const { return motors.empty() ? nullptr : motors.front().get(); }

 private:
  MotorWheel* firstWheel() const;
  // What the last step handed to every device.
  struct Shared {
    float input = 0;
    int useBrake = 0, isReversed = 0;
    bool known = false;
  } shared_;
};
