// The touch controller driven the way players drive it: fingers entering through eng::Input, whole
// engine frames of real time, a real physics world and the interface on the screen canvas.
#include <gtest/gtest.h>

#include "constraints/ConstraintController.h"
#include "input/CameraMovementForPhone.h"
#include "input/ContextMenu.h"
#include "input/DesktopControls.h"
#include "input/InputRig.h"
#include "world/RigidBodyData.h"
#include "input/StandIns.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "saves/SettingsData.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using namespace eng;

namespace {

// Each test builds its own scene and input rig, injects touches and then runs frames, since the
// controller reacts to a touch when a frame is run. The screen and world helpers use the camera as
// it is at that moment, so a point has to be converted again after the camera moves or zooms.
class TouchControllerTest : public ::testing::Test {
 protected:
  // Clock, scheduler, input and random seed are process-wide and are reset before the rig is
  // built. maxPos is set far out so that the upper limit does not stop ordinary pans; the bounds
  // test lowers it.
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Input::reset();
    Input::config() = Input::Config{};
    Screen::setSize(1280, 720);
    Random::seed(3);
    cam = scene.create("Main Camera");
    cam->transform().setPosition(Vec3{0, 0, -10});
    c = &buildInputRig(scene, *cam);
    camera = cam->getComponent<Camera>();
    c->maxPos = {100, 100};
    frame();
  }
  // What a test leaves behind, such as a time scale of 0 or a template adopted from this scene,
  // would otherwise reach the next test.
  void TearDown() override {
    GlobalSetting::resetShared();
    scene.clear();
    Scheduler::instance().clear();
    Input::reset();
    Templates::reset();
    Time::reset();
  }

  void frame(float dt = 1.f / 60) { engine.frame(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  Vec2 screen(Vec2 world) const { return camera->worldToScreen(world); }
  Vec2 world(Vec2 screenPoint) const { return camera->screenToWorld(screenPoint); }
  Vec2 camPos() const { return cam->transform().position2(); }

  // With gravity off the body rests until something pulls it. The collider is what a touch can
  // hit, and the sprite carries the tint that marks a selection.
  GameObject* box(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, BodyType type = BodyType::Dynamic) {
    GameObject* g = scene.create(name);
    g->transform().setPosition(pos);
    auto* rb = g->addComponent<Rigidbody2D>();
    rb->setBodyType(type);
    rb->setGravityScale(0);
    g->addComponent<BoxCollider2D>()->setSize(size);
    g->addComponent<SpriteRenderer>();
    return g;
  }
  void down(int id, Vec2 s) { Input::injectTouch(id, TouchPhase::Began, s); }
  void move(int id, Vec2 s) { Input::injectTouch(id, TouchPhase::Moved, s); }
  void up(int id, Vec2 s) { Input::injectTouch(id, TouchPhase::Ended, s); }

  /// A context menu template: the controller fills its `trg` and `origin`.
  GameObject* menuTemplate() {
    GameObject* m = scene.create("Menu");
    rectOf(*m);
    m->addComponent<ContextMenu>();
    Templates::adopt(*m, "TestMenu");
    c->menu = m;
    return m;
  }
  // Opened menus are recognised by the "(Clone)" name, which the template lacks. One marked for
  // destruction can still be among the children, so it is skipped. The result is a separate
  // vector, so a caller may destroy menus while looping over it.
  std::vector<GameObject*> openMenus() const {
    std::vector<GameObject*> out;
    for (auto& ch : c->mainCanvas->children())
      if (ch->name == "Menu(Clone)" && !ch->isDestroying()) out.push_back(ch.get());
    return out;
  }

  Scene scene;
  // Must stay below scene: members are built in this order and destroyed in reverse, so the scene
  // exists for as long as the engine that was given it.
  Engine engine{scene};
  GameObject* cam = nullptr;
  Camera* camera = nullptr;
  CameraMovementForPhone* c = nullptr;
};

// ---------------------------------------------------------------- camera

TEST_F(TouchControllerTest, OneFingerOnEmptySpaceMovesTheCameraUnderIt) {
  // The world point grabbed at the start must still be under the finger at the end. At an
  // orthographic size of 5, the height of 720 px covers 10 units, so 100 px to the left push the
  // camera 100 / 72 = 1.39 units to the right.
  Vec2 start{640, 360};
  Vec2 grabbed = world(start);
  down(0, start);
  frame();
  EXPECT_TRUE(c->canDrag);
  for (int i = 1; i <= 5; ++i) {
    move(0, start + Vec2{-20.f * i, 10.f * i});
    frame();
  }
  EXPECT_NEAR(world(start + Vec2{-100, 50}).x, grabbed.x, 1e-3);
  EXPECT_NEAR(world(start + Vec2{-100, 50}).y, grabbed.y, 1e-3);
  EXPECT_GT(camPos().x, 1.3f);
  EXPECT_TRUE(c->wasDragged);
  EXPECT_EQ(c->GOtarget.get(), nullptr);

  // With the camera switch off the same drag leaves the camera where it is.
  up(0, start + Vec2{-100, 50});
  frames(2);
  c->dragToggle->setIsOn(false);
  Vec2 before = camPos();
  down(0, start);
  frame();
  move(0, start + Vec2{-100, 0});
  frame();
  EXPECT_EQ(camPos(), before);
  EXPECT_TRUE(c->wasDragged) << "the gesture is a drag all the same: no rectangle will open";
}

// Where a touch begins decides what it may do for its whole life. The finger leaves the panel by
// 360 by 180 px and then rests, and still nothing is picked, panned or selected. The box beneath
// the panel would show up in GOtarget if the touch were let through.
TEST_F(TouchControllerTest, TouchBeginningOnTheInterfaceNeitherDragsNorPans) {
  // On the switches panel (bottom-left) beside its toggles, over an object in the world.
  Vec2 onPanel{237, 100};
  GameObject* under = box("UnderPanel", world(onPanel), {0.6f, 0.6f});
  frame();
  Vec2 objStart = under->transform().position2();
  Vec2 camStart = camPos();
  ASSERT_TRUE(Input::isScreenPointOverUI(onPanel));
  down(0, onPanel);
  frame();
  EXPECT_FALSE(c->canDrag);
  EXPECT_EQ(c->GOtarget.get(), nullptr);
  for (int i = 1; i <= 6; ++i) {
    move(0, onPanel + Vec2{60.f * i, 30.f * i});
    frame();
  }
  // Held still after that: no rectangle either.
  frames(20);
  EXPECT_EQ(camPos(), camStart);
  EXPECT_EQ(under->transform().position2(), objStart);
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
  up(0, onPanel + Vec2{360, 180});
  frames(2);

  // The "?" button still works as a button.
  auto* help = cam->getComponent<DesktopControls>();
  ASSERT_NE(help, nullptr);
  EXPECT_FALSE(help->showHelp);
  Input::tap({1240, 680});
  frames(3);
  EXPECT_TRUE(help->showHelp);
  EXPECT_EQ(camPos(), camStart);
}

// The zoom step is scaled by the square root of the current size, so the same spread changes less
// when zoomed in. The size is held between 0.5 and 10, with the camera at z -10 at the near end
// and -20 at the far end.
TEST_F(TouchControllerTest, PinchZoomStaysWithinItsBoundsWithTheDepthFollowing) {
  camera->orthographicSize = 5;
  down(0, {540, 360});
  down(1, {740, 360});
  frame();
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5) << "fingers that just came down have not moved";
  move(0, {340, 360});
  move(1, {940, 360});
  frame();
  // Spread from 200 to 600 px: size - 400 / 1000 * sqrt(5) with the rig's sensitivity 1.
  EXPECT_NEAR(camera->orthographicSize, 5 - 0.4f * std::sqrt(5.f), 1e-4);
  up(0, {340, 360});
  up(1, {940, 360});
  frames(2);
  // Fingers put down close and spread to the edges, again and again: zoomed all the way in.
  auto pinch = [&](float fromHalf, float toHalf) {
    // The first frame records the starting distance, the second applies the change: for (1, 600)
    // from 2 px to 1200 px. The frames after the lift end the gesture, so the next stroke starts
    // with a fresh distance.
    down(0, {640 - fromHalf, 360});
    down(1, {640 + fromHalf, 360});
    frame();
    move(0, {640 - toHalf, 360});
    move(1, {640 + toHalf, 360});
    frame();
    up(0, {640 - toHalf, 360});
    up(1, {640 + toHalf, 360});
    frames(2);
  };
  for (int i = 0; i < 12; ++i) pinch(1, 600);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 0.5f);
  EXPECT_FLOAT_EQ(cam->transform().position().z, -10);
  for (int i = 0; i < 40; ++i) pinch(600, 1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 10);
  EXPECT_FLOAT_EQ(cam->transform().position().z, -20);
  // Pinching with nothing held never picks or pans.
  EXPECT_EQ(c->GOtarget.get(), nullptr);
}

