/*
 * Pure functions from numbers to numbers, with no shared state, used by the touch controller, the
 * console commands and the rig builder. Inputs that would divide by zero are caught before the
 * division in snapping, depth and selection size.
 */
#include "input/InputMath.h"

#include <algorithm>
#include <cmath>

namespace input {

float snapValue(float v, float scale) {
  if (!(scale > 0) || !std::isfinite(v)) return v;
  double x = double(v) * double(scale);
  double n = std::floor(x);
  double frac = x - n;
  // At scale 4, 1.125 gives 4.5: n is 4, even, and stays, so the result is 1.0. For -1.125, n is
  // -5 and fmod gives -1, so the test is "not 0" and n becomes -4.
  if (frac > 0.5 || (frac == 0.5 && std::fmod(n, 2.0) != 0)) n += 1;
  return float(n / double(scale));
}

eng::Vec2 snapPoint(eng::Vec2 p, float scale) { return {snapValue(p.x, scale), snapValue(p.y, scale)}; }

float angleOf(eng::Vec2 v) { return std::atan2(v.y, v.x) * 57.29578f; }

float pinchZoom(float size, float d0, float d1, float sensitivity, float minZoom, float maxZoom) {
  // Spreading the fingers shrinks the size: from 4, spacing 100 to 200 at sensitivity 1 gives 4 -
  // 0.1 * 2 = 3.8.
  size += (d0 - d1) * sensitivity / 1000.f * std::sqrt(std::max(size, 0.f));
  return std::max(minZoom, std::min(maxZoom, size));
}

float zoomDepth(float size, float minZoom, float maxZoom) {
  if (maxZoom == minZoom) return -10.f;
  return (size - minZoom) / (maxZoom - minZoom) * -10.f - 10.f;
}

eng::Vec2 clampCamera(eng::Vec2 p, float size, eng::Vec2 maxPos) {
  return {std::max(-size, std::min(maxPos.x, p.x)), std::max(-size, std::min(maxPos.y, p.y))};
}

float decayTapRate(float tapRate, float realDt) {
  if (tapRate <= 0) return tapRate;
  return std::max(0.f, tapRate - 20.f * realDt);
}

float pickTapRate(float tapRate, bool hadLast, bool sameAsLast) {
  if (!hadLast) return tapRate;
  return sameAsLast ? tapRate + 10.f : 10.f;
}

bool isInRange(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p) {
  return p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
         p.y <= std::max(a.y, b.y);
}

eng::Vec2 selectPivot(eng::Vec2 s, eng::Vec2 p) { return {p.x > s.x ? 0.f : 1.f, p.y > s.y ? 0.f : 1.f}; }

eng::Vec2 selectSize(eng::Vec2 s, eng::Vec2 p, eng::Vec2 screen, eng::Vec2 canvas, float scale) {
  eng::Vec2 d{(p.x - s.x) / screen.x, (p.y - s.y) / screen.y};
  if (!(scale != 0)) scale = 1;
  return {std::fabs(d.x * canvas.x) / scale, std::fabs(d.y * canvas.y) / scale};
}

eng::Vec2 magnifierPosition(eng::Vec2 touch, eng::Vec2 screen, eng::Vec2 frame, eng::Vec2 preview) {
  eng::Vec2 pos = touch + eng::Vec2{0, screen.y / 4.f};
  if (pos.y > frame.y / 2.f - preview.y / 2.f) pos = touch + eng::Vec2{screen.x * 0.15f, 0};
  eng::Vec2 half = (frame - preview) / 2.f;
  // A preview larger than the frame would make half negative, and std::clamp requires its low
  // bound not to exceed its high one.
  half = {std::max(half.x, 0.f), std::max(half.y, 0.f)};
  pos.x = std::clamp(pos.x, -half.x, half.x);
  pos.y = std::clamp(pos.y, -half.y, half.y);
  return pos;
}

}  // namespace input
