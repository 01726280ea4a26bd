/*
 * Builds the main menu scene in code: camera and backdrop map, map column, side buttons, settings,
 * files and mod windows, and the rotating showcase. Map buttons carry two persistent calls, one
 * that selects the map and one that starts the shared LevelLoader, whose ChangeScene and Animator
 * handle the move to the game scene. Showcases, thumbnails and transition controllers are kept by
 * name or key and reused when the menu is built again. registerSpawnScenes ties the builder to its
 * scene name.
 */
#include "spawn/MainMenu.h"

#include "saves/SettingsData.h"
#include "mods/ModRig.h"
#include "saves/SettingsWindow.h"
#include "saves/WorldAutosave.h"
#include "spawn/Exit.h"

#include "files/FilesBrowserUi.h"

#include <map>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "spawn/ChangeMenuSkins.h"
#include "spawn/ChangeScene.h"
#include "spawn/IconCache.h"
#include "spawn/MapInfo.h"
#include "spawn/MapLoader.h"
#include "spawn/SpawnUi.h"
#include "spawn/Tutorial.h"
#include "world/GlobalSetting.h"

using eng::GameObject;
using eng::Vec2;
using namespace spawn::ui;

namespace spawn {

void registerSpawnCommands();

namespace {

// Controllers are shared per duration in whole milliseconds: 0.5 s gives key 500, and durations
// that truncate to the same key get the same controller.
eng::AnimatorControllerPtr transitionController(float seconds) {
  static std::map<int, eng::AnimatorControllerPtr> made;
  int key = int(seconds * 1000);
  if (auto it = made.find(key); it != made.end()) return it->second;
  std::string name = "SceneTransition_" + std::to_string(key);
  // Reveal plays first, shrinking the cover from full width to nothing, then hands over to Idle.
  // The Start trigger leads to Cover from any state.
  eng::Json j = eng::Json::parse(R"({
    "parameters": {"Start": "trigger"},
    "clips": {
      "Reveal": {"length": 0.35, "curves": [{"path": "Cover", "property": "scale.x", "keys": [[0, 1], [0.35, 0]]}]},
      "Cover": {"curves": [{"path": "Cover", "property": "scale.x", "keys": [[0, 0], [1, 1]]}]}
    },
    "defaultState": "Reveal",
    "states": [{"name": "Reveal"}, {"name": "Idle", "clip": null}, {"name": "Cover"}],
    "transitions": [{"from": "Reveal", "to": "Idle", "exitTime": 1, "duration": 0},
                    {"from": "*", "to": "Cover", "conditions": [{"param": "Start"}], "duration": 0}]
  })");
  // Moves the last key of the Cover clip from 1 to the requested time, so the cover reaches full
  // width after that many seconds.
  j["clips"]["Cover"]["curves"][0]["keys"][1][0] = seconds;
  auto load = eng::parseAnimatorController(name, j);
  // A failed parse is not cached, so the next call tries again, and the caller's Animator is left
  // with a null controller.
  if (!load.controller) return nullptr;
  made[key] = load.controller;
  return load.controller;
}

// Layouts are written in 1280 x 720 units and scaled to the screen. A higher order draws on top.
GameObject& screenCanvas(eng::Scene& s, const std::string& name, int order) {
  GameObject* c = s.create(name);
  auto* canvas = c->addComponent<eng::Canvas>();
  canvas->sortingOrder = order;
  auto* scaler = c->addComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  return *c;
}

// Places an item template as a part of a showcase (nothing runs until the showcase is cloned).
void put(eng::Scene& s, GameObject& show, const char* item, Vec2 at, float deg = 0) {
  // An item without a template is left out, and the rest of the showcase is still built.
  if (GameObject* t = eng::Templates::find(item)) s.instantiate(*t, eng::Vec3(at, 0), deg, &show);
}

std::string mapThumbnail(const std::string& key) {
  std::string name = "mapicon/" + key;
  // The sprite registry serves as the cache, so each map is drawn once. An empty result means that
  // there is no map template, and the menu then adds no picture.
  if (eng::Sprites::has(name)) return name;
  GameObject* t = eng::Templates::find("Map_" + key);
  if (!t) return {};
  // The part of the map the camera starts on, not the whole (very wide) map.
  eng::Rect view{-8, -3, 16, 10};
  if (auto* info = t->getComponent<MapInfo>()) {
    // The factor 1.5 matches the 96 x 64 picture, so nothing is distorted. A cameraSize of 3.6
    // gives half sizes 5.4 and 3.6, a view of 10.8 x 7.2 around the camera start.
    float h = info->cameraSize, w = h * 1.5f;
    view = {info->cameraStart.x - w, info->cameraStart.y - h, 2 * w, 2 * h};
  }
  auto tex = IconCache::renderRegion(*t, view, 96, 64);
  tex->name = name;
  eng::Sprites::add(name, eng::Sprite::create(tex, {}, {0.5f, 0.5f}, 100, name));
  return name;
}

}  // namespace

