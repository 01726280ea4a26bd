#pragma once
// A fresh scene with the game's physics materials and templates loaded, and the humans' helpers:
// a human from the real template standing on the Flatgrass map, its limbs by name, and small
// pictures made in code for the damage texture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "humans/AnimationController.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/HumanSettings.h"
#include "humans/IsOnGround.h"
#include "humans/Pixel.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderService.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/Splash.h"

class HumanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::Random::seed(11);
    GlobalSetting::resetShared();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = eng::parseJson(ss.str());
    ASSERT_TRUE(j) << "physics materials";
    eng::PhysicsMaterials::load(*j);
    // Every service up front, as the game makes them: one made during a physics step (a sound
    // played from a joint-break hook) must not join the list the engine is walking.
    scene.service<eng::PhysicsWorld>();
    scene.service<eng::AnimatorService>();
    scene.service<eng::AudioService>();
    scene.service<eng::RenderService>();
    ASSERT_GT(eng::Templates::loadDir(scene, eng::assetsDir() + "/templates"), 0);
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    GlobalSetting::resetShared();
    eng::Time::reset();
  }

  /// The Flatgrass map (ground top at y = 0).
  eng::GameObject* ground() {
    if (!map_) map_ = eng::Templates::spawn(scene, "Map_Flatgrass", {0, 0});
    return map_;
  }
  /// A human of a template standing with its soles at y = 0 (the root is at the hips).
  eng::GameObject* spawnHuman(const std::string& name = "Human", eng::Vec2 at = {3, 0.9f}) {
    ground();
    human = eng::Templates::spawn(scene, name, at);
    EXPECT_NE(human, nullptr) << name;
    return human;
  }
  /// A human floating in the air, with no ground under it (limbs hang, nothing touches).
  eng::GameObject* spawnFloatingHuman() {
    human = eng::Templates::spawn(scene, "Human", {0, 50});
    EXPECT_NE(human, nullptr);
    return human;
  }

  /// Replaces the human with a fresh floating one (the scene keeps its templates).
  eng::GameObject* respawnFloating() {
    if (human) scene.destroy(human);
    scene.flushDestroy();
    spawnFloatingHuman();
    settle();
    return human;
  }

  eng::GameObject* limbObject(const std::string& limb) const {
    eng::GameObject* found = nullptr;
    human->walk([&](eng::GameObject& o) {
      if (!found && o.name == limb && o.getComponent<HumanController>()) found = &o;
    }, true);
    return found;
  }
  HumanController* limb(const std::string& name) const {
    eng::GameObject* o = limbObject(name);
    EXPECT_NE(o, nullptr) << "no limb " << name;
    return o ? o->getComponent<HumanController>() : nullptr;
  }
  Head* head() const { return limbObject("Head")->getComponent<Head>(); }
  eng::Rigidbody2D* body(const std::string& name) const { return limbObject(name)->getComponent<eng::Rigidbody2D>(); }
  Pixel* pixel(const std::string& name) const { return limbObject(name)->getComponent<Pixel>(); }

  /// Frames of dt scaled seconds (physics steps follow the scaled time).
  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  /// Runs the start of every new component without moving time.
  void settle() { engine.frame(0); }

  /// A picture of w x h pixels of one colour, as a named sprite.
  static std::shared_ptr<eng::Sprite> picture(int w, int h, eng::Color32 c, const std::string& name = "test") {
    auto t = eng::Texture::create(w, h, c);
    return eng::Sprite::create(t, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, 100, name);
  }

  /// Pixels of a texture that differ from another of the same size.
  static int changed(const eng::Texture& a, const eng::Texture& b) {
    int n = 0;
    for (size_t i = 0; i < a.pixels().size() && i < b.pixels().size(); ++i) n += !(a.pixels()[i] == b.pixels()[i]);
    return n;
  }

  eng::Scene scene;
  eng::Engine engine{scene};
  eng::GameObject* human = nullptr;

 private:
  eng::GameObject* map_ = nullptr;
};
