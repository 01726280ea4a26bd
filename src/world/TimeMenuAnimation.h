#pragma once
/// Feeds the time panel's animator the world's time scale every frame (float "TimeScale").
#include "platform/core/Component.h"

class TimeMenuAnimation : public eng::Component {
  COMPONENT(TimeMenuAnimation, eng::Component)
 public:
  void onFrame();
};