// The wheel is played as a pinch by two generated fingers, which takes a few frames. They must be
// gone afterwards, as the touch count of 0 shows, or they would mix with the next gesture.
TEST_F(TouchControllerTest, WheelZoomsThroughTheGestureFingers) {
  camera->orthographicSize = 5;
  Input::feedMouseMove({640, 360});
  Input::feedWheel({0, 3});
  frames(3);
  EXPECT_LT(camera->orthographicSize, 5) << "wheel away from the user zooms in";
  frames(20);
  EXPECT_EQ(Input::touchCount(), 0);
  float in = camera->orthographicSize;
  Input::feedWheel({0, -6});
  frames(3);
  EXPECT_GT(camera->orthographicSize, in);
}

TEST_F(TouchControllerTest, CameraStaysInsideTheMapBounds) {
  c->maxPos = {3, 2};
  camera->orthographicSize = 5;
  down(0, {1150, 600});
  frame();
  for (int i = 1; i <= 10; ++i) {
    move(0, Vec2{1150.f - 110 * i, 600.f - 55 * i});
    frame();
  }
  EXPECT_FLOAT_EQ(camPos().x, 3);
  EXPECT_FLOAT_EQ(camPos().y, 2);
  for (int i = 1; i <= 20; ++i) {
    move(0, Vec2{100.f + 100 * i, 50.f + 50 * i});
    frame();
  }
  EXPECT_FLOAT_EQ(camPos().x, -5);
  EXPECT_FLOAT_EQ(camPos().y, -5);
}

// A step takes back the previous offset, applies a new one as long as the intensity but at most
// 0.3, and lowers the intensity by 0.01. From 0.05 that leaves 0.04, which the next ten steps use
// up. Without taking the offset back, the camera would drift away from home.
TEST_F(TouchControllerTest, ShakeMovesTheCameraAndUndoesItsOffset) {
  Vec2 home = camPos();
  c->shakeIntensity = 0.5f;
  engine.steps(1);
  Vec2 off = camPos() - home;
  EXPECT_NEAR(off.length(), 0.3f, 1e-4) << "the offset is capped at 0.3";
  EXPECT_NEAR(c->shakeIntensity, 0.49f, 1e-6);
  c->shakeIntensity = 0.05f;
  engine.steps(1);
  EXPECT_NEAR((camPos() - home).length(), 0.05f, 1e-4) << "the previous offset was undone first";
  engine.steps(10);
  EXPECT_NEAR(camPos().x, home.x, 1e-5);
  EXPECT_NEAR(camPos().y, home.y, 1e-5);
  EXPECT_EQ(c->shakeIntensity, 0);
  c->shakeIntensity = 9;
  engine.steps(1);
  EXPECT_NEAR(c->shakeIntensity, 2.99f, 1e-5) << "clamped to 3 first";
}

