/*
 * Gives a test an engine it can step by hand and a disk area it can fill without touching another
 * test's files. SetUp resets the process-wide stores, fills in materials, points the data folder
 * at a new temporary directory and asks the scene for its services; TearDown undoes this. Tests
 * then build records with the picture and collider helpers, write them as mod files, and call
 * frames() to let the scene act on them. Templates are not loaded by SetUp, so a test that needs
 * them calls loadTemplates() after it.
 */
#pragma once
// A fresh scene for mods: a data folder of its own, the game's physics materials and templates,
// the world's material list, and helpers that make pictures, parts and mod files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mods/ModPacker.h"
#include "mods/ModRecords.h"
#include "mods/ModedObjectData.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderService.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "spawn/SpawnButtonsList.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

// The members are public and the picture and collider helpers static, so that plain tests without
// a fixture can call them too, as in ModTest::png(3, 2).
class ModTest : public ::testing::Test {
 public:
  void SetUp() override {
    // These stores belong to the process, not to the scene, and would carry over from the
    // preceding test. They are reset before anything below fills them.
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    // A fixed seed makes random choices repeat from run to run.
    eng::Random::seed(7);
    eng::Screen::setSize(1280, 720);
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    auto j = eng::parseJson(ss.str());
    // A missing file leaves the text empty, so it is caught here together with a malformed one.
    ASSERT_TRUE(j) << "physics materials";
    eng::PhysicsMaterials::load(*j);
    // The order counts for colliders written by number: counted from zero, entry 11 is DE_Wood,
    // the default material of collider() below.
    materials = {"1A_Cloth", "2J_Ceramic", "3H_Flesh", "4K_Fruit", "5F_Glass", "6G_Armor", "7A_Kevlar", "8G_Metal",
                 "9L_Paper", "AA_Rubber", "CE_WeaponWood", "DE_Wood", "FI_Concrete", "Flesh", "Cloth", "Ground", "5F_Ice"};
    GlobalSetting::physicMaterials = materials;
    static std::atomic<int> serial{0};
    // The process id keeps test programs running side by side apart, and the serial keeps tests
    // within one program apart. A folder left by an earlier process with the same id is removed
    // before use.
    data = std::filesystem::temp_directory_path() /
           ("mods-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Mods");
    eng::DataFolder::setRoot(data);
    scene.service<eng::PhysicsWorld>();
    scene.service<eng::AudioService>();
    scene.service<eng::RenderService>();
    scene.service<eng::GuiService>();
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    eng::Time::reset();
    std::error_code ec;
    // The error code overload is used so that a folder that cannot be removed does not throw out
    // of TearDown.
    std::filesystem::remove_all(data, ec);
  }

  /// The game's templates (humans, mod templates and what they name).
  void loadTemplates() { ASSERT_GT(eng::Templates::loadDir(scene, eng::assetsDir() + "/templates"), 0); }

  /// An inactive clone of a template under the templates' holder: nothing of it runs.
  eng::GameObject* templateClone(const std::string& name) {
    eng::GameObject* t = eng::Templates::find(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns a pointer. Callers get null and must check it.
    EXPECT_NE(t, nullptr) << name;
    if (!t) return nullptr;
    return scene.instantiate(*t, eng::Templates::holder(scene));
  }

  static std::shared_ptr<eng::Texture> picture(int w, int h, eng::Color32 c = {180, 120, 60, 255}) {
    return eng::Texture::create(w, h, c);
  }
  /// A picture whose opaque pixels are the '#' of rows given top row first.
  static std::shared_ptr<eng::Texture> mask(const std::vector<std::string>& rowsTopFirst) {
    // The width comes from the first row, so at least one row is needed and no row may be shorter
    // than the first.
    int h = int(rowsTopFirst.size()), w = int(rowsTopFirst[0].size());
    auto t = eng::Texture::create(w, h, {0, 0, 0, 0});
    // Texture rows count from the bottom and the strings from the top, hence the flip: with 5
    // rows, string 3 becomes y = 1.
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x)
        if (rowsTopFirst[size_t(r)][size_t(x)] == '#') t->setPixel32(x, h - 1 - r, {255, 255, 255, 255});
    return t;
  }
  static std::vector<std::uint8_t> png(int w, int h, eng::Color32 c = {90, 160, 220, 255}) {
    return picture(w, h, c)->encodePng();
  }
  // The text form that parts of the current layout store their pictures in; icons stay plain
  // bytes, as png() gives them.
  static std::string pngText(int w, int h, eng::Color32 c = {90, 160, 220, 255}) {
    return ModPacker::BytesToAscii(png(w, h, c));
  }

  /// A current-layout object mod with one part of a w x h picture and the given colliders.
  ModObjectN objectMod(std::vector<ColliderData> colliders = {}, int w = 8, int h = 8) {
    ModObjectN m;
    m.uniqueId = "Test1";
    m.type = "Misc";
    m.category = "Other";
    m.isActivated = true;
    m.icon = png(4, 4);
    m.iconWidth = m.iconHeight = 4;
    ModPart p;
    p.mainTexture = pngText(w, h);
    p.mainTextureWidth = w;
    p.mainTextureHeight = h;
    p.pixelsPerUnit = 100;
    p.canBurn = true;
    // Each collider is stored as JSON text of its own inside the part, not as a nested object.
    for (auto& c : colliders) p.collidersJson.push_back(mods::writeCollider(c));
    m.parts.push_back(std::move(p));
    return m;
  }
  // What size means depends on the index: for index 1, a circle, x is the radius and y is unused.
  static ColliderData collider(int index, eng::Vec2 size, eng::Vec2 pos = {}, int material = 11) {
    ColliderData c;
    c.colliderIndex = index;
    c.materialIndex = material;
    c.size = size;
    c.position = pos;
    return c;
  }
  /// Writes a file into the mods folder.
  void writeModFile(const std::string& name, const std::string& text) {
    ASSERT_TRUE(eng::writeFileAtomic(data / "Mods" / name, text).ok());
  }
  std::string readModFile(const std::string& name) {
    // Reads at most 1 GiB. A failed read gives an empty string, so a caller cannot tell a missing
    // file from an empty one.
    auto t = eng::readFile(data / "Mods" / name, 1u << 30);
    return t ? *t : std::string();
  }

  void frames(int n, float dt = 1.f / 60) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }

  std::vector<std::string> materials;
  std::filesystem::path data;
  eng::Scene scene;
  // Declared after the scene because it holds a reference to it: members are built in this order
  // and destroyed in reverse, so the scene outlives the engine.
  eng::Engine engine{scene};
};
