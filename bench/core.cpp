// Cost of the game loop itself: a frame with many idle objects and some per-step components.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace {

class Stepper : public eng::Component {
  COMPONENT(Stepper, eng::Component)
 public:
  float acc = 0;
  void onStep() { acc += 0.5f; }
};
// Unlike Stepper it declares no onStep, so its objects only add to the scene's population.
class Quiet : public eng::Component {
  COMPONENT(Quiet, eng::Component)
 public:
  int n = 0;
};
REGISTER_COMPONENT(Stepper)
REGISTER_COMPONENT(Quiet)

void BM_FrameIdleObjects(benchmark::State& state) {
  // The clock and scheduler are shared by the whole process, and this function runs again for each
  // argument pair, so both are put back before the new scene.
  eng::Time::reset();
  eng::Scheduler::instance().clear();
  eng::Scene scene;
  eng::Engine engine(scene);
  const int idle = static_cast<int>(state.range(0));
  const int steppers = static_cast<int>(state.range(1));
  for (int i = 0; i < idle; ++i) scene.create("Idle")->addComponent<Quiet>();
  for (int i = 0; i < steppers; ++i) scene.create("Stepper")->addComponent<Stepper>();
  // Runs before the timed loop, which keeps any first-frame work out of the figures.
  engine.frame(0.02f);
  for (auto _ : state) engine.frame(0.02f);  // one physics step per frame
  state.counters["objects"] = double(scene.objectCount());
}
// Idle count, then stepper count: the second case less the first gives what 1000 steppers add
// among 10000 idle objects.
BENCHMARK(BM_FrameIdleObjects)->Args({10000, 0})->Args({10000, 1000})->Args({0, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
