#include <string>

#include "app/App.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "spawn/MapLoader.h"

namespace app {
namespace {

eng::Camera* ensureCamera(eng::Scene& scene) {
  if (eng::Camera* c = eng::Camera::main()) return c;
  eng::GameObject* camObj = scene.create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform().setLocalPosition({0, 0, -10});
  return camObj->addComponent<eng::Camera>();
}

}  // namespace

void registerScenes() {
  eng::Scene::registerScene("Empty", [](eng::Scene&) {});
  // A bare world to look at content: a camera and the sandbox's map loader (Flatgrass unless a map
  // was chosen), switched with "map NAME".
  eng::Scene::registerScene("Debug", [](eng::Scene& scene) {
    ensureCamera(scene);
    eng::GameObject* loader = scene.create("MapLoader");
    loader->setActive(false);
    auto* maps = loader->addComponent<MapLoader>();
    maps->KeyValuePairs = MapLoader::pairsFromTemplates();
    maps->dropDownDebugMap = debugMap::Flatgrass;
    loader->setActive(true);
  });
}

}  // namespace app
