#pragma once
// A fresh scene with the game's physics materials, templates and world settings (and so the save
// system with the real template list), a data folder of its own, and helpers to place items as
// the spawner does and to compare objects field by field.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Scene.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "saves/SaveData.h"
#include "saves/SaveSystem.h"
#include "spawn/SpawnButtonsList.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = eng::parseJson(ss.str());
    ASSERT_TRUE(j);
    eng::PhysicsMaterials::load(*j);
    scene.service<eng::PhysicsWorld>();
    scene.service<eng::AnimatorService>();
    scene.service<eng::AudioService>();
    scene.service<eng::RenderService>();
    ASSERT_GT(eng::Templates::loadDir(scene, eng::assetsDir() + "/templates"), 0);
    static std::atomic<int> serial{0};
    data = std::filesystem::temp_directory_path() /
           ("save-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::DataFolder::setRoot(data);
    eng::GameObject* ws = scene.instantiate(*eng::Templates::find("WorldSettings"));
    ws->name = "WorldSettings";
    sys = GlobalSetting::saveSystem.get();
    ASSERT_TRUE(sys) << "the world settings hold the save system";
  }
  void TearDown() override {
    keepForCorpus(data / "Saves", "save");
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    eng::Time::reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  /// With SANDBOX_CORPUS_DIR set, the files a test made are copied into its sub-folder kind: the
  /// fuzz targets' seed corpus is files the game wrote (tests/fuzz/corpus).
  static void keepForCorpus(const std::filesystem::path& folder, const std::string& kind) {
    const char* dir = std::getenv("SANDBOX_CORPUS_DIR");
    if (!dir || !std::filesystem::is_directory(folder)) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir) / kind, ec);
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.is_regular_file())
        std::filesystem::copy_file(e.path(), std::filesystem::path(dir) / kind / e.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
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
  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  std::filesystem::path saveFile(const std::string& name) { return data / "Saves" / (name + ".vyxsave"); }
  std::string readText(const std::filesystem::path& p) {
    auto t = eng::readFile(p, 64u << 20);
    return t.ok() ? t.value() : std::string();
  }

  eng::Scene scene;
  eng::Engine engine{scene};
  std::filesystem::path data;
  SaveSystem* sys = nullptr;
};
