#pragma once
// What most game tests start from: the game's shared state put back (clock, scheduler, world
// settings, spawn buttons, templates, physics materials), the physics materials of the assets,
// a scene with its engine, and a data folder of a test's own. A fixture derives from GameTest
// and adds its services and templates; the pieces are also usable one by one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "spawn/SpawnButtonsList.h"
#include "world/GlobalSetting.h"

namespace test_support {

/// Puts the state the game keeps outside any scene back as a fresh start has it.
inline void resetShared() {
  eng::Time::reset();
  eng::Scheduler::instance().clear();
  GlobalSetting::resetShared();
  SpawnButtonsList::resetShared();
  eng::Templates::reset();
  eng::PhysicsMaterials::reset();
}

/// Loads the physics materials of the assets; false when they cannot be read.
inline bool loadPhysicsMaterials() {
  std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
  std::stringstream ss;
  ss << f.rdbuf();
  auto j = eng::parseJson(ss.str());
  if (!j) return false;
  eng::PhysicsMaterials::load(*j);
  return true;
}

/// A fresh, empty data folder of one test under the temporary folder, made the game's data
/// folder; removed again when the test is done. `kind` names it, for whoever finds one left.
class TempDataFolder {
 public:
  explicit TempDataFolder(const std::string& kind) {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            (kind + "-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    eng::DataFolder::setRoot(path_);
  }
  ~TempDataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// With SANDBOX_CORPUS_DIR set, copies the files of `folder` (or the one file `folder` names)
/// into the sub-folder `kind` of it, under their own names or as `asName`: the fuzz targets'
/// seed corpora are files the game wrote (tests/fuzz/corpus).
inline void keepForCorpus(const std::filesystem::path& from, const std::string& kind, const std::string& asName = {}) {
  const char* dir = std::getenv("SANDBOX_CORPUS_DIR");
  if (!dir) return;
  std::error_code ec;
  const std::filesystem::path to = std::filesystem::path(dir) / kind;
  auto copy = [&](const std::filesystem::path& file, const std::string& name) {
    std::filesystem::create_directories(to, ec);
    std::filesystem::copy_file(file, to / name, std::filesystem::copy_options::overwrite_existing, ec);
  };
  if (std::filesystem::is_regular_file(from, ec)) {
    copy(from, asName.empty() ? from.filename().string() : asName);
    return;
  }
  if (!std::filesystem::is_directory(from, ec)) return;
  for (auto& e : std::filesystem::directory_iterator(from, ec))
    if (e.is_regular_file()) copy(e.path(), e.path().filename().string());
}

}  // namespace test_support

/// The shared state reset before and after, the physics materials loaded, a scene and its engine.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::resetShared();
    ASSERT_TRUE(test_support::loadPhysicsMaterials()) << "physics materials";
  }
  void TearDown() override {
    scene.clear();
    test_support::resetShared();
  }
  /// Loads the game's templates (the template list of the save system among them).
  void loadTemplates() { ASSERT_GT(eng::Templates::loadDir(scene, eng::assetsDir() + "/templates"), 0); }
  /// Frames of dt scaled seconds (physics steps follow the scaled time).
  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

  eng::Scene scene;
  eng::Engine engine{scene};
};
