// Console commands of the spawn menu and the scenes: spawnitem (a catalogue button's item placed
// through its Spawner, as a drag out of the menu would), scene and map.
#include <cstdlib>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "spawn/ChangeScene.h"
#include "spawn/MainMenu.h"
#include "spawn/MapLoader.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/Spawner.h"
#include "world/GlobalSetting.h"

namespace spawn {
namespace {

using eng::Console;

/// The Spawner of the menu button of that name, or null.
Spawner* menuSpawner(const std::string& name) {
  auto* menu = GlobalSetting::spawnMenu.get();
  if (!menu) return nullptr;
  for (auto& ref : menu->buttonsGO) {
    eng::GameObject* b = ref.get();
    if (!b || b->name != name) continue;
    if (auto* s = b->getComponentInChildren<Spawner>(true)) return s;
  }
  return nullptr;
}

const SpawnButton* catalogueButton(const std::string& name) {
  for (auto& tab : *SpawnButtonsList::localSpawnButtonList)
    for (auto& cat : tab.category)
      for (auto& b : cat.buttons)
        if (b.name == name) return &b;
  return nullptr;
}

std::string spawnItem(const Console::Args& a) {
  float x, y;
  if (a.size() < 3 || !Console::toFloat(a[1], x) || !Console::toFloat(a[2], y)) {
    Console::fail("spawnitem NAME X Y");
    return {};
  }
  eng::Scene* scene = eng::Scene::active();
  if (!scene) {
    Console::fail("spawnitem: no scene");
    return {};
  }
  if (Spawner* s = menuSpawner(a[0])) {
    s->SpawnAt({x, y});
    return {};
  }
  // No menu in this scene: a Spawner of its own, for the catalogue's button of that name.
  const SpawnButton* b = catalogueButton(a[0]);
  if (!b) {
    Console::fail("spawnitem: no catalogue button " + a[0]);
    return {};
  }
  eng::GameObject* tmp = scene->create("ConsoleSpawner");
  auto* s = tmp->addComponent<Spawner>();
  s->GO = b->Object;
  s->path = b->path;
  s->SpawnAt({x, y});
  scene->destroy(tmp);
  return {};
}

std::string sceneCmd(const Console::Args& a) {
  if (!eng::Scene::hasScene("MainMenu")) registerSpawnScenes();
  eng::Scene* scene = eng::Scene::active();
  if (a.empty() || !scene) {
    Console::fail("scene NAME");
    return {};
  }
  if (!eng::Scene::hasScene(a[0])) {
    Console::fail("scene: no scene named " + a[0]);
    return {};
  }
  scene->loadScene(a[0]);
  return "loading " + a[0];
}

std::string mapCmd(const Console::Args& a) {
  eng::Scene* scene = eng::Scene::active();
  if (a.empty() || !scene) {
    Console::fail("map NAME");
    return {};
  }
  if (MapLoader* loader = scene->findObjectOfType<MapLoader>()) {
    if (!loader->LoadMap(a[0])) Console::fail("map: no map named " + a[0]);
    return {};
  }
  // Outside the sandbox: choose the map and go there, as the main menu does.
  bool known = false;
  for (auto& k : MapLoader::mapKeys()) known |= k == a[0];
  if (!known) {
    Console::fail("map: no map named " + a[0]);
    return {};
  }
  if (!eng::Scene::hasScene(gameSceneName)) registerSpawnScenes();
  ScenesTransitionVariables::mapName = a[0];
  scene->loadScene(gameSceneName);
  return "loading " + gameSceneName + " with " + a[0];
}

}  // namespace

void registerSpawnCommands() {
  Console::add("spawnitem", "NAME X Y: places a catalogue button's item at a world point, as the spawn menu does",
               spawnItem);
  Console::add("scene", "NAME: loads a scene (MainMenu, Sandbox...)", sceneCmd);
  Console::add("map", "NAME: the sandbox's map (Blade Default Flatgrass Mountain Stairs Tiny Water)", mapCmd);
}

namespace {
[[maybe_unused]] const bool registered = (registerSpawnCommands(), true);
}

}  // namespace spawn
