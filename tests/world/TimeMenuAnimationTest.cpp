/*
 * Checks that a TimeMenuAnimation sharing an object with an Animator has written the global time
 * scale into the controller's TimeScale float after one frame, even at scale zero.
 */
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "world/TimeMenuAnimation.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {

class TimeMenuAnimationTest : public WorldTest {};

TEST_F(TimeMenuAnimationTest, TheTimePanelAnimatorFollowsTheTimeScale) {
  Json j = parseJson(R"({"parameters": {"TimeScale": "float"}, "states": [{"name": "Idle", "clip": null}]})").value();
  ControllerLoad load = parseAnimatorController("TimePanel", j);
  // A failed load ends the test here, before the animator is given a null controller.
  ASSERT_TRUE(load.controller);
  GameObject* panel = scene.create("TimePanel");
  auto* anim = panel->addComponent<Animator>();
  anim->controller = load.controller;
  panel->addComponent<TimeMenuAnimation>();
  Time::setTimeScale(0.25f);
  frames(1);
  EXPECT_FLOAT_EQ(anim->getFloat("TimeScale"), 0.25f);
  // The parameter holds 0.25 by now, so reading 0 proves a new write rather than an untouched
  // default.
  Time::setTimeScale(0);
  frames(1);
  EXPECT_FLOAT_EQ(anim->getFloat("TimeScale"), 0) << "it runs while the world is stopped";
}

}  // namespace