// Switching the setting off must also drop the intensity: at 0.01 a step, five steps would only
// bring 2 down to 1.95, and the rest would shake the camera once the setting is on again.
TEST_F(TouchControllerTest, ShakeSwitchedOffLeavesTheCameraStill) {
  SettingsData& settings = SettingsData::current();
  settings.CameraShake = false;
  Vec2 home = camPos();
  c->shakeIntensity = 2;
  engine.steps(5);
  EXPECT_EQ(camPos(), home);
  EXPECT_EQ(c->shakeIntensity, 0);
  // Switched off in the middle of a shake: the last offset is taken back.
  settings.CameraShake = true;
  c->shakeIntensity = 1;
  engine.steps(1);
  EXPECT_NE(camPos(), home);
  settings.CameraShake = false;
  engine.steps(1);
  EXPECT_NEAR(camPos().x, home.x, 1e-6);
  EXPECT_NEAR(camPos().y, home.y, 1e-6);
}

// ---------------------------------------------------------------- holds and taps

TEST_F(TouchControllerTest, HoldingStillOnEmptySpaceOpensTheSelectionRectangle) {
  // The hold lasts 0.5 s, or 30 frames. The rectangle is missing after 10 frames and present after
  // 16, so the wait ends between 0.17 and 0.27 s; the last check, after 46 frames, is past the
  // lift.
  Input::hold({640, 360}, 0.5f);
  frames(10);  // 1/6 s: not yet
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
  frames(6);
  ASSERT_NE(c->capturedSelectZone.get(), nullptr);
  GameObject* zone = c->capturedSelectZone.get();
  EXPECT_EQ(zone->transform().parent(), &c->mainCanvas->transform());
  EXPECT_EQ(zone->transform().siblingIndex(), 0) << "beneath the rest of the interface";
  EXPECT_EQ(zone->transform().localScale().x, 3);
  EXPECT_EQ(c->capturedSelectZonePos, (Vec2{640, 360}));
  EXPECT_FALSE(c->canDrag);
  frames(30);
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr) << "the rectangle goes when the finger lifts";
}

// One early move rules out the rectangle for the rest of the gesture: the finger then rests for 40
// frames, well past the wait, and nothing opens. In the second part the camera stays put, so 4 px
// of finger movement alone have to be enough.
TEST_F(TouchControllerTest, MovingBeforeTheHoldEndsCancelsTheRectangle) {
  Vec2 p{640, 360};
  down(0, p);
  frames(6);
  move(0, p + Vec2{30, 0});
  frame();
  frames(40);
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
  up(0, p + Vec2{30, 0});
  frames(2);
  // Even without panning (camera switch off) a move makes the gesture a drag.
  c->dragToggle->setIsOn(false);
  down(0, p);
  frames(6);
  move(0, p + Vec2{0, 4});
  frame();
  frames(40);
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
}

// The hold check looks at the world point under the finger, so a creeping camera looks like a
// moving finger. The tolerance applies only while following; in the second part the camera is
// moved by hand at the same speed and the hold is cancelled.
TEST_F(TouchControllerTest, WhileFollowingAHoldAllowsTinyDrift) {
  GameObject* target = scene.create("Followed");
  target->transform().setPosition(Vec2{0, 0});
  c->follow = true;
  c->followGO = target;
  frames(3);
  Input::hold({640, 360}, 1.f);
  // The followed object creeps: the camera and the world under the finger with it, by about
  // 0.006 units over a hold of 0.2 s.
  for (int i = 0; i < 24; ++i) {
    target->transform().setPosition(target->transform().position2() + Vec2{0.0005f, 0});
    frame();
  }
  EXPECT_NE(c->capturedSelectZone.get(), nullptr);
  frames(60);

  // Not following, the same drift cancels every hold check.
  c->follow = false;
  c->followGO.reset();
  frames(3);
  Input::hold({640, 360}, 1.f);
  for (int i = 0; i < 30; ++i) {
    Vec3 p = cam->transform().position();
    cam->transform().setPosition(Vec3{p.x + 0.0005f, p.y, p.z});
    frame();
  }
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
}

// The menu opens between 8 and 18 frames into the hold. The hold of 0.6 s is 36 frames long, so
// the final checks also cover the lift: still one menu and no rectangle.
TEST_F(TouchControllerTest, HoldingAnObjectStillOpensItsContextMenu) {
  menuTemplate();
  GameObject* crate = box("Crate", {0, 0});
  frame();
  Input::hold(screen({0.2f, 0.1f}), 0.6f);
  frames(8);
  EXPECT_EQ(c->GOtarget.get(), crate);
  EXPECT_TRUE(openMenus().empty());
  frames(10);
  auto menus = openMenus();
  ASSERT_EQ(menus.size(), 1u);
  auto* m = menus[0]->getComponent<ContextMenu>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->trg.get(), crate);
  EXPECT_EQ(m->origin.get(), crate);
  EXPECT_TRUE(c->wasDragged) << "an open menu ends the hold: no rectangle after it";
  frames(30);
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
  EXPECT_EQ(openMenus().size(), 1u);
}

