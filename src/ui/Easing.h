#pragma once
/// The easing curves of the interface. Every animation here runs on real time and ends by
/// assigning its end value exactly once its time is up: start + (end - start) * 1 is not always end
/// in float arithmetic, and a loop that waits for equality would never stop.
#include "platform/core/Math.h"

namespace ui {

/// smoothstep(0, 1, u) with u clamped to [0, 1]: u^2 (3 - 2u).
inline float smoothStep01(float u) {
  u = eng::mathf::clamp01(u);
  return u * u * (3.f - 2.f * u);
}

/// The sliding panels' factor: the square root of smoothstep, clamped to [0, 1]. It leaves the
/// start fast and settles gently.
float slideFactor(float u);

/// Progress of an animation that began at t0 and lasts d seconds, at time t; a duration of zero or
/// less is already over.
inline float progress(double t0, double t, float d) {
  if (!(d > 0)) return 1.f;
  return float((t - t0) / double(d));
}

/// Eased panel position: start + (end - start) * slideFactor(u), and exactly end once u >= 1.
eng::Vec2 slidePosition(eng::Vec2 start, eng::Vec2 end, float u);

/// Smoothstep between two values, exactly end once u >= 1 (the resize marker's size).
float smoothValue(float start, float end, float u);

/// True when two points are the same for the panels' tests (squared distance below 1e-10).
inline bool samePoint(eng::Vec2 a, eng::Vec2 b) { return (a - b).sqrLength() < 1e-10f; }

}  // namespace ui
