#pragma once
// A world for the constraint tool: a camera with the touch controller, the tool and its panel,
// the default constraint body at the origin, the shipped link templates, and helpers that draw
// links with a finger as a player does.
#include <gtest/gtest.h>

#include "constraints/Constraint.h"
#include "constraints/ConstraintController.h"
#include "constraints/ConstraintRig.h"
#include "input/InputRig.h"
#include "world/UndoBehaviour.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

namespace linktest {

class ConstraintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Input::config() = eng::Input::Config{};
    eng::Screen::setSize(1280, 720);
    eng::Random::seed(5);
    GlobalSetting::resetShared();
    eng::Templates::reset();
    eng::Templates::loadDir(scene, eng::assetsDir() + "/templates/links");
    eng::Templates::loadDir(scene, eng::assetsDir() + "/templates/machines");
    cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition(eng::Vec3{0, 0, -10});
    buildInputRig(scene, *cam);
    camera = cam->getComponent<eng::Camera>();
    GameObject* u = scene.create("UndoBehaviour");
    undo = u->addComponent<UndoBehaviour>();
    GlobalSetting::undoBehaviour = undo;
    tool = &buildConstraintRig(scene, *cam);
    world = GlobalSetting::defaultConstraintBody.get();
    frame();
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Templates::reset();
    GlobalSetting::resetShared();
    Time::reset();
  }
  using GameObject = eng::GameObject;
  using Vec2 = eng::Vec2;
  using Vec3 = eng::Vec3;
  using Time = eng::Time;

  void frame() { engine.frame(1.f / 60); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void steps(int n) { engine.steps(n); }
  Vec2 screen(Vec2 w) const { return camera->worldToScreen(w); }
  void down(Vec2 w, int id = 0) { eng::Input::injectTouch(id, eng::TouchPhase::Began, screen(w)); }
  void move(Vec2 w, int id = 0) { eng::Input::injectTouch(id, eng::TouchPhase::Moved, screen(w)); }
  void up(Vec2 w, int id = 0) { eng::Input::injectTouch(id, eng::TouchPhase::Ended, screen(w)); }

  /// A dynamic box with Properties that floats (no gravity) unless told otherwise.
  GameObject* box(const std::string& name, Vec2 pos, Vec2 size = {1, 1}, bool gravity = false) {
    GameObject* g = scene.create(name);
    g->transform().setPosition(pos);
    auto* rb = g->addComponent<eng::Rigidbody2D>();
    rb->setMass(1);
    if (!gravity) rb->setGravityScale(0);
    g->addComponent<eng::BoxCollider2D>()->setSize(size);
    g->addComponent<eng::SpriteRenderer>();
    g->addComponent<Properties>()->gravity = gravity;
    return g;
  }
  /// Chooses the kind and draws with one finger from `from` to `to` (down, move, lift), then
  /// runs one more frame, in which the new link starts.
  void draw(int kind, Vec2 from, Vec2 to) {
    tool->Select(kind);
    down(from);
    frame();
    move(to);
    frame();
    up(to);
    frame();
    frame();
  }
  Properties& props(GameObject* g) { return *g->getComponent<Properties>(); }

  eng::Scene scene;
  eng::Engine engine{scene};
  GameObject* cam = nullptr;
  eng::Camera* camera = nullptr;
  ConstraintController* tool = nullptr;
  GameObject* world = nullptr;
  UndoBehaviour* undo = nullptr;
};

}  // namespace linktest
