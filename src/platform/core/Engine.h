#pragma once
/// The game loop: one frame runs as many fixed physics steps as scaled time allows, then the
/// frame hooks, routines, timers and services. The same loop runs with a window and headless.
#include "platform/core/Scene.h"

namespace eng {

class Engine {
 public:
  explicit Engine(Scene& scene) : scene_(scene) {}
  /// Runs one frame of realDt seconds of real time (capped at 0.1 s).
  void frame(float realDt);
  /// Runs exactly n physics steps and one frame of no time after them (tests, the console).
  void steps(int n);
  Scene& scene() { return scene_; }
  /// Steps run in the last frame.
  int lastSteps() const { return lastSteps_; }

 private:
  void physicsStep();
  void framePhase();
  Scene& scene_;
  double accumulator_ = 0;
  int lastSteps_ = 0;
};

}  // namespace eng