GameObject& buildTransition(eng::Scene& scene, GameObject& canvas, float seconds) {
  GameObject& loader = makeRect(scene, canvas, "LevelLoader", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1280, 720});
  stretch(loader);
  GameObject& cover = makeRect(scene, loader, "Cover", {0, 0.5f}, {0, 0.5f}, {0, 0}, {1280, 720});
  auto& crt = stretch(cover);
  // With the pivot on the left edge, animating scale.x wipes the cover in from the left and back
  // towards it.
  crt.pivot = {0, 0.5f};
  crt.setAnchoredPosition({0, 0});
  cover.transform().setLocalScale({0, 1, 1});
  auto& img = panel(cover, {0.05f, 0.05f, 0.07f, 1}, 0);
  // The cover spans the screen above the buttons, so it must not take their clicks.
  img.raycastTarget = false;
  // The object stays inactive while the Animator is added, so it becomes active only with its
  // controller and time mode set.
  loader.setActive(false);
  auto* anim = loader.addComponent<eng::Animator>();
  anim->controller = transitionController(seconds);
  // Unscaled time keeps the wipe running even when game time is slowed or stopped.
  anim->updateMode = eng::AnimatorUpdateMode::UnscaledTime;
  loader.setActive(true);
  return loader;
}

std::vector<GameObject*> showcaseTemplates(eng::Scene& s) {
  struct Show {
    const char* name;
    void (*fill)(eng::Scene&, GameObject&);
  };
  static const Show shows[] = {
      {"Showcase_Tower",
       [](eng::Scene& sc, GameObject& g) {
         // Stacks rows of 4, 3, 2 and 1 crates. Each row shifts by 0.51, half the 1.02 spacing, so
         // a crate rests across two below: row 1 starts at x = 1.51, y = -0.65.
         for (int row = 0; row < 4; ++row)
           for (int i = 0; i < 4 - row; ++i) put(sc, g, "Crate", {1.0f + 1.02f * i + 0.51f * row, -1.7f + 1.05f * row});
         put(sc, g, "Barrel", {5.6f, -1.4f});
         put(sc, g, "Ball", {3.1f, 3.0f});
       }},
      {"Showcase_Human",
       [](eng::Scene& sc, GameObject& g) {
         put(sc, g, "Human", {2.2f, -1.1f});
         put(sc, g, "Human2", {4.4f, -1.1f});
         put(sc, g, "MetalBox", {0.9f, -1.6f});
         put(sc, g, "Watermelon", {0.9f, 0.2f});
         put(sc, g, "Tyre", {5.9f, -1.5f});
       }},
      {"Showcase_Kitchen",
       [](eng::Scene& sc, GameObject& g) {
         put(sc, g, "Plank", {2.9f, -1.2f});
         put(sc, g, "ConcreteBlock", {1.4f, -1.7f});
         put(sc, g, "ConcreteBlock", {4.4f, -1.7f});
         put(sc, g, "Bottle", {2.0f, -0.6f});
         put(sc, g, "Mug", {2.8f, -0.8f});
         put(sc, g, "Plate", {3.5f, -0.8f});
         put(sc, g, "Apple", {4.2f, -0.7f});
         put(sc, g, "GlassPane", {6.0f, -1.2f});
         put(sc, g, "Book", {3.0f, 1.5f}, 20);
       }},
  };
  std::vector<GameObject*> out;
  for (const Show& sh : shows) {
    // A showcase that is already registered is reused as it is, so fill runs only for a missing
    // one. The result keeps the order of the table.
    GameObject* t = eng::Templates::find(sh.name);
    if (!t) {
      t = templateRoot(s, sh.name);
      sh.fill(s, *t);
      eng::Templates::adopt(*t, sh.name);
    }
    out.push_back(t);
  }
  return out;
}

}  // namespace spawn

