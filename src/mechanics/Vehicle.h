#pragma once
/// Vehicle: makes the devices of one vehicle act as one. Its first device (the lead, the first
/// device under the vehicle's root, which wires and saves reach) hands its activation input to the
/// others every physics step, and the vehicle's motor wheels share the first wheel's brake and
/// direction. "Active" on the vehicle's body switches the lead, so a tap on the car starts it.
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
};
