/*
 * Runs coroutines and delayed calls through hand-stepped frames and checks when they start, pause,
 * catch up and end. A component on a scene object starts the work, and frames of a fixed length
 * let the scheduler resume it. The scheduler and the clock outlive a single test, so both are
 * reset before the owner is created. On the way out the scene is emptied first and the scheduler
 * cleared after it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TestComponents.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;

namespace {
class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    owner = scene.create("Owner")->addComponent<coretest::Idle>();
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
  }
  void runSeconds(float s, float dt = 1.f / 60.f) {
    // The small margin absorbs float drift in t: for 0.1 s at 1/60, six frames bring t to about
    // 0.1, past 0.0999, so a seventh frame is not run.
    for (float t = 0; t < s - 1e-4f; t += dt) engine.frame(dt);
  }
  Scene scene;
  Engine engine{scene};
  coretest::Idle* owner = nullptr;
};

Routine countAfterWait(int* hits, float seconds, bool real) {
  if (real) co_await waitRealSeconds(seconds);
  else co_await waitSeconds(seconds);
  ++*hits;
}

Routine everyFrame(int* frames) {
  for (;;) {
    ++*frames;
    co_await nextFrame();
  }
}

Routine stepWaiter(std::vector<int>* order, int id) {
  co_await nextPhysicsStep();
  order->push_back(id);
}
}  // namespace

TEST_F(SchedulerTest, ScaledWaitsStandStillWhileTimeIsStoppedRealWaitsGoOn) {
  int scaled = 0, real = 0;
  Time::setTimeScale(0);
  owner->startRoutine(countAfterWait(&scaled, 0.5f, false));
  owner->startRoutine(countAfterWait(&real, 0.5f, true));
  runSeconds(1.0f);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  Time::setTimeScale(1);
  // The stopped second counted for nothing, so the whole 0.5 s is still to be waited, and 0.6 s
  // covers it.
  runSeconds(0.6f);
  EXPECT_EQ(scaled, 1);
}

TEST_F(SchedulerTest, RoutineRunsAtOnceUntilItsFirstWaitAndEndsWithItsObject) {
  int frames = 0;
  owner->startRoutine(everyFrame(&frames));
  EXPECT_EQ(frames, 1) << "runs synchronously up to the first wait";
  runSeconds(0.1f);
  int seen = frames;
  // One synchronous pass and about six frames make 7; the bound leaves one frame of slack.
  EXPECT_GE(seen, 6);
  // No frame runs between the two calls, so deactivation itself has to end the routine; a check
  // made at the next frame would find the object active again.
  owner->gameObject().setActive(false);
  owner->gameObject().setActive(true);
  runSeconds(0.1f);
  EXPECT_EQ(frames, seen) << "deactivation stops the routine for good";
  owner->startRoutine(everyFrame(&frames));
  scene.destroy(&owner->gameObject());
  scene.flushDestroy();
  EXPECT_EQ(Scheduler::instance().routineCount(), 0u);
}

TEST_F(SchedulerTest, StepWaitersResumeInStartOrder) {
  std::vector<int> order;
  for (int i = 0; i < 4; ++i) owner->startRoutine(stepWaiter(&order, i));
  engine.steps(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SchedulerTest, RepeatedCallsCatchUpWithinAFrame) {
  int calls = 0;
  owner->invokeRepeating([&] { ++calls; }, 0.01f, 0.01f);
  // A frame of 0.016 s is longer than the 0.01 s interval. One call per frame would give about 63
  // calls, so reaching 100 needs some frames to make two.
  runSeconds(1.0f, 0.016f);
  EXPECT_NEAR(calls, 100, 2);
  int once = 0;
  owner->invoke([&] { ++once; }, 0.05f);
  runSeconds(0.2f);
  EXPECT_EQ(once, 1);
  owner->cancelInvokes();
  int before = calls;
  runSeconds(0.2f);
  EXPECT_EQ(calls, before);
}

TEST_F(SchedulerTest, RepeatedCallsStopWithTimeAndWithTheirOwner) {
  int calls = 0;
  owner->invokeRepeating([&] { ++calls; }, 0.f, 0.1f);
  Time::setTimeScale(0);
  runSeconds(0.5f);
  // With a first delay of zero, one call may come even though time stands still; the bound accepts
  // either outcome.
  int atStop = calls;
  EXPECT_LE(atStop, 1);
  Time::setTimeScale(1);
  scene.destroy(&owner->gameObject());
  scene.flushDestroy();
  runSeconds(0.5f);
  EXPECT_EQ(calls, atStop);
}
