#pragma once
/// The time panel: play, pause, slow motion and fast forward buttons for the world's SlowMotion,
/// and a label showing what the world is doing.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SlowMotion;

class TimePanel : public eng::Component {
  COMPONENT(TimePanel, eng::Component)
 public:
  /// The world's speed control; found in the scene when unset.
  eng::Ref<SlowMotion> slowMotion;
  /// The label that shows the state.
  eng::Ref<eng::GameObject> stateLabel;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onFrame();

  void Play();
  void Pause();
  void Slow();
  void Fast();
  /// Pauses a running world and resumes a paused one.
  void TogglePause();
  /// "Paused", "Slow motion", "Fast forward" or "Playing" by the target speed, with "..." while
  /// the speed is still easing toward it.
  std::string stateText() const;

 private:
  SlowMotion* motion();
};
