/*
 * Checks how SlowMotion drives the global time scale through pause, play, slow and fast. The
 * fixture resets the shared clock and scheduler around each test and runs one frame before it.
 * Tests then request a speed, step the engine in 10 ms frames and read Time::timeScale().
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/SlowMotion.h"

using namespace eng;

namespace {
class SlowMotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Time::hold(false);
    slow = scene.create("Time")->addComponent<SlowMotion>();
    engine.frame(0.01f);
  }
  void TearDown() override {
    Time::hold(false);
    scene.clear();
    Time::reset();
  }
  // Frames of 10 ms of real time.
  void run(float seconds) {
    // Adding a half before truncating rounds to the nearest frame count, so 1.1 s gives 110
    // frames.
    for (int i = 0; i < int(seconds * 100 + 0.5f); ++i) engine.frame(0.01f);
  }
  Scene scene;
  Engine engine{scene};
  SlowMotion* slow = nullptr;
};
}  // namespace

TEST_F(SlowMotionTest, PauseEasesToZeroOverOneSecondWithoutOvershoot) {
  slow->Pause();
  float lowest = 1;
  run(0.5f);
  EXPECT_NEAR(Time::timeScale(), 0.5f, 0.02f) << "smoothstep passes one half at half time";
  for (int i = 0; i < 50; ++i) {
    engine.frame(0.01f);
    lowest = std::min(lowest, Time::timeScale());
  }
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
  EXPECT_GE(lowest, 0.f);
}

TEST_F(SlowMotionTest, FastForwardWhilePausedDoesNothingAndSlowToggles) {
  slow->Pause();
  // Eases last one second, so 1.1 s lets each finish before the next request.
  run(1.1f);
  slow->Fast();
  run(1.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
  slow->Play();
  run(1.1f);
  slow->ToggleSlow();
  run(1.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), slow->slowMotionScale);
  slow->ToggleSlow();
  run(1.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
  slow->Fast();
  run(1.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), slow->fastMotionScale);
}

TEST_F(SlowMotionTest, AnOpenAdvertisementHoldsTheWorldStill) {
  Time::hold(true);
  run(0.2f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.f);
  Time::hold(false);
  run(0.02f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << "an old finished change jumps back to its target";
}

TEST_F(SlowMotionTest, ASpeedSetAtOnceStaysInsteadOfEasingBack) {
  for (float v : {0.f, 0.3f, 4.f}) {
    // After 1.5 s, longer than an ease, the scale must still be v; a target left at the old speed
    // would have pulled it back.
    slow->setNow(v);
    EXPECT_FLOAT_EQ(Time::timeScale(), v);
    run(1.5f);
    EXPECT_FLOAT_EQ(Time::timeScale(), v) << "the target is the scale that was set";
  }
  slow->Play();
  run(1.1f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}
