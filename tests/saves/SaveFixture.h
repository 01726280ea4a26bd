#pragma once
// A fresh scene with the game's physics materials, templates and world settings (and so the save
// system with the real template list), a data folder of its own, and helpers to place items as
// the spawner does, to find a human's limbs and to read what was saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"
#include "platform/io/Files.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "humans/HumanController.h"
#include "saves/SaveData.h"
#include "saves/SaveSystem.h"
#include "support/GameFixture.h"
#include "world/Properties.h"

class SaveTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    if (HasFatalFailure()) return;
    scene.service<eng::PhysicsWorld>();
    scene.service<eng::AnimatorService>();
    scene.service<eng::AudioService>();
    scene.service<eng::RenderService>();
    loadTemplates();
    if (HasFatalFailure()) return;
    data_.emplace("save");
    data = data_->path();
    eng::GameObject* ws = scene.instantiate(*eng::Templates::find("WorldSettings"));
    ws->name = "WorldSettings";
    sys = GlobalSetting::saveSystem.get();
    ASSERT_TRUE(sys) << "the world settings hold the save system";
  }
  void TearDown() override {
    if (data_) test_support::keepForCorpus(data / "Saves", "save");
    GameTest::TearDown();
    data_.reset();
  }

  /// An item placed as the spawner places it: a clone with its save identity.
  eng::GameObject* place(const std::string& templ, eng::Vec2 at) {
    eng::GameObject* t = eng::Templates::find(templ);
    EXPECT_TRUE(t) << templ;
    if (!t) return nullptr;
    eng::GameObject* o = scene.instantiate(*t, eng::Vec3(at, 0), 0);
    if (!o->activeSelf()) o->setActive(true);
    if (auto* p = o->getComponent<Properties>()) p->objectId = sys->indexOf(t);
    else if (auto* d = o->getComponent<SaveData>()) d->objectId = sys->indexOf(t);
    return o;
  }
  /// The limb of a human by its object's name (a failure of the test when there is none).
  static HumanController* limbOf(eng::GameObject& human, const std::string& name) {
    for (auto* h : human.getComponentsInChildren<HumanController>())
      if (h->gameObject().name == name) return h;
    ADD_FAILURE() << "no limb " << name;
    return nullptr;
  }
  std::filesystem::path saveFile(const std::string& name) { return data / "Saves" / (name + ".vyxsave"); }
  std::string readText(const std::filesystem::path& p) {
    auto t = eng::readFile(p, 64u << 20);
    return t.ok() ? t.value() : std::string();
  }

  std::filesystem::path data;
  SaveSystem* sys = nullptr;

 private:
  std::optional<test_support::TempDataFolder> data_;
};