// A double tap needs two taps close in time and an object handled before them. The first two taps
// open nothing but leave the crate in lastGO, so the third, 3 frames after the second, opens one
// menu.
TEST_F(TouchControllerTest, DoubleTapOpensTheMenuOnceAnObjectWasHandledBefore) {
  menuTemplate();
  GameObject* crate = box("Crate", {0, 0});
  frame();
  Vec2 s = screen({0, 0});
  // Nothing was handled since the start: two taps are not enough.
  Input::tap(s);
  frames(3);
  Input::tap(s);
  frames(3);
  EXPECT_TRUE(openMenus().empty());
  EXPECT_EQ(c->lastGO.get(), crate);
  Input::tap(s);
  frames(3);
  EXPECT_EQ(openMenus().size(), 1u);

  // A slow second tap (the meter has run out) opens nothing.
  for (auto* m : openMenus()) scene.destroy(m);
  // The pause lets the meter run out, so the next tap counts as a first one. The tap after it
  // comes 43 frames later, 0.72 s, and is too slow; the last one comes 3 frames later and is quick
  // enough.
  frames(60);
  Input::tap(s);
  frames(3);
  frames(40);
  Input::tap(s);
  frames(3);
  EXPECT_TRUE(openMenus().empty());
  // A quick one does.
  Input::tap(s);
  frames(3);
  EXPECT_EQ(openMenus().size(), 1u);
}

// ---------------------------------------------------------------- picking

TEST_F(TouchControllerTest, WaterAndBoundsFallBackToTheNearestObjectCloseBy) {
  // The water reaches 10 units each way, so each touch in this test lands in it and the small
  // boxes can be had only through the fallback. It prefers the box 0.04 away to the one 0.06 away,
  // and takes the second once the first is gone.
  GameObject* water = scene.create("Water");
  water->tag = "Water";
  water->setLayer(4);
  auto* wc = water->addComponent<BoxCollider2D>();
  wc->setSize({20, 20});
  wc->setTrigger(true);
  GameObject* near = box("Near", {0.11f, 0}, {0.1f, 0.1f});  // edge 0.06 from the touch
  GameObject* nearer = box("Nearer", {-0.09f, 0}, {0.1f, 0.1f});  // edge 0.04 from it
  GameObject* far = box("Far", {0, 1}, {0.1f, 0.1f});
  frame();
  down(0, screen({0, 0}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), nearer);
  up(0, screen({0, 0}));
  frames(2);
  scene.destroy(nearer);
  frame();
  down(0, screen({0, 0}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), near);
  up(0, screen({0, 0}));
  frames(2);
  // Nothing within 0.08: nothing is picked (not the water itself), and the finger pans.
  down(0, screen({0, 0.6f}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), nullptr);
  EXPECT_TRUE(c->canDrag);
  up(0, screen({0, 0.6f}));
  frames(2);
  // A world boundary under the finger works the same way.
  GameObject* ground = box("Ground", {0, -5}, {20, 4}, BodyType::Static);
  ground->tag = "Bound";
  frame();
  down(0, screen({0, -4}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), nullptr);
  up(0, screen({0, -4}));
  frames(2);
  (void)far;
}

// The arm covers x from 1.5 to 2.5 and its parent only -0.2 to 0.2, so the touch at 2 hits the arm
// alone and the hold passes to the parent. Lone has no parent to pass it to, so nothing is held.
TEST_F(TouchControllerTest, KinematicBodiesAreHeldThroughTheirParent) {
  GameObject* parent = box("Parent", {0, 0}, {0.4f, 0.4f});
  GameObject* arm = scene.create("Arm", parent);
  arm->transform().setLocalPosition(Vec3{2, 0, 0});
  arm->addComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
  arm->addComponent<BoxCollider2D>()->setSize({1, 1});
  box("Lone", {-3, 0}, {1, 1}, BodyType::Kinematic);
  frame();
  down(0, screen({2, 0}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), parent);
  up(0, screen({2, 0}));
  frames(2);
  down(0, screen({-3, 0}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), nullptr);
  EXPECT_FALSE(c->isDraging);
}

// ---------------------------------------------------------------- dragging

TEST_F(TouchControllerTest, WhileTimeRunsATargetJointPullsTheObject) {
  GameObject* crate = box("Crate", {0, 0});
  frame();
  // The crate is at the origin and not turned, so the grabbed world point and the joint's anchor
  // in the crate's own space have the same numbers.
  Vec2 grab{0.2f, 0.3f};
  down(0, screen(grab));
  frame();
  auto* j = crate->getComponent<TargetJoint2D>();
  ASSERT_NE(j, nullptr);
  EXPECT_FLOAT_EQ(j->frequency(), 20);
  EXPECT_NEAR(j->anchor().x, 0.2f, 1e-4);
  EXPECT_NEAR(j->anchor().y, 0.3f, 1e-4);
  // The finger covers 2 units in 20 frames and rests for 10, so the spring can catch up. The
  // target must match the finger at 2.2, while the crate itself only has to be past 1.5.
  for (int i = 1; i <= 30; ++i) {
    move(0, screen(grab + Vec2{0.1f * float(std::min(i, 20)), 0}));
    frame();
  }
  EXPECT_NEAR(j->target().x, 2.2f, 1e-3);
  EXPECT_GT(crate->transform().position2().x, 1.5f) << "the spring pulled the crate along";
  // The lift has to remove the joint, or the crate would stay tied to its last target. lastGO
  // still names the crate afterwards, which the double tap depends on.
  up(0, screen({2.2f, 0.3f}));
  frames(2);
  EXPECT_EQ(crate->getComponent<TargetJoint2D>(), nullptr);
  EXPECT_EQ(c->GOtarget.get(), nullptr);
  EXPECT_EQ(c->lastGO.get(), crate);
}

