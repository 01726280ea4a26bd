#pragma once
#include "platform/core/Component.h"

/// Keeps a page's content top-aligned: each frame its anchored y is minus half its height.
class ContainerAutoPosition : public eng::Component {
  COMPONENT(ContainerAutoPosition, eng::Component)
 public:
  void onFrame();
};
