#pragma once
/// Changes over real time that land exactly at their end. Interface animations (panels, menus,
/// the time-scale change, hints) run on real time so they move while time is stopped, and they
/// finish by assigning the end value itself: from + (to - from) * 1 is not always `to` in float
/// arithmetic, and code that waits for equality would never stop.
///
///   float u = eng::progressSince(startedAt, eng::Time::unscaledTime(), lerpTime);
///   scale = eng::easeExact(fromScale, toScale, u);           // smoothstep, exactly toScale at u >= 1
///
/// or, holding the start in one value:
///
///   eng::RealTimeTween tween;  tween.start(0.3f);
///   pos = tween.value(a, b, eng::mathf::sqrtSmoothStep01);   if (tween.done()) ...
#include "platform/core/Math.h"
#include "platform/time/Time.h"

namespace eng {

/// How far an animation that began at t0 and lasts `duration` seconds is at time `now`, clamped
/// to [0, 1]; a duration of zero or less (or not a number) is already over.
inline float progressSince(double t0, double now, float duration) {
  if (!(duration > 0)) return 1.f;
  double u = (now - t0) / double(duration);
  if (!(u > 0)) return 0.f;
  return u >= 1 ? 1.f : float(u);
}

/// from + (to - from) * ease(u), and exactly `to` once u >= 1. T needs + and - between values and
/// * by a float (float, Vec2, Vec3).
template <class T, class Ease = float (*)(float)>
T easeExact(const T& from, const T& to, float u, Ease ease = mathf::smoothStep01) {
  if (u >= 1.f) return to;
  return from + (to - from) * ease(u);
}

/// A change started at a moment of real time that lasts a fixed number of seconds.
class RealTimeTween {
 public:
  /// Starts now; `seconds` of zero or less is over at once.
  void start(float seconds) {
    t0_ = Time::unscaledTime();
    duration_ = seconds;
  }
  /// Progress in [0, 1]; 1 once the time is up.
  float progress() const { return progressSince(t0_, Time::unscaledTime(), duration_); }
  bool done() const { return progress() >= 1.f; }
  /// The eased value between from and to now, exactly `to` once done.
  template <class T, class Ease = float (*)(float)>
  T value(const T& from, const T& to, Ease ease = mathf::smoothStep01) const {
    return easeExact(from, to, progress(), ease);
  }
  double startedAt() const { return t0_; }
  float duration() const { return duration_; }

 private:
  double t0_ = 0;
  float duration_ = 0;
};

}  // namespace eng
