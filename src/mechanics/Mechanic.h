#pragma once
/// Mechanic: the base of every device that can be switched on (motors, guns, detonators, saws,
/// throwers, sprays) and of every input device that drives others (switch, push button, lever,
/// range finder). A device is driven by one number, its activation input: 0 is off, above 0 is on
/// (motors also scale their force by it).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {
class Record;
}

class Mechanic : public eng::Component {
  COMPONENT(Mechanic, eng::Component)
 public:
  /// 0 off, above 0 on. Input devices write 0 or 1; the range finder writes a distance.
  float activationInput = 0;
  /// The devices this one drives, in the order the wires were made. An entry may point at a device
  /// that no longer exists until its wire notices.
  std::vector<eng::Ref<Mechanic>> activationConnects;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  /// The message "Active": switches the input on (1) when it is exactly 0, otherwise off.
  virtual void Active();
  /// True while the activation input is above 0.
  bool isOn() const { return activationInput > 0; }
  /// Writes `value` into the activation input of every device this one drives.
  void driveConnects(float value);
  /// How the device answers the trigger of the player holding it (the finger spread, the rotation
  /// handle, Space): Input devices (guns, throwers, sprays) run while it is pulled, Once devices
  /// (detonators, traps) get `Active()` once per pull, others ignore it.
  enum class HeldTrigger { None, Input, Once };
  virtual HeldTrigger heldTrigger() const { return HeldTrigger::None; }
  /// Pulls (true) or releases the trigger of every device on obj itself.
  static void pullHeldTrigger(eng::GameObject& obj, bool pulled);
  /// The record of number parameters a save keeps for this device (the motors' `input`), or null
  /// for a device that saves only its activation input.
  virtual eng::Record* savedInput() { return nullptr; }
  /// The first `Mechanic` on `obj` or below it (the object first, then its descendants depth first).
  static Mechanic* findOn(eng::GameObject& obj);
};