TEST_F(TouchControllerTest, SnappingPutsTheTargetOnTheQuarterGrid) {
  // 64 pixels to the unit with the camera at the origin: screen and world points convert exactly.
  Screen::setSize(1024, 512);
  camera->orthographicSize = 4;
  cam->transform().setPosition(Vec3{0, 0, -10});
  c->snapToggle->setIsOn(true);
  GameObject* crate = box("Crate", {1.25f, 0});
  frame();
  down(0, screen({1.25f, 0}));
  frame();
  // The position is rounded to whole quarters, with a half going to the even number: 1.125 is 4.5
  // quarters and becomes 4, so 1.0, while 1.375 is 5.5 and becomes 6, so 1.5. 1.3125 is 5.25 and
  // becomes 5, so 1.25. Rounding halves up would give 1.25 for the first case.
  struct Case {
    float x, want;
  } cases[] = {{1.125f, 1.0f}, {1.375f, 1.5f}, {1.3125f, 1.25f}, {0.875f, 1.0f}};
  for (auto& k : cases) {
    Vec2 s = screen({k.x, 0});
    // The comparison is exact because the slightest conversion error would tip a half to one side
    // and hide the rule being tested.
    ASSERT_EQ(world(s).x, k.x);
    move(0, s);
    frame();
    auto* j = crate->getComponent<TargetJoint2D>();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->target().x, k.want) << k.x;
  }
}

// No joint can pull while time stands still, so the controller sets the position itself and keeps
// the offset of the grab, here (0.3, -0.2). After 8 moves the finger is at (4.26, -0.88) and the
// crate at (3.96, -0.68).
TEST_F(TouchControllerTest, WhileTimeIsStoppedTheObjectMovesExactlyWithTheFinger) {
  GameObject* crate = box("Crate", {1, 1});
  frame();
  Time::setTimeScale(0);
  Vec2 grab{1.3f, 0.8f};
  down(0, screen(grab));
  frame();
  EXPECT_EQ(crate->getComponent<TargetJoint2D>(), nullptr);
  Vec2 offset = world(screen(grab)) - Vec2{1, 1};
  for (int i = 1; i <= 8; ++i) {
    Vec2 s = screen(grab + Vec2{0.37f * i, -0.21f * i});
    move(0, s);
    frame();
    Vec2 want = world(s) - offset;
    EXPECT_NEAR(crate->transform().position2().x, want.x, 1e-4);
    EXPECT_NEAR(crate->transform().position2().y, want.y, 1e-4);
    // A velocity built up by these moves would throw the crate once time runs again.
    EXPECT_EQ(crate->getComponent<Rigidbody2D>()->velocity(), (Vec2{}));
  }
  EXPECT_EQ(crate->transform().position().z, 0);
}

// A static body can be picked at either time, but it follows the finger only when its position is
// set directly, which happens while time is stopped.
TEST_F(TouchControllerTest, FrozenObjectsStayWhileTimeRunsAndFollowWhileItIsStopped) {
  GameObject* frozen = box("Frozen", {0, 0}, {1, 1}, BodyType::Static);
  frame();
  down(0, screen({0, 0}));
  frame();
  EXPECT_EQ(c->GOtarget.get(), frozen);
  auto* j = frozen->getComponent<TargetJoint2D>();
  EXPECT_TRUE(!j || !j->isActive()) << "a target joint cannot pull a static body";
  move(0, screen({1, 0.5f}));
  frame();
  EXPECT_NEAR(frozen->transform().position2().x, 0, 1e-4);
  up(0, screen({1, 0.5f}));
  frames(2);
  Time::setTimeScale(0);
  down(0, screen({0, 0}));
  frame();
  move(0, screen({1, 0.5f}));
  frame();
  EXPECT_NEAR(frozen->transform().position2().x, 1, 1e-3);
  EXPECT_NEAR(frozen->transform().position2().y, 0.5f, 1e-3);
}

TEST_F(TouchControllerTest, SecondFingerTurnsAHeldObject) {
  GameObject* crate = box("Crate", {0, 0});
  frame();
  Vec2 s0 = screen({0, 0});
  down(0, s0);
  frame();
  down(1, s0 + Vec2{200, 0});
  frame();  // the turn starts: the angle between the fingers is taken
  EXPECT_TRUE(c->startRotating);
  // The second finger goes a quarter turn round the first, counter-clockwise on the screen: the
  // angle of (first - second) goes from 180 to 270 (-90).
  move(1, s0 + Vec2{0, 200});
  frame();
  EXPECT_NEAR(mathf::deltaAngle(c->trgAngle, 90), 0, 1e-3);
  // trgAngle is the goal and is set at once; the body gets a few frames to turn to it, and a wider
  // tolerance.
  frames(4);
  EXPECT_NEAR(mathf::deltaAngle(crate->transform().rotation(), 90), 0, 0.5f);
  // Lifting the second finger and putting it back measures a new start angle: no jump.
  up(1, s0 + Vec2{0, 200});
  frames(2);
  down(1, s0 + Vec2{-200, 0});
  frame();
  // Measured from the new start, this 1 px move is a turn of only 0.29 degrees. If the old start
  // angle were kept, the finger's way from above to the left would add another quarter turn.
  move(1, s0 + Vec2{-200, 1});
  frame();
  EXPECT_NEAR(mathf::deltaAngle(c->trgAngle, 90), 0, 0.5f);
}

TEST_F(TouchControllerTest, TurningWhileTimeIsStoppedSetsTheAngleAndSnaps) {
  GameObject* crate = box("Crate", {0, 0});
  frame();
  Time::setTimeScale(0);
  c->snapToggle->setIsOn(true);
  Vec2 s0 = screen({0, 0});
  down(0, s0);
  frame();
  down(1, s0 + Vec2{200, 0});
  frame();
  // 10.1 degrees on the screen snaps to 10.0 at 0.25-degree steps.
  float a = 10.1f * kDeg2Rad;
  move(1, s0 + Vec2{200 * std::cos(a), 200 * std::sin(a)});
  frame();
  // The object gets the snapped angle, 10.1 / 0.25 = 40.4 rounded to 40 steps, while trgAngle
  // keeps the raw 10.1, so small finger movements are not lost to rounding.
  EXPECT_NEAR(crate->transform().rotation(), 10.0f, 1e-3);
  EXPECT_NEAR(mathf::deltaAngle(c->trgAngle, 10.1f), 0, 1e-3);
}

