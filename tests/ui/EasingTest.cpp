/*
 * Checks the easing arithmetic on plain numbers, without a scene: the slide curve, the exact
 * landing of a slide and the progress of a timed animation.
 */
#include "ui/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using eng::Vec2;

TEST(Easing, SlideFactorIsTheRootOfSmoothstep) {
  EXPECT_FLOAT_EQ(ui::slideFactor(0), 0);
  EXPECT_FLOAT_EQ(ui::slideFactor(1), 1);
  // Smoothstep at 0.5 is 3 x 0.25 - 2 x 0.125 = 0.5, so the factor is about 0.707. Inputs outside
  // 0 to 1 are clamped.
  EXPECT_FLOAT_EQ(ui::slideFactor(0.5f), std::sqrt(0.5f));
  EXPECT_FLOAT_EQ(ui::slideFactor(-3), 0);
  EXPECT_FLOAT_EQ(ui::slideFactor(7), 1);
  float prev = 0;
  for (int i = 1; i <= 100; ++i) {
    float f = ui::slideFactor(i / 100.f);
    EXPECT_GE(f, prev);
    prev = f;
  }
}

// start + (end - start) * 1 misses end for about one float pair in ten; a slide that waits for
// equality would never finish on those.
TEST(Easing, SlidesEndExactlyOnTheirTarget) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> d(-2000, 2000);
  int inexact = 0;
  for (int i = 0; i < 20000; ++i) {
    Vec2 a{d(rng), d(rng)}, b{d(rng), d(rng)};
    if (a + (b - a) * ui::slideFactor(1) != b) ++inexact;
    EXPECT_EQ(ui::slidePosition(a, b, 1), b);
    EXPECT_EQ(ui::slidePosition(a, b, 1.5f), b);
    EXPECT_EQ(ui::smoothValue(a.x, b.x, 1), b.x);
  }
  EXPECT_GT(inexact, 0) << "the plain formula should miss sometimes, or this test proves nothing";
  EXPECT_EQ(ui::slidePosition({0, 0}, {10, 0}, 0), (Vec2{0, 0}));
  // smoothValue follows smoothstep itself, not its root: the slide factor would give about 707
  // here.
  EXPECT_FLOAT_EQ(ui::smoothValue(0, 1000, 0.5f), 500);
}

TEST(Easing, ProgressOfAnAnimation) {
  EXPECT_FLOAT_EQ(ui::progress(2.0, 2.15, 0.3f), 0.5f);
  // A duration of zero counts as finished instead of dividing by zero.
  EXPECT_FLOAT_EQ(ui::progress(2.0, 2.0, 0.f), 1.f);
  EXPECT_TRUE(ui::samePoint({1, 1}, {1, 1 + 1e-6f}));
  EXPECT_FALSE(ui::samePoint({1, 1}, {1, 1.001f}));
}
