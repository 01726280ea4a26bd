/*
 * Limits the camera centre to the map's bounds and tests whether a point lies within the wider
 * area that the view can reach.
 */
#include "spawn/MapInfo.h"

#include <algorithm>

REGISTER_COMPONENT(MapInfo)

eng::Vec2 MapInfo::clampCamera(eng::Vec2 c) const {
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires. Reversed bounds pin the camera to minBounds.
  return {std::clamp(c.x, minBounds.x, std::max(minBounds.x, maxBounds.x)),
          std::clamp(c.y, minBounds.y, std::max(minBounds.y, maxBounds.y))};
}

bool MapInfo::contains(eng::Vec2 p) const {
  float m = cameraSize;
  return p.x >= minBounds.x - 2 * m && p.x <= maxBounds.x + 2 * m && p.y >= minBounds.y - m &&
         p.y <= maxBounds.y + m;
}
