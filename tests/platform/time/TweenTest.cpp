/*
 * Checks easing curves at, between and beyond their ends, progress worked out from a start time
 * and a duration, and a tween that advances while the time scale is zero. The tween reads the
 * shared clock, so its test resets that clock on entry and again at the end.
 */
#include "platform/time/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace eng;

namespace {

TEST(EasingTest, SmoothstepAndItsRootAreClampedCurves) {
  // For u = 0.25 the curve gives 0.0625 * (3 - 0.5) = 0.15625; inputs below 0 or above 1 take the
  // end values.
  struct Case {
    float u, smooth, root;
  } cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.25f, 0.15625f, std::sqrt(0.15625f)}, {0.5f, 0.5f, std::sqrt(0.5f)}, {1, 1, 1}, {3, 1, 1}};
  for (auto& c : cases) {
    EXPECT_FLOAT_EQ(mathf::smoothStep01(c.u), c.smooth) << c.u;
    EXPECT_FLOAT_EQ(mathf::sqrtSmoothStep01(c.u), c.root) << c.u;
  }
  // 0.75 is halfway between the edges: 0.3 / 0.6 = 0.5, where the curve is also 0.5.
  EXPECT_FLOAT_EQ(mathf::smoothStepEdges(0.45f, 1.05f, 0.75f), 0.5f);
  EXPECT_FLOAT_EQ(mathf::smoothStep(2, 4, 0.5f), 3);
}

TEST(EasingTest, ProgressLandsExactlyOnTheEnd) {
  // 0.1 + (0.7 - 0.1) * 1 is 0.70000005f: the end value must be assigned, not computed.
  const float from = 0.1f, to = 0.7f;
  EXPECT_EQ(easeExact(from, to, 1.f), to);
  EXPECT_EQ(easeExact(from, to, 7.f), to);
  EXPECT_EQ(easeExact(from, to, 0.f), from);
  EXPECT_EQ(easeExact(Vec2{1, 1}, Vec2{3, -1}, 1.f), (Vec2{3, -1}));
  EXPECT_FLOAT_EQ(progressSince(10, 10.15, 0.3f), 0.5f);
  EXPECT_EQ(progressSince(10, 9, 0.3f), 0.f);
  EXPECT_EQ(progressSince(10, 10, 0.f), 1.f) << "no duration is over at once";
  EXPECT_EQ(progressSince(10, 10, std::numeric_limits<float>::quiet_NaN()), 1.f);
}

TEST(EasingTest, RealTimeTweenRunsWhileTimeIsStopped) {
  Time::reset();
  Time::setTimeScale(0);
  RealTimeTween t;
  t.start(0.5f);
  EXPECT_EQ(t.value(0.f, 1.f), 0.f);
  Time::beginFrame(0.25f);
  EXPECT_FLOAT_EQ(t.progress(), 0.5f);
  EXPECT_FALSE(t.done());
  EXPECT_FLOAT_EQ(t.value(0.f, 1.f, mathf::sqrtSmoothStep01), std::sqrt(0.5f));
  // 0.25 + 0.3 = 0.55 s overshoots the 0.5 s duration, so the value must be the end itself.
  Time::beginFrame(0.3f);
  EXPECT_TRUE(t.done());
  EXPECT_EQ(t.value(0.1f, 0.7f), 0.7f);
  Time::reset();
}

}  // namespace
