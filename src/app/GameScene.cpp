// The sandbox scene: the world settings, the main camera with its tools, the interface and the map.
#include "app/GameScene.h"

#include "ads/AdsManager.h"
#include "input/InputRig.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"
#include "world/SlowMotion.h"

namespace app {

eng::GameObject* spawnSingleton(eng::Scene& scene, const std::string& templateName) {
  eng::GameObject* t = eng::Templates::find(templateName);
  if (!t) {
    eng::Log::error("Scene set-up: no template " + templateName);
    return nullptr;
  }
  eng::GameObject* o = scene.instantiate(*t);
  o->name = templateName;
  return o;
}

eng::GameObject* buildMainCamera(eng::Scene& scene) {
  eng::GameObject* cam = scene.create("Main Camera");
  cam->setActive(false);  // its components are set up before any of them runs
  cam->tag = "MainCamera";
  cam->transform().setLocalPosition({0, 2, -10});
  auto* camera = cam->addComponent<eng::Camera>();
  camera->orthographicSize = 5;
  cam->addComponent<AdsManager>();
  if (eng::GameObject* bank = eng::Templates::find("SoundBank"))
    for (auto& c : bank->components()) cam->addComponent(c->cloneComponent());
  cam->setActive(true);
  return cam;
}

void buildSandbox(eng::Scene& scene) {
  eng::GameObject* cam = buildMainCamera(scene);
  spawnSingleton(scene, "WorldSettings");  // takes the main camera when it is created
  buildInputRig(scene, *cam);
  if (eng::Templates::find("Map_Flatgrass")) eng::Templates::spawn(scene, "Map_Flatgrass", {0, 0});
}

void registerGameScene() { eng::Scene::registerScene("Sandbox", buildSandbox); }

}  // namespace app