// A weapon points at the second finger instead of turning by the change of angle. Mirrored, its
// forward axis is -x and needs another half turn: 90 + 180 = 270 for a finger above, and 180 + 180
// = 360, the same as 0, for one to the left.
TEST_F(TouchControllerTest, WeaponsAimAtTheSecondFingerMirroredOnesToo) {
  for (bool mirrored : {false, true}) {
    GameObject* gun = box(mirrored ? "Mirrored" : "Gun", {0, 0}, {1, 0.3f});
    gun->tag = "Weapon";
    if (mirrored) gun->transform().setLocalScale({-1, 1, 1});
    frame();
    Vec2 s0 = screen({0, 0});
    down(0, s0);
    frame();
    down(1, screen({0, 3}));
    frame();
    move(1, screen({0, 3.01f}));
    frame();
    // Straight above: the forward axis (+x, or -x when mirrored) points up.
    EXPECT_NEAR(mathf::deltaAngle(c->trgAngle, mirrored ? 270.f : 90.f), 0, 0.5f) << mirrored;
    move(1, screen({-3, 0}));
    frame();
    EXPECT_NEAR(mathf::deltaAngle(c->trgAngle, mirrored ? 0.f : 180.f), 0, 0.5f) << mirrored;
    up(1, screen({-3, 0}));
    up(0, s0);
    frames(3);
    // Both guns are placed at the origin, so the first must be gone before the second is made, or
    // the touch could pick either.
    scene.destroy(gun);
    frame();
  }
}

// The spread is taken as a share of the screen, x by the width and y by the height. 300 px is
// 0.234 and 400 px is 0.3125, neither enough to fire. The trigger follows the current spread, so
// it can be pulled and released several times in one gesture.
TEST_F(TouchControllerTest, SpreadingTwoFingersOnAHeldGunFiresIt) {
  GameObject* gun = box("Gun", {0, 0}, {1, 0.3f});
  gun->tag = "Weapon";
  auto* g = gun->addComponent<inputtest::TriggerDevice>();
  frame();
  Vec2 s0{640, 360};
  down(0, s0);
  frame();
  down(1, s0 + Vec2{12, 0});
  frame();
  move(1, s0 + Vec2{300, 0});  // 300 / 1280 of the screen
  frame();
  EXPECT_EQ(g->activationInput, 0);
  EXPECT_TRUE(c->shootingSlider->isMoving || !c->shootingSlider->closedTarget()) << "the trigger panel opens";
  move(1, s0 + Vec2{600, 200});  // |(600/1280, 200/720)| = 0.547
  frame();
  EXPECT_EQ(g->activationInput, 1);
  EXPECT_TRUE(c->wasActivated);
  move(1, s0 + Vec2{400, 0});
  frame();
  EXPECT_EQ(g->activationInput, 0) << "bringing them closer stops it";
  move(1, s0 + Vec2{600, 200});
  frame();
  EXPECT_EQ(g->activationInput, 1);
  up(1, s0 + Vec2{600, 200});
  frames(2);
  EXPECT_EQ(g->activationInput, 0) << "lifting the second finger stops it";
  EXPECT_EQ(c->GOtarget.get(), gun) << "the first finger still holds it";
  frames(20);
  EXPECT_TRUE(c->shootingSlider->closedTarget());
}

// 700 px is 0.547 of the screen width, enough to pull the trigger. A device of the Once kind gets
// Active instead of a held input, and the check asks for at least one call without fixing the
// number.
TEST_F(TouchControllerTest, DetonatorsAndTrapsGetActive) {
  GameObject* bomb = box("Bomb", {0, 0}, {0.5f, 0.5f});
  bomb->tag = "Weapon";
  auto* det = bomb->addComponent<inputtest::OnceDevice>();
  frame();
  Vec2 s0{640, 360};
  down(0, s0);
  frame();
  down(1, s0 + Vec2{12, 0});
  frame();
  move(1, s0 + Vec2{700, 0});
  frame();
  EXPECT_GE(det->actives, 1);
}

// The lamp has no Weapon tag: canBeActivated in its Properties is what opens the panel. The finger
// stays down while the button's method and the Space key are tried, since both act on the held
// object, and each adds one call of Active.
TEST_F(TouchControllerTest, TouchingAnActivatableObjectOpensTheActivationButtons) {
  GameObject* lamp = box("Lamp", {0, 0});
  auto* props = lamp->addComponent<Properties>();
  props->canBeActivated = true;
  auto* handler = lamp->addComponent<inputtest::OnceDevice>();
  frame();
  UISmoothSlide* panel = c->activationButtons[0].get();
  down(0, screen({0, 0}));
  frame();
  EXPECT_FALSE(panel->closedTarget());
  c->ActivateTarget();
  EXPECT_EQ(handler->actives, 1);
  // Space does the same from the keyboard.
  Input::injectKey(Key::Space, true);
  frame();
  Input::injectKey(Key::Space, false);
  frame();
  EXPECT_EQ(handler->actives, 2);
  up(0, screen({0, 0}));
  frames(2);
  EXPECT_TRUE(panel->closedTarget());
}

