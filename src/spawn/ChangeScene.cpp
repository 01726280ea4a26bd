/*
 * Stores the chosen map in a static that outlives the scene, and loads the next scene after a wait
 * in real time, which a paused or slowed game does not stretch.
 */
#include "spawn/ChangeScene.h"

#include "platform/core/Scene.h"

REGISTER_COMPONENT(ChangeGameScene)
REGISTER_COMPONENT(ChangeScene)

void ChangeGameScene::ChangeSceneType(std::string name) { ScenesTransitionVariables::mapName = std::move(name); }

void ChangeScene::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("sceneName", sceneName);
  v("transition", transition);
  v("transitionTime", transitionTime);
}

void ChangeScene::Change() { startRoutine(changing()); }

eng::Routine ChangeScene::changing() {
  if (eng::Animator* a = transition.get()) a->setTrigger("Start");
  co_await eng::waitRealSeconds(transitionTime);
  scene().loadScene(sceneName);
}
