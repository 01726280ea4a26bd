#pragma once
// A fresh scene for the spawn menu: a data folder of its own, the shared catalogue and world
// state at their defaults, and builders for item templates, catalogues, menus and save files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "world/UndoBehaviour.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Png.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "spawn/ChangeScene.h"
#include "spawn/IconCache.h"
#include "spawn/FakeSaveSystem.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/SpawnRig.h"
#include "spawn/Spawner.h"
#include "world/GlobalSetting.h"

class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Screen::setSize(1280, 720);
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    eng::Templates::reset();
    IconCache::clear();
    ScenesTransitionVariables::mapName.clear();
    static std::atomic<int> serial{0};
    data = std::filesystem::temp_directory_path() /
           ("spawn-test-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::DataFolder::setRoot(data);
    scene.service<eng::GuiService>();
  }
  /// The world's save system, made on first use; its `load` decides what a save places.
  FakeSaveSystem& saves() {
    if (auto* f = dynamic_cast<FakeSaveSystem*>(GlobalSetting::saveSystem.get())) return *f;
    auto* f = scene.create("SaveSystem")->addComponent<FakeSaveSystem>();
    GlobalSetting::saveSystem = f;
    return *f;
  }
  void TearDown() override {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Input::reset();
    eng::Templates::reset();
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    ScenesTransitionVariables::mapName.clear();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }

  static std::shared_ptr<eng::Sprite> sprite(eng::Color32 c = {200, 40, 40, 255}, int w = 20, int h = 20) {
    auto tex = eng::Texture::create(w, h, c);
    return eng::Sprite::create(tex, {}, {0.5f, 0.5f}, 100, "");
  }

  /// An item template: a sprite renderer on the root (and optionally a child), under the
  /// templates' holder so that nothing of it runs.
  eng::GameObject* item(const std::string& name) {
    eng::GameObject* o = scene.create(name, eng::Templates::holder(scene));
    o->addComponent<eng::SpriteRenderer>()->sprite = sprite();
    eng::Templates::adopt(*o, name);
    return o;
  }

  /// The main camera with its screen canvas as first child and an ad pacer that is always due.
  eng::GameObject* camera() {
    eng::GameObject* cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().setPosition(eng::Vec3{0, 0, -10});
    cam->addComponent<eng::Camera>()->orthographicSize = 5;
    eng::GameObject* canvas = scene.create("Canvas", cam);
    canvas->addComponent<eng::Canvas>();
    cam->setActive(false);
    cam->addComponent<AdsManager>()->addTimer = 0;
    cam->setActive(true);
    GlobalSetting::mainCamera = cam->getComponent<eng::Camera>();
    return cam;
  }

  /// The catalogue holder with tabs.
  void catalogue(std::vector<SpawnButtonList> tabs) {
    eng::GameObject* h = scene.create(SpawnButtonsList::kHolderName);
    h->setActive(false);
    h->addComponent<SpawnButtonsList>()->spawnButtonListPublic = std::move(tabs);
    h->setActive(true);
  }

  /// A menu built from the presets under a canvas, started on the next frame.
  SpawnMenuSorting* menu() {
    spawn::MenuPresets& p = spawn::menuPresets(scene);
    eng::GameObject* canvas = scene.create("MenuCanvas");
    canvas->addComponent<eng::Canvas>();
    eng::GameObject* m = scene.create("SpawnMenu", canvas);
    eng::rectOf(*m).setSizeDelta({340, 500});
    m->setActive(false);
    auto* s = m->addComponent<SpawnMenuSorting>();
    s->categoryPreset = p.category;
    s->horizontalContainerPreset = p.row;
    s->verticalContainerPreset = p.page;
    s->buttonPreset = p.button;
    s->spawnEmpty = p.filler;
    m->setActive(true);
    frame();
    return s;
  }

  /// A tab of one category holding n item buttons named prefix + index.
  static SpawnButtonList tab(const std::string& name, const std::string& cat, std::vector<SpawnButton> buttons) {
    return SpawnButtonList{name, {Category{cat, std::move(buttons)}}};
  }

  /// A save file in the saves folder with a real 64 x 64 icon unless told otherwise.
  void writeSave(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(data / "Saves");
    ASSERT_TRUE(eng::writeFileAtomic(data / "Saves" / file, text).ok());
  }
  static std::string saveText(int iconW = 64, int iconH = 64, std::string iconSize = R"({"x":64.0,"y":64.0})") {
    eng::Image img(iconW, iconH, {10, 200, 30, 255});
    auto png = eng::encodePng(img);
    std::vector<uint8_t> bytes(png.value().begin(), png.value().end());
    eng::Json j;
    j["icon"] = eng::byteArrayJson(bytes);
    j["versionId"] = 1;
    j["iconSize"] = eng::Json::parse(iconSize);
    j["saveObjectContainers"] = eng::Json::array();
    return eng::dumpCompact(j);
  }

  void frame(float dt = 1.f / 60) { engine.frame(dt); }

  eng::Scene scene;
  eng::Engine engine{scene};
  std::filesystem::path data;
};
