/*
 * Checks a panel that slides between its starting place and that place plus targetPos. Open, Close
 * and Toggle choose the direction at once, and the following frames move the panel along the eased
 * curve from wherever the call found it. While hold is set all three are ignored. A slide can also
 * switch a list of objects on and off, and by default it takes its duration from the shared
 * GlobalSetting.
 */
#include "ui/UISmoothSlide.h"

#include "ui/UiFixture.h"
#include "world/GlobalSetting.h"

using eng::Vec2;

namespace {

class UISmoothSlideTest : public uitest::UiFixture {
 protected:
  // The offset is relative to startPos, which is taken from the panel as the component is added,
  // so place the panel before calling this.
  UISmoothSlide* slide(eng::GameObject* o, Vec2 offset, float lerpTime = 0.3f) {
    auto* s = o->addComponent<UISmoothSlide>();
    s->targetPos = offset;
    s->customLerpSpeed = true;
    s->lerpTime = lerpTime;
    return s;
  }
};

TEST_F(UISmoothSlideTest, OpensAlongTheRootOfSmoothstepAndLandsExactly) {
  // Awkward values: start + (end - start) * 1 is not end for these in float arithmetic.
  Vec2 closed{123.456f, -987.654f}, offset{0.1f, 1234.567f};
  auto* o = panel("P", closed);
  auto* s = slide(o, offset);
  EXPECT_EQ(s->startPos, closed);
  s->Open();
  run(0.15f);
  float f = std::sqrt(0.5f);  // u = 0.5: smoothstep 0.5
  // About -987.654 + 1234.567 x 0.707 = -114.7. A frame moves the panel about 70 here, so a slide
  // running one frame late would miss the tolerance of 15.
  EXPECT_NEAR(pos(o).y, closed.y + offset.y * f, 15.f);
  EXPECT_TRUE(s->isMoving);
  run(0.2f);
  EXPECT_EQ(pos(o), closed + offset);
  EXPECT_FALSE(s->isMoving) << "a slide that waited for float equality would move for ever";
  EXPECT_FALSE(s->closedTarget());
}

TEST_F(UISmoothSlideTest, ToggleDuringAnOpeningClosesFromWhereItIsInAFullSlide) {
  auto* o = panel("P", {0, 0});
  auto* s = slide(o, {0, 300});
  s->Toggle();
  EXPECT_FALSE(s->closedTarget());
  run(0.1f);
  Vec2 mid = pos(o);
  EXPECT_GT(mid.y, 0);
  EXPECT_LT(mid.y, 300);
  s->Toggle();
  EXPECT_TRUE(s->closedTarget());
  EXPECT_EQ(s->start, mid);
  // The panel had come about 153 of 300, so a close timed by distance would take about 0.15 s and
  // be over by now.
  run(0.2f);
  EXPECT_GT(pos(o).y, 0) << "the close takes the full duration from wherever it began";
  EXPECT_TRUE(s->isMoving);
  run(0.12f);
  EXPECT_EQ(pos(o), (Vec2{0, 0}));
  EXPECT_FALSE(s->isMoving);
}

TEST_F(UISmoothSlideTest, HoldIgnoresEveryOperation) {
  auto* o = panel("P", {10, 10});
  auto* s = slide(o, {0, 100});
  s->hold = true;
  s->Open();
  s->Toggle();
  run(0.5f);
  EXPECT_EQ(pos(o), (Vec2{10, 10}));
  EXPECT_TRUE(s->toggle) << "Toggle did nothing, not even flip its flag";
  s->hold = false;
  s->Open();
  run(0.5f);
  // Held while open, so this time it is Close that must be ignored: y stays at 10 + 100.
  s->hold = true;
  s->Close();
  run(0.5f);
  EXPECT_EQ(pos(o), (Vec2{10, 110}));
}

TEST_F(UISmoothSlideTest, ListObjectsGoOffOnlyWhenASlideEndsClosed) {
  auto* o = panel("P", {0, 0});
  auto* a = scene.create("A");
  auto* b = scene.create("B");
  // Filled before it is created, as a template would be.
  o->setActive(false);
  auto* t = o->addComponent<UISmoothSlide>();
  t->deactivate = true;
  t->deactivateList = {a, b};
  t->targetPos = {0, 50};
  o->setActive(true);
  // The panel starts closed, so its list goes off as soon as it is switched on.
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  t->Open();
  EXPECT_TRUE(a->activeSelf()) << "switched on as the panel starts opening";
  run(0.5f);
  EXPECT_TRUE(a->activeSelf()) << "ending open leaves them on";
  t->Close();
  run(0.15f);
  EXPECT_TRUE(a->activeSelf()) << "not while it is still closing";
  run(0.3f);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(UISmoothSlideTest, RunsOnRealTimeAndTakesTheWorldDurationByDefault) {
  eng::Time::setTimeScale(0);
  auto* o = panel("P", {0, 0});
  auto* s = o->addComponent<UISmoothSlide>();
  s->targetPos = {200, 0};
  EXPECT_FLOAT_EQ(s->duration(), 0.3f);
  // Changed after the component exists: the duration is read from the shared setting when asked
  // for, not stored at creation.
  GlobalSetting::menuLerpTime = 0.6f;
  EXPECT_FLOAT_EQ(s->duration(), 0.6f);
  s->Open();
  // 0.45 of 0.6 s is three quarters of the way, about 184 of 200; the next run passes the end.
  run(0.45f);
  EXPECT_LT(pos(o).x, 200);
  run(0.2f);
  EXPECT_EQ(pos(o).x, 200) << "time scale 0 does not stop the interface";
  // The setting is static and would carry 0.6 s over into later tests.
  GlobalSetting::resetShared();
}

TEST_F(UISmoothSlideTest, ClosingAClosedPanelIsNotAMove) {
  auto* o = panel("P", {5, 5});
  auto* s = slide(o, {0, 100});
  s->Close();
  EXPECT_FALSE(s->isMoving);
  // The update must not start a move either, since the panel already stands at its target.
  frame();
  EXPECT_FALSE(s->isMoving);
}

}  // namespace
