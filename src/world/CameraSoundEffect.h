#pragma once
#include "platform/core/Component.h"

/// Muffles effect sounds as the main camera zooms out past size 1.
class CameraSoundEffect : public eng::Component {
  COMPONENT(CameraSoundEffect, eng::Component)
 public:
  void onFrame();
  /// The effects low-pass cut-off for a camera size.
  static float lowpassFor(float orthographicSize);
};