// With tool 2 chosen the touch gives the crate no joint, and it stays at 0 although the finger
// moves a whole unit. With 12 the same touch on the same spot creates the joint.
TEST_F(TouchControllerTest, ConstraintToolKeepsTheControllerFromDragging) {
  GameObject* toolObj = scene.create("ConstraintButton");
  auto* tool = toolObj->addComponent<ConstraintController>();
  c->constraintController = tool;
  GameObject* crate = box("Crate", {0, 0});
  frame();
  tool->selectedID = 2;
  down(0, screen({0, 0}));
  frame();
  EXPECT_EQ(crate->getComponent<TargetJoint2D>(), nullptr);
  move(0, screen({1, 0}));
  frame();
  EXPECT_NEAR(crate->transform().position2().x, 0, 1e-3);
  up(0, screen({1, 0}));
  frames(2);
  tool->selectedID = 12;  // levitation: picking works
  down(0, screen({0, 0}));
  frame();
  EXPECT_NE(crate->getComponent<TargetJoint2D>(), nullptr);
}

// ---------------------------------------------------------------- selection

class SelectionTest : public TouchControllerTest {
 protected:
  /// Holds still at a world point until the rectangle opens, then drags to another.
  void selectBetween(Vec2 from, Vec2 to) {
    // The start has to be empty space, or the hold would go to an object; 16 frames are enough for
    // the rectangle to open. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    down(0, screen(from));
    frames(16);
    ASSERT_NE(c->capturedSelectZone.get(), nullptr);
    for (int i = 1; i <= 4; ++i) {
      move(0, screen(from + (to - from) * (i / 4.f)));
      frame();
    }
  }
  void lift(Vec2 at) {
    up(0, screen(at));
    frames(2);
  }
  // Sorted, so the checks do not depend on the order in which objects were found; references to
  // destroyed objects are skipped.
  std::vector<std::string> selectedNames() const {
    std::vector<std::string> out;
    for (auto& r : c->selectedObjects)
      if (r.get()) out.push_back(r->name);
    std::sort(out.begin(), out.end());
    return out;
  }
  static Color tintOf(GameObject* g) { return g->getComponent<SpriteRenderer>()->color; }
};

// Static bodies and transparent sprites can be selected, and so can Glued, which is given
// RigidBodyData but no Rigidbody2D here. Left out, though inside the area, are the kinematic body,
// the EasterEgg and Behind, which lies at the camera's own z of -10.
TEST_F(SelectionTest, TheRectangleSelectsMovableObjectsInsideFromEitherCorner) {
  GameObject* a = box("A", {1, 1}, {0.3f, 0.3f});
  GameObject* b = box("B", {2, 2}, {0.3f, 0.3f});
  box("Outside", {4, 1}, {0.3f, 0.3f});
  box("Kinematic", {1.5f, 1.5f}, {0.3f, 0.3f}, BodyType::Kinematic);
  box("Frozen", {1.2f, 1.8f}, {0.3f, 0.3f}, BodyType::Static);
  GameObject* behind = box("Behind", {1.8f, 1.2f}, {0.3f, 0.3f});
  behind->transform().setPosition(Vec3{1.8f, 1.2f, -10});
  box("Egg", {1.6f, 1.1f}, {0.3f, 0.3f})->tag = "EasterEgg";
  GameObject* glued = scene.create("Glued", a);
  glued->transform().setLocalPosition(Vec3{0.5f, 0.5f, 0});
  glued->addComponent<RigidBodyData>();
  GameObject* hidden = box("Hidden", {1.1f, 1.6f}, {0.3f, 0.3f});
  hidden->getComponent<SpriteRenderer>()->color = {1, 1, 1, 0};
  frame();
  std::vector<std::string> want{"A", "B", "Frozen", "Glued", "Hidden"};

  // Down and to the right of the start (from the top-left corner) ...
  selectBetween({0.5f, 2.5f}, {3, 0.5f});
  EXPECT_EQ(selectedNames(), want);
  EXPECT_EQ(tintOf(a), CameraMovementForPhone::kSelectedTint);
  EXPECT_EQ(tintOf(hidden).a, 0) << "a transparent sprite is never tinted";
  eng::RectTransform& r = rectOf(*c->capturedSelectZone);
  // The pivot is the corner that stays at the starting point: (0, 1) is the top left one, for a
  // drag down and to the right, and (1, 0) further down is the bottom right one.
  EXPECT_EQ(r.pivot, (Vec2{0, 1}));
  lift({3, 0.5f});
  EXPECT_EQ(c->capturedSelectZone.get(), nullptr);
  EXPECT_EQ(selectedNames(), want) << "the selection outlives its rectangle";

  // ... and up and to the left (from the bottom-right corner) select the same.
  selectBetween({3, 0.5f}, {0.5f, 2.5f});
  EXPECT_EQ(selectedNames(), want);
  EXPECT_EQ(rectOf(*c->capturedSelectZone).pivot, (Vec2{1, 0}));
  // The rectangle is shown at a scale of 3, so its own size has to be multiplied by 3 before it
  // can be compared with the finger's path in pixels.
  Vec2 size = rectOf(*c->capturedSelectZone).size() * 3;
  Vec2 span = screen({3, 0.5f}) - screen({0.5f, 2.5f});
  EXPECT_NEAR(size.x, std::fabs(span.x), 0.5f);
  EXPECT_NEAR(size.y, std::fabs(span.y), 0.5f);
  lift({0.5f, 2.5f});

  // A new rectangle clears the old selection and its tint on its first stretch.
  selectBetween({3.5f, 0.5f}, {4.5f, 1.5f});
  EXPECT_EQ(selectedNames(), std::vector<std::string>{"Outside"});
  EXPECT_EQ(tintOf(a), Color::white());
  EXPECT_EQ(tintOf(b), Color::white());
  lift({4.5f, 1.5f});
}

