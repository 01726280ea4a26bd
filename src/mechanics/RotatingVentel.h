#pragma once
/// RotatingVentel: a part that keeps turning, 0.3 degrees every physics step (a fan's blades).
#include "platform/core/Component.h"

class RotatingVentel : public eng::Component {
  COMPONENT(RotatingVentel, eng::Component)
 public:
  static constexpr float kDegreesPerStep = 0.3f;
  void onStep();
};
