// Cost of one explosion: a grenade-sized detonator (360 rays, radius 8) among N dynamic boxes that
// carry Properties and a Breakable, so every ray that reaches one heats, pushes and damages it.
// Beside it, one physics step of the same boxes: the step right after the blast, when they are
// awake and flying (a settled pile asleep costs next to nothing and is shown too). All timed on
// this thread's CPU clock; set-up is not timed. The summary table at the end gives the explosion,
// the step and their ratio per size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "BenchSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/time/Time.h"
#include "weapons/Detonator.h"
#include "world/Breakable.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

namespace {

constexpr float kH = 0.02f;

using bench::threadSeconds;

struct Built {
  std::unique_ptr<eng::Scene> scene;
  eng::PhysicsWorld* world = nullptr;
  Detonator* detonator = nullptr;
};

/// n boxes of 0.4 in rows of 20 on a floor, the detonator in the middle of the pile's front.
Built build(int n) {
  eng::Time::reset();
  Built b{std::make_unique<eng::Scene>()};
  eng::Scene& s = *b.scene;
  b.world = &s.service<eng::PhysicsWorld>();
  eng::GameObject* floor = s.create("Floor");
  floor->addComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Static);
  floor->addComponent<eng::BoxCollider2D>()->setSize({60, 1});
  floor->transform().setPosition(eng::Vec2{0, -0.5f});
  for (int i = 0; i < n; ++i) {
    eng::GameObject* o = s.create("Box");
    o->tag = tags::Breakable;
    o->transform().setPosition(eng::Vec2{-4.75f + 0.5f * float(i % 20), 0.21f + 0.42f * float(i / 20)});
    auto* rb = o->addComponent<eng::Rigidbody2D>();
    rb->setMass(2);
    o->addComponent<eng::BoxCollider2D>()->setSize({0.4f, 0.4f});
    o->addComponent<Properties>();
    auto* br = o->addComponent<Breakable>();
    br->health = br->maxHealth = 1e9f;  // damaged by every ray, never broken: breaking is not measured
  }
  eng::GameObject* g = s.create("Grenade");
  g->transform().setPosition(eng::Vec2{0.f, 0.3f + 0.42f * float((n + 19) / 20)});
  b.detonator = g->addComponent<Detonator>();
  b.detonator->explosionRadius = 8;
  b.detonator->explosionPower = 1;
  b.detonator->explosionDamage = 150;
  b.detonator->temperatureAddition = 250;
  b.detonator->raysCount = 360;
  for (int i = 0; i < 30; ++i) b.world->physicsStep(kH);  // settled, contacts made
  return b;
}

struct Timing {
  double blast = 0, awake = 0, step = 0;
  long blasts = 0, steps = 0;
};
std::map<int, Timing>& results() {
  static std::map<int, Timing> r;
  return r;
}

void BM_Explosion(benchmark::State& state) {
  const int n = int(state.range(0));
  Timing& t = results()[n];
  for (auto _ : state) {
    Built b = build(n);
    eng::Vec2 p = b.detonator->transform().position2();
    double t0 = threadSeconds();
    b.detonator->Detonate(p);
    double t1 = threadSeconds();
    b.scene->flushDestroy();
    double t2 = threadSeconds();
    b.world->physicsStep(kH);
    double t3 = threadSeconds();
    t.blast += t1 - t0;
    t.awake += t3 - t2;
    ++t.blasts;
    state.SetIterationTime(t1 - t0);
  }
  state.counters["bodies"] = n;
}

void BM_PhysicsStep(benchmark::State& state) {
  const int n = int(state.range(0));
  Timing& t = results()[n];
  Built b = build(n);
  for (auto _ : state) {
    double t0 = threadSeconds();
    b.world->physicsStep(kH);
    double t1 = threadSeconds();
    t.step += t1 - t0;
    ++t.steps;
    state.SetIterationTime(t1 - t0);
  }
  state.counters["bodies"] = n;
}

// Each explosion needs a fresh scene (built untimed), so the count is fixed.
BENCHMARK(BM_Explosion)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(150);
BENCHMARK(BM_PhysicsStep)->Arg(50)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::runAll(argc, argv)) return 1;
  bench::SummaryTable table({"bodies", "one explosion us (360 rays)", "one step us (awake, after it)",
                             "explosion / step (goal < 1)", "step us (settled, asleep)"});
  for (auto& [n, t] : results())
    if (t.blasts > 0 && t.steps > 0) {
      double blast = 1e6 * t.blast / double(t.blasts), awake = 1e6 * t.awake / double(t.blasts);
      table.row({std::to_string(n), bench::num(blast), bench::num(awake), bench::num(blast / awake, 3),
                 bench::num(1e6 * t.step / double(t.steps))});
    }
  table.print();
  return 0;
}