// The selected objects are put under a container, which becomes the held object, so moving or
// turning it carries them all. It lasts for one gesture, and the second half of the test gets a
// new one.
TEST_F(SelectionTest, WhileTimeIsStoppedTheSelectionMovesAndTurnsAsOne) {
  GameObject* a = box("A", {1, 1}, {0.4f, 0.4f});
  GameObject* b = box("B", {2, 1.5f}, {0.4f, 0.4f});
  GameObject* other = box("Other", {-2, -2}, {0.4f, 0.4f});
  frame();
  selectBetween({0.5f, 2}, {2.5f, 0.5f});
  lift({2.5f, 0.5f});
  ASSERT_EQ(c->selectedObjects.size(), 2u);
  Time::setTimeScale(0);

  // Dragging one selected object carries the other by the same amount.
  down(0, screen({1, 1}));
  frame();
  // Five steps add up to (1, -0.5), which takes A from (1, 1) to (2, 0.5) and B from (2, 1.5) to
  // (3, 1).
  for (int i = 1; i <= 5; ++i) {
    move(0, screen(Vec2{1, 1} + Vec2{0.2f, -0.1f} * float(i)));
    frame();
  }
  ASSERT_NE(c->thisSelectContainer.get(), nullptr);
  EXPECT_EQ(c->thisSelectContainer->name, "SelectedContainer(Clone)");
  EXPECT_EQ(c->GOtarget.get(), c->thisSelectContainer.get());
  EXPECT_NEAR(a->transform().position2().x, 2, 1e-3);
  EXPECT_NEAR(a->transform().position2().y, 0.5f, 1e-3);
  EXPECT_NEAR(b->transform().position2().x, 3, 1e-3);
  EXPECT_NEAR(b->transform().position2().y, 1, 1e-3);
  EXPECT_EQ(other->transform().position2(), (Vec2{-2, -2}));
  // A second reference that follows the container itself, whatever the controller does with its
  // own; it reads as null once the container is destroyed.
  eng::Ref<GameObject> box1 = c->thisSelectContainer;
  up(0, screen({2, 0.5f}));
  frames(2);
  // The gesture's end dissolves the group: the objects stay where they are, at the top level.
  EXPECT_FALSE(box1.get());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_NEAR(b->transform().position2().x, 3, 1e-3);

  // Two fingers turn the whole group about the container, placed under the first finger.
  Vec2 s0 = screen({2, 0.5f});
  down(0, s0);
  frame();
  down(1, s0 + Vec2{200, 0});
  frame();
  ASSERT_NE(c->thisSelectContainer.get(), nullptr);
  move(1, s0 + Vec2{0, 200});
  frame();
  // A quarter turn counter-clockwise about (2, 0.5): b at (3, 1) goes to (1.5, 1.5).
  EXPECT_NEAR(b->transform().position2().x, 1.5f, 1e-2);
  EXPECT_NEAR(b->transform().position2().y, 1.5f, 1e-2);
  // A lies on the pivot and keeps its place, while B's offset from it turns from (1, 0.5) to
  // (-0.5, 1).
  EXPECT_NEAR(a->transform().position2().x, 2, 1e-2);
  EXPECT_NEAR(mathf::deltaAngle(b->transform().rotation(), 90), 0, 0.1f);
  up(1, s0 + Vec2{0, 200});
  up(0, s0);
  frames(3);
  EXPECT_EQ(b->transform().parent(), nullptr);
}

// A destroyed object must leave the list by the next frame. When the list is emptied in the middle
// of a drag, the container goes, but its children have to be taken out first or they would be
// destroyed with it: A survives at x 1.5, where the drag left it.
TEST_F(SelectionTest, AnEmptiedSelectionDissolvesItsGroupAndDestroyedObjectsLeaveIt) {
  GameObject* a = box("A", {1, 1}, {0.4f, 0.4f});
  GameObject* b = box("B", {2, 1.5f}, {0.4f, 0.4f});
  frame();
  selectBetween({0.5f, 2}, {2.5f, 0.5f});
  lift({2.5f, 0.5f});
  scene.destroy(b);
  frame();
  EXPECT_EQ(c->selectedObjects.size(), 1u);
  Time::setTimeScale(0);
  down(0, screen({1, 1}));
  frame();
  move(0, screen({1.5f, 1}));
  frame();
  ASSERT_NE(c->thisSelectContainer.get(), nullptr);
  eng::Ref<GameObject> group = c->thisSelectContainer;
  c->selectedObjects.clear();  // what a removal by the context menu does
  frame();
  EXPECT_FALSE(group.get());
  EXPECT_EQ(a->transform().parent(), nullptr);
  EXPECT_NEAR(a->transform().position2().x, 1.5f, 1e-3);
}

// ---------------------------------------------------------------- desktop forms

TEST_F(TouchControllerTest, RightDragTurnsWhatTheLeftButtonHolds) {
  GameObject* crate = box("Crate", {0, 0});
  frame();
  Vec2 s0 = screen({0, 0});
  Input::feedMouseMove(s0);
  // The right button alone puts down two fingers, so the crate is held and ready to turn without
  // the left button. The first finger stays where the press began, and the second moves with the
  // mouse.
  Input::feedMouseButton(MouseButton::Right, true);
  frames(2);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(c->GOtarget.get(), crate);
  EXPECT_TRUE(c->startRotating);
  // The second finger starts 160 px right of the first; moving the mouse up 160 px turns it by 45°.
  Input::feedMouseMove(s0 + Vec2{0, 160});
  frames(5);
  EXPECT_NEAR(mathf::deltaAngle(c->trgAngle, 45), 0, 0.5f);
  // Releasing the button lifts both fingers, so the crate is let go as well.
  Input::feedMouseButton(MouseButton::Right, false);
  frames(3);
  EXPECT_EQ(c->GOtarget.get(), nullptr);
}

}  // namespace
