#include <string>

#include "app/App.h"
#include "platform/assets/Templates.h"
#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "spawn/MapInfo.h"
#include "world/GlobalSetting.h"

namespace app {
namespace {

/// Template of a map key ("Water" -> "Map_Water"); a full template name is taken as it is.
std::string mapTemplateName(const std::string& key) {
  if (key.rfind("Map_", 0) == 0) return key;
  return "Map_" + key;
}

eng::Camera* ensureCamera(eng::Scene& scene) {
  if (eng::Camera* c = eng::Camera::main()) return c;
  eng::GameObject* camObj = scene.create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().setLocalPosition({0, 0, -10});
  return camObj->addComponent<eng::Camera>();
}

/// Replaces the scenery of the scene with the map of that key and puts the camera at its start.
bool loadMap(eng::Scene& scene, const std::string& key) {
  std::string name = mapTemplateName(key);
  if (!eng::Templates::find(name)) return false;
  for (MapInfo* old : scene.findObjectsOfType<MapInfo>()) scene.destroy(&old->gameObject());
  eng::GameObject* map = eng::Templates::spawn(scene, name, {0, 0});
  if (!map) return false;
  eng::Camera* cam = ensureCamera(scene);
  if (MapInfo* info = map->getComponent<MapInfo>()) {
    cam->transform().setPosition(info->cameraStart);
    cam->orthographicSize = info->cameraSize;
    cam->clearMode = eng::CameraClear::Color;
    cam->backgroundColor = info->skyColor;
    GlobalSetting::waterLevel = info->waterLevel;
  }
  eng::Log::info("Map loaded: " + key);
  return true;
}

/// "map NAME" in the Debug scene. The sandbox has its own "map" (through its map loader); this
/// one takes over only once the Debug scene is built, so normal runs keep the sandbox's.
void registerDebugMapCommand() {
  eng::Console::add("map", "NAME: replaces the Debug scene's scenery with a map (Blade Default Flatgrass Mountain Stairs "
                    "Tiny Water)",
                    [](const eng::Console::Args& a) {
                      eng::Scene* scene = eng::Scene::active();
                      if (a.empty() || !scene) {
                        eng::Console::fail("map NAME");
                        return std::string();
                      }
                      if (!loadMap(*scene, a[0])) eng::Console::fail("map: no map named " + a[0]);
                      return std::string();
                    });
}

}  // namespace

void registerScenes() {
  eng::Scene::registerScene("Empty", [](eng::Scene&) {});
  // A bare world to look at content: a camera and one map, switched with "map NAME".
  eng::Scene::registerScene("Debug", [](eng::Scene& scene) {
    registerDebugMapCommand();
    ensureCamera(scene);
    if (!loadMap(scene, "Flatgrass")) eng::Log::error("Debug scene: no map Flatgrass");
  });
}

}  // namespace app
