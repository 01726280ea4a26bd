#include "platform/core/Engine.h"

#include <algorithm>
#include <vector>

#include "platform/core/Idle.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace eng {

namespace {

/// Runs f on each of the scene's services. A service made while they run (a component switched on
/// by a contact report asks for one) joins from the next phase: the walk keeps its own copy of the
/// list, which making a service reorders and may move.
template <class F>
void forEachEngineService(Scene& scene, F&& f) {
  const std::vector<SceneService*> list = scene.services();
  for (SceneService* s : list) f(*s);
}

}  // namespace

void Engine::physicsStep() {
  Time::beginStep();
  scene_.runStarts();
  scene_.runHook(Scene::HookStep);
  forEachEngineService(scene_, [](SceneService& s) { s.physicsStep(Time::fixedDeltaTime); });
  Scheduler::instance().resumePhysicsStep();
  scene_.flushDestroy();
  Time::endStep();
}

void Engine::framePhase() {
  scene_.runStarts();
  scene_.runHook(Scene::HookFrame);
  Scheduler::instance().resumeFrame();
  Scheduler::instance().runInvokes();
  scene_.runHook(Scene::HookLateFrame);
  forEachEngineService(scene_, [](SceneService& s) { s.afterFrame(); });
  scene_.flushDestroy();
  forEachEngineService(scene_, [](SceneService& s) { s.render(); });
  Scheduler::instance().resumeEndOfFrame();
  scene_.flushDestroy();
  scene_.applyPendingLoad();
  Idle::settle(scene_);
}

void Engine::frame(float realDt) {
  realDt = std::clamp(realDt, 0.f, 0.1f);
  Time::beginFrame(realDt);
  forEachEngineService(scene_, [](SceneService& s) { s.beginFrame(); });
  Idle::recheck();
  accumulator_ += double(realDt) * Time::timeScale();
  int n = 0;
  while (accumulator_ >= Time::fixedDeltaTime - 1e-7 && n < Time::maxStepsPerFrame) {
    physicsStep();
    accumulator_ -= Time::fixedDeltaTime;
    ++n;
  }
  if (n == Time::maxStepsPerFrame) accumulator_ = 0;  // a slow machine drops the backlog
  lastSteps_ = n;
  framePhase();
}

void Engine::steps(int n) {
  Time::beginFrame(0);
  forEachEngineService(scene_, [](SceneService& s) { s.beginFrame(); });
  Idle::recheck();
  for (int i = 0; i < n; ++i) physicsStep();
  Time::syncToFixed();
  lastSteps_ = n;
  framePhase();
}

}  // namespace eng
