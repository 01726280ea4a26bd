/*
 * Feeds simulated mouse input to a scene with one camera and checks the zoom, the dragging of
 * bodies and the dragging of the view. Input is queued first and takes effect when the engine runs
 * a frame, so each step feeds, runs frames and then reads the result. Time, the scheduler, input
 * and the screen size are shared by the whole process, so the fixture sets them up before each
 * test.
 */
#include "input/CameraMovement.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;

namespace {

class MouseCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Input::reset();
    Input::config().emulateGestures = false;
    Screen::setSize(1280, 720);
    cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition(Vec3{0, 0, -10});
    camera = cam->addComponent<Camera>();
    ctl = cam->addComponent<CameraMovement>();
    scene.service<InputService>();
    engine.frame(1.f / 60);
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
    Input::reset();
    // Assigning a default Config undoes the emulateGestures change made in SetUp, which would
    // otherwise carry over to later tests.
    Input::config() = Input::Config{};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(1.f / 60);
  }
  Scene scene;
  Engine engine{scene};
  GameObject* cam = nullptr;
  Camera* camera = nullptr;
  CameraMovement* ctl = nullptr;
};

TEST_F(MouseCameraTest, WheelZoomsWithinBounds) {
  Input::feedWheel({0, 2});
  frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 4);
  // Scrolling up shrinks the size, that is, zooms in. 100 steps either way overshoot the range, so
  // the size has to stop at 0.5 and 10.
  Input::feedWheel({0, 100});
  frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f);
  Input::feedWheel({0, -100});
  frames(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
}

TEST_F(MouseCameraTest, LeftButtonHoldsABodyOrDragsTheCamera) {
  GameObject* crate = scene.create("Crate");
  auto* rb = crate->addComponent<Rigidbody2D>();
  rb->setGravityScale(0);
  crate->addComponent<BoxCollider2D>();
  frames(1);
  Input::feedMouseMove(camera->worldToScreen(Vec2{0.2f, 0.1f}));
  Input::feedMouseButton(MouseButton::Left, true);
  frames(1);
  auto* j = crate->getComponent<TargetJoint2D>();
  ASSERT_NE(j, nullptr);
  EXPECT_FLOAT_EQ(j->frequency(), 20);
  Input::feedMouseMove(camera->worldToScreen(Vec2{2, 0}));
  frames(30);
  EXPECT_NEAR(j->target().x, 2, 1e-3);
  EXPECT_GT(crate->transform().position2().x, 1);
  Input::feedMouseButton(MouseButton::Left, false);
  frames(1);
  EXPECT_EQ(crate->getComponent<TargetJoint2D>(), nullptr);

  // On empty space the world follows the pointer.
  Vec2 start{640, 600};
  // The world point under the pointer is noted before the press; after the drag, the same point
  // must lie under the pointer's new place.
  Vec2 grabbed = camera->screenToWorld(start);
  Input::feedMouseMove(start);
  Input::feedMouseButton(MouseButton::Left, true);
  frames(1);
  Input::feedMouseMove(start + Vec2{-200, -100});
  frames(1);
  Vec2 under = camera->screenToWorld(start + Vec2{-200, -100});
  EXPECT_NEAR(under.x, grabbed.x, 1e-3);
  EXPECT_NEAR(under.y, grabbed.y, 1e-3);
}

}  // namespace
