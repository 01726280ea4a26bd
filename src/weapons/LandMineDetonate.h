#pragma once
/// LandMineDetonate: anything but water entering the mine's trigger area arms its detonator (the
/// message "Active" to its own object).
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"

class LandMineDetonate : public eng::Component {
  COMPONENT(LandMineDetonate, eng::Component)
 public:
  void onTriggerEnter(eng::Collider& other);
};
