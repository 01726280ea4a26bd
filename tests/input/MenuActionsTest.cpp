// The context menu's actions on one object and on a selection, and the rotation handle, in a
// scene with the touch controls on its camera.
#include <gtest/gtest.h>

#include "humans/HumanController.h"
#include "input/CameraMovementForPhone.h"
#include "input/ContextMenu.h"
#include "input/InputRig.h"
#include "input/RotateObject.h"
#include "input/StandIns.h"
#include "mechanics/MotorWheel.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"

using namespace eng;

namespace {
// Every test runs against process-wide state (time, scheduler, input, screen size, GlobalSetting),
// so SetUp puts it into a known condition and TearDown clears it again. The menu tests call an
// action directly and then look at the scene; the handle and the egg are driven by engine frames.
class MenuActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Input::reset();
    Screen::setSize(1280, 720);
    cam = scene.create("Main Camera");
    cam->transform().setPosition(Vec3{0, 0, -10});
    c = &buildInputRig(scene, *cam);
    GlobalSetting::mainCamera = cam->getComponent<Camera>();
    engine.frame(1.f / 60);
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
    // mainCamera points at a camera owned by this fixture's scene, so it must not outlive the
    // test.
    GlobalSetting::resetShared();
  }
  /// A bare menu acting on target (no rows: the actions are called directly).
  ContextMenu& menuOn(GameObject* target) {
    GameObject* m = scene.create("Menu", c->mainCanvas.get());
    auto* menu = m->addComponent<ContextMenu>();
    menu->trg = target;
    return *menu;
  }
  GameObject* body(const char* name, Vec2 at) {
    GameObject* g = scene.create(name);
    g->transform().setPosition(Vec3(at, 0));
    // Without gravity the body stays where it is placed while frames run, so a position or angle
    // changes only through the action under test.
    g->addComponent<Rigidbody2D>()->setGravityScale(0);
    return g;
  }
  // The wheel is a child object, because that is where the brake test looks: the car itself
  // carries no MotorWheel.
  GameObject* vehicle(const char* name, int brake) {
    GameObject* car = body(name, {0, 0});
    GameObject* wheel = scene.create("Wheel", car);
    wheel->addComponent<MotorWheel>()->input.useBrake = brake;
    return car;
  }
  Scene scene;
  Engine engine{scene};
  GameObject* cam = nullptr;
  CameraMovementForPhone* c = nullptr;
};
}  // namespace

// Remove on a limb has to climb to the object tagged Ragdoll, and on a selected object it has to
// cover the whole selection. Destruction takes effect at flushDestroy, so the lookups by name come
// after it.
TEST_F(MenuActionsTest, RemovingALimbRemovesTheHumanAndASelectionExactlyItsObjects) {
  GameObject* human = scene.create("Human");
  human->tag = "Ragdoll";
  GameObject* limb = scene.create("UpperBody", human);
  limb->addComponent<HumanController>();
  menuOn(limb).Remove();
  scene.flushDestroy();
  EXPECT_EQ(scene.find("Human"), nullptr);

  GameObject* a = body("A", {0, 0});
  GameObject* b = body("B", {1, 0});
  body("C", {2, 0});
  c->selectedObjects = {a, b};
  menuOn(a).Remove();
  scene.flushDestroy();
  EXPECT_EQ(scene.find("A"), nullptr);
  EXPECT_EQ(scene.find("B"), nullptr);
  EXPECT_NE(scene.find("C"), nullptr);
  EXPECT_TRUE(c->selectedObjects.empty());
}

// The target's brake is off, so the action switches every wheel on. "On" already has its brake set
// and must stay at 1: toggling each vehicle by itself would turn it to 0. The two orders show that
// the first entry of the selection does not decide the outcome.
TEST_F(MenuActionsTest, BrakesOnAMixedSelectionFollowTheTargetWhateverTheOrder) {
  for (int order = 0; order < 2; ++order) {
    GameObject* target = vehicle("Target", 0);
    GameObject* on = vehicle("On", 1);
    GameObject* off = vehicle("Off", 0);
    GameObject* crate = body("Crate", {3, 0});  // no wheel: left alone
    if (order == 0) c->selectedObjects = {on, target, off, crate};
    else c->selectedObjects = {off, crate, target, on};
    menuOn(target).EngageBreaks();
    for (GameObject* v : {target, on, off})
      EXPECT_EQ(v->getComponentsInChildren<MotorWheel>()[0]->input.useBrake, 1) << v->name << " order " << order;
    // Each round builds its own vehicles, so the old ones are removed before the next round reuses
    // their names.
    for (GameObject* g : {target, on, off, crate}) scene.destroy(g);
    scene.flushDestroy();
    c->selectedObjects.clear();
  }
}

TEST_F(MenuActionsTest, AMenuOnAnEasterEggClosesAtOnce) {
  GameObject* egg = body("Egg", {0, 0});
  egg->tag = "EasterEgg";
  ContextMenu& m = menuOn(egg);
  engine.frame(1.f / 60);
  EXPECT_TRUE(m.isClosing);
}

TEST_F(MenuActionsTest, TheRotationHandleTurnsTheObjectTowardItAndFiresAWeaponFromTwoUnits) {
  GameObject* gun = body("Gun", {0, 0});
  gun->tag = "Weapon";
  auto* trigger = gun->addComponent<inputtest::TriggerDevice>();
  GameObject* h = scene.create("Handle", c->mainCanvas.get());
  auto* handle = h->addComponent<RotateObject>();
  handle->trg = gun;
  engine.frame(1.f / 60);
  EXPECT_NEAR(handle->positionAddition.x, 1, 1e-5) << "it starts 1 unit along the right axis";
  struct Case {
    Vec2 offset;
    float angle;
    float input;
  } cases[] = {{{0, 1}, 90, 0}, {{0, -1}, -90, 0}, {{2, 0}, 0, 1}, {{1.9f, 0}, 0, 0}, {{0, 3}, 90, 1}};
  // The offset gives both the angle and the trigger: (0, 1) points up, so 90 degrees, and its
  // length of 1 is too short to fire. A length of exactly 2 fires and 1.9 does not, so the limit
  // itself counts as firing.
  for (const Case& k : cases) {
    handle->positionAddition = k.offset;
    engine.frame(1.f / 60);
    // Angles that differ by whole turns are equal here: a rotation of 270 against a wanted -90
    // differs by 360, and the remainder is 0.
    float a = std::remainder(gun->getComponent<Rigidbody2D>()->rotation() - k.angle, 360.f);
    EXPECT_NEAR(a, 0, 1e-3) << k.offset.x << "," << k.offset.y;
    EXPECT_EQ(trigger->activationInput, k.input) << k.offset.x << "," << k.offset.y;
  }
  // The handle can react only once its object is gone, and two frames leave room for its own
  // removal to take effect too.
  scene.destroy(gun);
  engine.frame(1.f / 60);
  engine.frame(1.f / 60);
  EXPECT_EQ(scene.find("Handle"), nullptr) << "the handle goes with its object";
}
