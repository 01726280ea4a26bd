// The sandbox scene: the world settings, the main camera with its tools, the interface and the map.
// This is the one builder of the sandbox: the game, the main menu's map buttons and the scenario
// scripts all reach it by the scene name "Sandbox".
#include "app/GameScene.h"

#include "ads/AdsManager.h"
#include "constraints/ConstraintRig.h"
#include "files/FilesBrowserUi.h"
#include "input/InputRig.h"
#include "mods/ModRig.h"
#include "saves/SettingsData.h"
#include "saves/SettingsWindow.h"
#include "saves/WorldAutosave.h"
#include "world/UndoBehaviour.h"
#include "spawn/SpawnRig.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "world/AutoMass.h"
#include "world/GlobalSetting.h"
#include "world/CameraSoundEffect.h"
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
  camera->orthographicSize = 3.6f;  // the pixel art at 1:1 on a 720-pixel-high screen
  cam->addComponent<AdsManager>();
  cam->addComponent<CameraSoundEffect>();  // effect sounds are muffled as the camera zooms out
  if (eng::GameObject* bank = eng::Templates::find("SoundBank"))
    for (auto& c : bank->components()) cam->addComponent(c->cloneComponent());
  cam->setActive(true);
  return cam;
}

void buildSandbox(eng::Scene& scene) {
  eng::GameObject* cam = buildMainCamera(scene);
  spawnSingleton(scene, "WorldSettings");  // takes the main camera when it is created
  GlobalSetting::mainCamera = cam->getComponent<eng::Camera>();
  if (!GlobalSetting::undoBehaviour) {
    eng::GameObject* u = scene.create("UndoBehaviour");
    GlobalSetting::undoBehaviour = u->addComponent<UndoBehaviour>();
  }
  buildInputRig(scene, *cam);
  buildConstraintRig(scene, *cam);  // after the touch controller, which it joins
  saves::buildSettingsWindow(scene, *cam->children()[0], SettingsData::current());
  buildSpawnRig(scene, *cam->children()[0]);  // the menu, tab bar, hints and the map loader
  files::buildFilesButton(scene, *cam->children()[0], files::buildFilesBrowser(scene), {1, 1}, {-404, -12});
  scene.create("WorldAutosave")->addComponent<WorldAutosave>();  // after the map: a continued world stands on it
  mods::buildModLoader(scene, *cam, *cam->children()[0]);
}

void registerGameScene() {
  eng::Scene::registerScene("Sandbox", buildSandbox);
  // The name older scenario scripts use for the same scene.
  eng::Scene::registerScene("SpawnSandbox", buildSandbox);
}

}  // namespace app
