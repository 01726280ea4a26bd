#pragma once
/// The main menu's rolling showcase: every 5 s a cover slides over the view, the shown scene is
/// cleared away and another small pre-built scene is placed at the camera; each scene is shown
/// once, in random order, before any repeats.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "ui/UISmoothSlide.h"

class ChangeMenuSkins : public eng::Component {
  COMPONENT(ChangeMenuSkins, eng::Component)
 public:
  std::vector<eng::Ref<eng::GameObject>> scenes;
  eng::Ref<UISmoothSlide> image;
  eng::Ref<eng::Camera> cam;
  std::vector<int> playedScenes;
  eng::Ref<eng::GameObject> current;
  /// Seconds of scaled time between two swaps.
  float interval = 5;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  /// One swap: cover, clear, place the next scene, uncover.
  eng::Routine Swap();
  /// The next scene index of the cycle (and records it).
  int pickNext();
};
