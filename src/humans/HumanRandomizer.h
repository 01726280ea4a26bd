#pragma once
/// HumanRandomizer: gives each new human a slightly different size (0.95 to 1.03). A human whose
/// scale is not exactly 1 (loaded or resized) keeps it. The size is chosen when the human is
/// created, before its bodies and joints are made, because joints keep the anchors they were
/// built with.
#include "platform/core/Component.h"

class HumanRandomizer : public eng::Component {
  COMPONENT(HumanRandomizer, eng::Component)
 public:
  void onCreate();
};