void buildMainMenu(eng::Scene& scene) {
  // The showcase props read the world's shared state, so the menu has world settings too.
  if (GameObject* ws = eng::Templates::find("WorldSettings")) scene.instantiate(*ws)->name = "WorldSettings";

  GameObject* camObj = scene.create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->addComponent<eng::Camera>();
  cam->orthographicSize = 3.6f;
  cam->clearMode = eng::CameraClear::Color;
  cam->backgroundColor = {0.27f, 0.51f, 0.82f, 1};
  camObj->transform().setPosition(eng::Vec3{3, 2.2f, -10});
  // The camera values above are the fallback. They stay in force when the map template or its
  // MapInfo is missing.
  if (GameObject* map = eng::Templates::find("Map_Flatgrass")) {
    GameObject* m = scene.instantiate(*map, eng::Vec3{0, 0, 0}, 0);
    if (auto* info = m->getComponent<MapInfo>()) {
      camObj->transform().setPosition(info->cameraStart);
      cam->orthographicSize = info->cameraSize;
      cam->backgroundColor = info->skyColor;
    }
  }

  GameObject& canvas = spawn::screenCanvas(scene, "MenuCanvas", 0);

  // The cover of the showcase swap: rests above the screen, drops over the view, rises again.
  GameObject& cover = makeRect(scene, canvas, "ShowcaseCover", {0.5f, 1}, {0.5f, 0}, {0, 0}, {1280, 720});
  // Anchored along the top edge with its pivot at the bottom, the cover sits just outside the
  // view, as wide as the canvas and 720 high.
  auto& covRt = eng::rectOf(cover);
  covRt.anchorMin = {0, 1};
  covRt.anchorMax = {1, 1};
  covRt.setSizeDelta({0, 720});
  covRt.setAnchoredPosition({0, 0});
  panel(cover, {0.07f, 0.08f, 0.11f, 1}, 0).raycastTarget = false;
  GameObject& coverLogo = makeRect(scene, cover, "Logo", {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {384, 96});
  auto* cl = coverLogo.addComponent<eng::UiImage>();
  cl->sprite = "logo";
  cl->color = {1, 1, 1, 0.35f};
  cl->raycastTarget = false;
  auto* coverSlide = cover.addComponent<UISmoothSlide>();
  // Moving down by 720, the cover's own height, brings it from above the screen to over the view.
  coverSlide->targetPos = {0, -720};
  coverSlide->customLerpSpeed = true;
  coverSlide->lerpTime = 0.35f;

  // The column of maps on the left.
  GameObject& col = makeRect(scene, canvas, "MapPanel", {0, 0.5f}, {0, 0.5f}, {36, 0}, {420, 672});
  panel(col, kPanel, 18);
  GameObject& logo = makeRect(scene, col, "Logo", {0.5f, 1}, {0.5f, 1}, {0, -18}, {352, 88});
  auto* li = logo.addComponent<eng::UiImage>();
  li->sprite = "logo";
  li->preserveAspect = true;
  li->raycastTarget = false;
  label(makeRect(scene, col, "Subtitle", {0.5f, 1}, {0.5f, 1}, {0, -110}, {380, 30}), "Choose a map to play in", 20,
        kTextDim);

  // Order 100 puts the transition above the menu canvas at 0, so the wipe hides the buttons as
  // well.
  GameObject& loader = spawn::buildTransition(scene, spawn::screenCanvas(scene, "TransitionCanvas", 100), 0.45f);
  auto* change = loader.addComponent<ChangeScene>();
  change->sceneName = spawn::gameSceneName;
  change->transition = loader.getComponent<eng::Animator>();
  // Must match the duration passed to buildTransition, because the wipe and the scene change are
  // timed separately.
  change->transitionTime = 0.45f;

  const auto& keys = MapLoader::mapKeys();
  for (size_t i = 0; i < keys.size(); ++i) {
    const std::string& key = keys[i];
    // Rows are 62 apart and 54 high, leaving gaps of 8. The row at i = 6 ends 576 below the
    // panel's top and the Exit button starts at 600, so one more row would overlap it.
    auto& b = textButton(scene, col, "Map" + key, key, {0.5f, 1}, {0.5f, 1}, {0, -150 - float(i) * 62}, {372, 54}, kTile,
                         24);
    GameObject& bo = b.gameObject();
    if (GameObject* lab = bo.transform().find("Label") ? &bo.transform().find("Label")->gameObject() : nullptr) {
      auto& lr = eng::rectOf(*lab);
      // Narrows the label and shifts it right to clear the thumbnail, which covers x from 6 to 70.
      lr.setSizeDelta({-86, -4});
      lr.setAnchoredPosition({34, 0});
      lab->getComponent<eng::Text>()->alignment = eng::TextAnchor::MiddleLeft;
    }
    GameObject& thumbBack = makeRect(scene, bo, "Thumb", {0, 0.5f}, {0, 0.5f}, {6, 0}, {64, 44});
    // The map's own sky colour replaces this default when MapInfo is found. It shows as thin
    // strips around the picture, which at 96 x 64 fills about 64 x 42.7 of the 64 x 44 frame.
    eng::Color sky{0.27f, 0.51f, 0.82f, 1};
    if (GameObject* t = eng::Templates::find("Map_" + key))
      if (auto* info = t->getComponent<MapInfo>()) sky = info->skyColor;
    panel(thumbBack, sky, 8).raycastTarget = false;
    if (std::string thumb = spawn::mapThumbnail(key); !thumb.empty()) {
      GameObject& th = makeRect(scene, thumbBack, "Picture", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {64, 44});
      auto* img = th.addComponent<eng::UiImage>();
      img->sprite = thumb;
      img->preserveAspect = true;
      img->raycastTarget = false;
    }
    bo.addComponent<ChangeGameScene>();
    // The map choice is listed ahead of the loader's Change, since the scene change depends on the
    // map being selected.
    b.onClick.persistent.push_back(eng::PersistentCall{&bo, "ChangeSceneType", eng::MsgArg(key)});
    b.onClick.persistent.push_back(eng::PersistentCall{&loader, "Change", {}});
  }
  // The world left last time, offered back.
  if (std::optional<std::string> map = WorldAutosave::continuable()) {
    auto& c = textButton(scene, canvas, "ContinueButton", "Continue", {0, 1}, {0, 1}, {480, -24}, {320, 72}, kAccent, 28);
    GameObject& co = c.gameObject();
    // A saved world can come without a map name, so an empty string gets a general caption.
    label(makeRect(scene, co, "Where", {0.5f, 0}, {0.5f, 1}, {0, -4}, {320, 28}),
          map->empty() ? std::string("the world you left") : "the world you left on " + *map, 18, kText);
    co.addComponent<ContinueWorld>()->map = *map;
    c.onClick.persistent.push_back(eng::PersistentCall{&co, "Continue", {}});
    // Shares the map buttons' loader, so continuing uses the same wipe and target scene.
    c.onClick.persistent.push_back(eng::PersistentCall{&loader, "Change", {}});
  }
  // The mod builder, a scene of its own: at the bottom-right corner, clear of the maps.
  auto& builder = textButton(scene, canvas, "ModBuilderButton", "Build an item", {1, 0}, {1, 0}, {-24, 24}, {240, 54},
                             kAccentDim, 24);
  // This button has its own ChangeScene with no transition assigned, so the loader's wipe and its
  // target scene are not involved.
  builder.gameObject().addComponent<ChangeScene>()->sceneName = "ModBuilder";
  builder.onClick.persistent.push_back(eng::PersistentCall{&builder.gameObject(), "Change", {}});
  auto& exit = textButton(scene, col, "ExitButton", "Exit", {0.5f, 0}, {0.5f, 0}, {0, 18}, {372, 54}, kDanger, 24);
  exit.gameObject().addComponent<Exit>();
  exit.onClick.persistent.push_back(eng::PersistentCall{&exit.gameObject(), "GameExit", {}});
  saves::buildSettingsWindow(scene, canvas, SettingsData::current(), {1, 1}, {-24, -24});
  files::buildFilesButton(scene, canvas, files::buildFilesBrowser(scene), {1, 1}, {-156, -24});
  // Mods load here already, so that the game scene's menu shows them; the mod list opens here.
  mods::buildModLoader(scene, *camObj, canvas);
  mods::buildModList(scene, canvas, {-24, 24});

  // The showcase, swapped every 5 s behind the buttons.
  GameObject* show = scene.create("Showcase");
  // Kept inactive until the scene list, cover and camera are assigned, so ChangeMenuSkins does not
  // become active half set up.
  show->setActive(false);
  auto* skins = show->addComponent<ChangeMenuSkins>();
  for (GameObject* t : spawn::showcaseTemplates(scene)) skins->scenes.emplace_back(t);
  skins->image = coverSlide;
  skins->cam = cam;
  show->setActive(true);
}

// Only the builder function is registered here. The menu's objects are created when buildMainMenu
// runs.
void registerSpawnScenes() {
  eng::Scene::registerScene("MainMenu", buildMainMenu);
  spawn::registerSpawnCommands();
}
