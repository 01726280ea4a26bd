#pragma once
/// Small helpers shared by the input devices.
#include "platform/core/GameObject.h"

namespace mechanics {

/// Shows or hides an indicator object (nothing when it is gone); only touches it on a change.
inline void showIndicator(const eng::Ref<eng::GameObject>& indicator, bool shown) {
  if (eng::GameObject* g = indicator.get())
    if (g->activeSelf() != shown) g->setActive(shown);
}

}  // namespace mechanics
