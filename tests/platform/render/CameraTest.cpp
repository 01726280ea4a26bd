/*
 * Pins down how an orthographic camera maps between screen pixels, viewport, world and clip space,
 * and which camera counts as the main one. The expected points follow from three rules:
 * orthographicSize is half the height of the view in world units, the width follows from the
 * aspect of the camera's part of the screen, and y points up.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderTestUtil.h"

using namespace eng;

namespace {
class CameraTest : public rendertest::RenderFixture {};

void expectNear(Vec2 a, Vec2 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}
}  // namespace

// Each row is checked both ways and again through viewport coordinates, so two errors that cancel
// out in one round trip still miss the expected point.
TEST_F(CameraTest, ScreenAndWorldPointsConvertBothWays) {
  struct Case {
    const char* what;
    int sw, sh;
    Vec2 camPos;
    float size;
    Rect viewport;
    Vec2 screen, world;
  };
  // In the second row the half width is 5 * 1280 / 720, about 8.89. For the camera on the right
  // half the view is 500 by 500 pixels with its centre at x = 750; size 1 then puts the left edge
  // at world x = -1.
  const Case cases[] = {
      {"centre of the screen is the camera position", 1280, 720, {2, 3}, 5, {0, 0, 1, 1}, {640, 360}, {2, 3}},
      {"bottom-left corner, y up", 1280, 720, {0, 0}, 5, {0, 0, 1, 1}, {0, 0}, {-5 * 1280.f / 720.f, -5}},
      {"top edge is size above the centre", 1280, 720, {0, 0}, 5, {0, 0, 1, 1}, {640, 720}, {0, 5}},
      {"a square screen", 500, 500, {-1, 1}, 2, {0, 0, 1, 1}, {500, 250}, {1, 1}},
      {"a camera on the right half", 1000, 500, {0, 0}, 1, {0.5f, 0, 0.5f, 1}, {750, 250}, {0, 0}},
      {"the right half's left edge", 1000, 500, {0, 0}, 1, {0.5f, 0, 0.5f, 1}, {500, 500}, {-1, 1}},
  };
  Camera* cam = camera();
  for (const Case& c : cases) {
    Screen::setSize(c.sw, c.sh);
    cam->transform().setPosition(Vec3(c.camPos, -10));
    cam->orthographicSize = c.size;
    cam->viewport = c.viewport;
    expectNear(cam->screenToWorld(c.screen), c.world, c.what);
    expectNear(cam->worldToScreen(c.world), c.screen, c.what);
    Vec2 vp = cam->screenToViewport(c.screen);
    expectNear(cam->viewportToScreen(vp), c.screen, c.what);
    expectNear(cam->viewportToWorld(vp), c.world, c.what);
  }
}

TEST_F(CameraTest, ATurnedCameraTurnsTheView) {
  Screen::setSize(800, 800);
  Camera* cam = camera({0, 0}, 4);
  cam->transform().setRotation(90);
  // the screen's right points along the camera's right, which is now world up
  expectNear(cam->screenToWorld(Vec2{800, 400}), {0, 4}, "right edge");
  expectNear(cam->worldToScreen(Vec2{-4, 0}), {400, 800}, "world left is at the top");
}

// Depth counts from the camera, not from the world's zero: -10 + 10 = 0 on the way out, and 5 -
// (-10) = 15 on the way back.
TEST_F(CameraTest, ZMeansDistanceFromTheCamera) {
  Camera* cam = camera({0, 0}, 5);  // at z = -10
  Vec3 w = cam->screenToWorld(Vec3{640, 360, 10});
  EXPECT_FLOAT_EQ(w.z, 0);
  EXPECT_FLOAT_EQ(cam->worldToScreen(Vec3{0, 0, 5}).z, 15);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = camera({0, 0}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), other) << "without a tagged one, the first enabled camera";
  Camera* main = camera({0, 0}, 5, "MainCamera");
  EXPECT_EQ(Camera::main(), main);
  main->setEnabled(false);
  EXPECT_EQ(Camera::main(), other);
  scene.destroy(&other->gameObject());
  // destroy alone leaves the object until the flush. With the other camera gone and the tagged one
  // disabled, no camera is left to be main.
  scene.flushDestroy();
  EXPECT_EQ(Camera::main(), nullptr);
  main->setEnabled(true);
  EXPECT_EQ(Camera::main(), main);
}

TEST_F(CameraTest, WorldRectFollowsSizeAndAspect) {
  Camera* cam = camera({1, 2}, 3);
  // Size 3 and aspect 2 give a half height of 3 and a half width of 6 round (1, 2): x from -5 to 7
  // and y from -1 to 5.
  EXPECT_EQ(cam->worldRect(2.f), (Rect{-5, -1, 12, 6}));
  Affine2 clip = cam->worldToClip(2.f);
  expectNear(clip.point({7, 5}), {1, 1}, "top-right corner maps to clip (1, 1)");
  expectNear(clip.point({1, 2}), {0, 0}, "centre");
}
