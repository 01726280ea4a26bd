#pragma once
/// Small helpers shared by the input devices.
#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"

namespace mechanics {

/// Shows or hides an indicator object (nothing when it is gone); only touches it on a change.
inline void showIndicator(const eng::Ref<eng::GameObject>& indicator, bool shown) {
  if (eng::GameObject* g = indicator.get())
    if (g->activeSelf() != shown) g->setActive(shown);
}

/// True when a device's joint, or the body it connects to, was set and has since been destroyed
/// (a device that never had one is left alone).
template <class J>
bool jointLost(const eng::Ref<J>& joint) {
  J* j = joint.get();
  return j ? j->connectedBodyLost() : !joint.isUnset();
}

}  // namespace mechanics
