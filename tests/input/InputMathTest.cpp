#include "input/InputMath.h"

#include <gtest/gtest.h>

using eng::Vec2;
using namespace input;

TEST(InputMath, SnapRoundsToTheNearestCellWithTiesToEven) {
  struct Case {
    float v, scale, want;
  } cases[] = {
      {1.125f, 4, 1.0f},   // 4.5 -> 4
      {1.375f, 4, 1.5f},   // 5.5 -> 6
      {2.5f, 1, 2.f},      {3.5f, 1, 4.f},     {-1.125f, 4, -1.0f}, {-1.375f, 4, -1.5f},
      {0.3f, 4, 0.25f},    {0.38f, 4, 0.5f},   {-0.1f, 4, 0.f},     {45.125f, 4, 45.f},
      {7.f, 0, 7.f},  // no grid
  };
  for (auto& c : cases) EXPECT_FLOAT_EQ(snapValue(c.v, c.scale), c.want) << c.v << " at scale " << c.scale;
  EXPECT_EQ(snapPoint({1.125f, 1.375f}, 4), (Vec2{1.0f, 1.5f}));
}

TEST(InputMath, AngleOfVectorsInDegrees) {
  EXPECT_FLOAT_EQ(angleOf({1, 0}), 0);
  EXPECT_NEAR(angleOf({0, 1}), 90, 1e-4);
  EXPECT_NEAR(angleOf({-1, 0}), 180, 1e-4);
  EXPECT_NEAR(angleOf({0, -1}), -90, 1e-4);
}

TEST(InputMath, PinchZoomStaysWithinBoundsAndFollowsTheFingers) {
  // Spreading (d1 > d0) zooms in: the size shrinks.
  EXPECT_LT(pinchZoom(5, 100, 300, 1, 0.5f, 10), 5);
  EXPECT_GT(pinchZoom(5, 300, 100, 1, 0.5f, 10), 5);
  // size += (d0 - d1) * s / 1000 * sqrt(size)
  EXPECT_NEAR(pinchZoom(4, 300, 100, 1, 0.5f, 10), 4 + 200 / 1000.f * 2, 1e-5);
  for (float d : {-1e6f, -5000.f, 5000.f, 1e6f}) {
    float s = pinchZoom(5, 0, d, 1, 0.5f, 10);
    EXPECT_GE(s, 0.5f);
    EXPECT_LE(s, 10.f);
  }
}

TEST(InputMath, CameraDepthRunsLinearlyFromMinusTenToMinusTwenty) {
  EXPECT_FLOAT_EQ(zoomDepth(0.5f, 0.5f, 10), -10);
  EXPECT_FLOAT_EQ(zoomDepth(10, 0.5f, 10), -20);
  EXPECT_FLOAT_EQ(zoomDepth(5.25f, 0.5f, 10), -15);
}

TEST(InputMath, CameraIsClampedToTheMapBounds) {
  Vec2 maxPos{50, 20};
  EXPECT_EQ(clampCamera({10, 5}, 5, maxPos), (Vec2{10, 5}));
  EXPECT_EQ(clampCamera({-30, -30}, 5, maxPos), (Vec2{-5, -5}));
  EXPECT_EQ(clampCamera({80, 30}, 5, maxPos), (Vec2{50, 20}));
  // A map smaller than the view: the lower bound wins.
  EXPECT_EQ(clampCamera({3, 3}, 5, Vec2{-8, -8}), (Vec2{-5, -5}));
}

TEST(InputMath, DoubleTapMeter) {
  // Two quick taps on the object handled last: 10, then 10 - decay + 10 > 10 opens the menu.
  float t = pickTapRate(0, true, true);
  EXPECT_FLOAT_EQ(t, 10);
  EXPECT_FALSE(t > 10);
  t = decayTapRate(t, 0.3f);
  EXPECT_FLOAT_EQ(t, 4);
  t = pickTapRate(t, true, true);
  EXPECT_GT(t, 10);
  // Slower than half a second the meter has run out.
  EXPECT_FLOAT_EQ(decayTapRate(10, 0.5f), 0);
  EXPECT_FALSE(pickTapRate(decayTapRate(10, 0.5f), true, true) > 10);
  // Another object starts again at 10; nothing handled before leaves the meter alone.
  EXPECT_FLOAT_EQ(pickTapRate(35, true, false), 10);
  EXPECT_FLOAT_EQ(pickTapRate(0, false, false), 0);
  EXPECT_FLOAT_EQ(decayTapRate(0, 1), 0);
}

TEST(InputMath, RangeTestIncludesEdgesWhicheverCornerComesFirst) {
  Vec2 a{10, 10}, b{30, 40};
  for (auto [p, in] : std::initializer_list<std::pair<Vec2, bool>>{
           {{10, 10}, true}, {{30, 40}, true}, {{20, 25}, true}, {{9.9f, 20}, false}, {{20, 40.1f}, false}}) {
    EXPECT_EQ(isInRange(a, b, p), in) << p.x << "," << p.y;
    EXPECT_EQ(isInRange(b, a, p), in) << p.x << "," << p.y;
  }
}

TEST(InputMath, SelectionRectangleGrowsFromItsStartCorner) {
  Vec2 s{400, 300}, screen{800, 600}, canvas{1600, 1200};
  // Down-right and up-left by the same amount: same size, pivot on the start corner.
  EXPECT_EQ(selectPivot(s, {500, 200}), (Vec2{0, 1}));
  EXPECT_EQ(selectPivot(s, {300, 400}), (Vec2{1, 0}));
  EXPECT_EQ(selectPivot(s, {500, 400}), (Vec2{0, 0}));
  EXPECT_EQ(selectPivot(s, {300, 200}), (Vec2{1, 1}));
  Vec2 a = selectSize(s, {500, 200}, screen, canvas, 3), b = selectSize(s, {300, 400}, screen, canvas, 3);
  EXPECT_EQ(a, b);
  // 100 px of an 800 px screen on a 1600-unit canvas, drawn at scale 3.
  EXPECT_FLOAT_EQ(a.x, 200.f / 3);
  EXPECT_FLOAT_EQ(a.y, 200.f / 3);
}

TEST(InputMath, MagnifierSitsAboveTheFingerOrBesideItAndStaysInTheFrame) {
  Vec2 frame{1280, 720}, preview{200, 200};
  // Room above: a quarter of the screen higher.
  EXPECT_EQ(magnifierPosition({0, -200}, frame, frame, preview), (Vec2{0, -20}));
  // Near the top: 15 % of the width to the right instead.
  EXPECT_EQ(magnifierPosition({0, 150}, frame, frame, preview), (Vec2{192, 150}));
  // Near the right edge and the top: kept wholly inside.
  EXPECT_EQ(magnifierPosition({600, 300}, frame, frame, preview), (Vec2{540, 260}));
  EXPECT_EQ(magnifierPosition({-700, -400}, frame, frame, preview), (Vec2{-540, -220}));
}
