#pragma once
// The real mod builder scene over the real templates and physics materials, with the shared state
// the builder keeps outside its scene put back before and after each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "modbuilder/ModBuilderScene.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/Selectable.h"
#include "platform/input/Input.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "support/GameFixture.h"
#include "world/GlobalSetting.h"

namespace builder_test {

class BuilderTest : public ::testing::Test {
 protected:
  /// `seed` is the random seed the builder starts from.
  explicit BuilderTest(uint32_t seed) : seed_(seed) {}

  void SetUp() override {
    eng::Time::reset();
    eng::Input::reset();
    eng::Screen::setSize(1280, 720);
    eng::Random::seed(seed_);
    GlobalSetting::resetShared();
    ASSERT_TRUE(test_support::loadPhysicsMaterials());
    eng::Templates::reset();
    ASSERT_GT(eng::Templates::loadDir(scene, eng::assetsDir() + "/templates"), 0);
    modbuilder::buildModBuilder(scene);
    frame();
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    ModMenuGlobalSettings::resetShared();
    GlobalSetting::resetShared();
    eng::Input::reset();
    eng::Time::reset();
  }

  void frame(float dt = 1.f / 60) { engine.frame(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  /// Presses the button of the object of that name; false when there is none.
  bool press(const std::string& name) {
    eng::GameObject* o = scene.find(name);
    auto* b = o ? o->getComponent<eng::Button>() : nullptr;
    return b && b->press();
  }
  /// The object being edited, if any.
  eng::GameObject* edited() { return ModMenuGlobalSettings::selectedObject.get(); }

  eng::Scene scene;
  eng::Engine engine{scene};

 private:
  uint32_t seed_;
};

}  // namespace builder_test
