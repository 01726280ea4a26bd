#pragma once
/// Scene changes: the map chosen in the main menu travels to the sandbox in a process-wide
/// variable, and a change plays the transition animation before the next scene loads.
#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"

/// Process-wide values that cross scene loads.
struct ScenesTransitionVariables {
  /// Key of the map the sandbox loads; empty at process start (the sandbox started directly).
  static inline std::string mapName;
};

/// On the main menu's map buttons.
class ChangeGameScene : public eng::Component {
  COMPONENT(ChangeGameScene, eng::Component)
 public:
  static void describe(eng::TypeInfo& t) { t.message("ChangeSceneType", &ChangeGameScene::ChangeSceneType); }
  /// Chooses the map the sandbox loads.
  void ChangeSceneType(std::string name);
};

class ChangeScene : public eng::Component {
  COMPONENT(ChangeScene, eng::Component)
 public:
  std::string sceneName;
  /// Plays the transition on the trigger "Start".
  eng::Ref<eng::Animator> transition;
  /// Seconds of real time between the start of the transition and the load.
  float transitionTime = 0.5f;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("Change", &ChangeScene::Change); }
  /// Starts the change.
  void Change();

 private:
  eng::Routine changing();
};
