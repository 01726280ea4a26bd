#pragma once
// Devices for the touch controller's tests: one that runs while its held trigger is pulled (as a
// gun does) and one that goes off once per pull (as a detonator does), counting its `Active`.
#include "mechanics/Mechanic.h"

namespace inputtest {

class TriggerDevice : public Mechanic {
  COMPONENT(TriggerDevice, Mechanic)
 public:
  HeldTrigger heldTrigger() const override { return HeldTrigger::Input; }
};

class OnceDevice : public Mechanic {
  COMPONENT(OnceDevice, Mechanic)
 public:
  int actives = 0;
  HeldTrigger heldTrigger() const override { return HeldTrigger::Once; }
  void Active() override { ++actives; }
};

}  // namespace inputtest
