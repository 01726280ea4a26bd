/*
 * Blends start into end along eased curves: halfway in time, slideFactor is about 0.707 while
 * smoothValue has gone exactly half the distance.
 */
#include "ui/Easing.h"

#include <algorithm>
#include <cmath>

namespace ui {

float slideFactor(float u) { return std::clamp(std::sqrt(smoothStep01(u)), 0.f, 1.f); }

eng::Vec2 slidePosition(eng::Vec2 start, eng::Vec2 end, float u) {
  if (u >= 1.f) return end;
  return start + (end - start) * slideFactor(u);
}

float smoothValue(float start, float end, float u) {
  if (u >= 1.f) return end;
  return start + (end - start) * smoothStep01(u);
}

}  // namespace ui
