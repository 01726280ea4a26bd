// Cost of idle props: 20 humans standing on the Flatgrass map alone, then beside 1,000 or 10,000
// frozen crates (static bodies in a grid in the air), 1,000 or 10,000 sleeping crates (stacked in
// columns of ten on shelves, settled until Box2D put them to sleep) and 1,000 awake crates (the
// same stacks with sleeping switched off). Each frame of 0.02 s runs the whole game step; the
// thread CPU time per frame and its ratio to the 20 humans alone are printed at the end. Before
// that table: the time to spawn 1,000 and 4,000 crates (with their first frame) in a scene with no
// sound bank, which should grow linearly. Before those, what Box2D itself costs: a bare b2World
// with the same bodies and shapes as the game's (20 humans alone, +10000 frozen, +10000 sleeping),
// stepped as the game steps it, after taking the game's poses, velocities and motors (untimed).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/assets/Templates.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Idle.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"  // the Box2D world, to mirror it
#include "platform/physics/PhysicsMaterial.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/Properties.h"

namespace {

constexpr float kH = 0.02f;
constexpr int kFramesPerIteration = 20;

double threadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

enum class Kind { None, Frozen, Sleeping, Awake };

struct World {
  eng::Scene scene;
  eng::Engine engine{scene};
  std::vector<eng::GameObject*> props;

  explicit World(int humans) {
    bench::startGameScene(scene, 3);
    for (int i = 0; i < humans; ++i) eng::Templates::spawn(scene, "Human", {-24.f + 0.7f * float(i), 0.9f});
  }

  /// A static shelf (a collider without a body) whose top is at y.
  void shelf(float left, float right, float y) {
    eng::GameObject* o = scene.create("Shelf");
    o->transform().setPosition({0.5f * (left + right), y - 0.25f, 0});
    o->addComponent<eng::BoxCollider2D>()->setSize({right - left, 0.5f});
  }

  void addProps(Kind kind, int n) {
    if (kind == Kind::Frozen) {
      // A grid in the air right of the humans, a little apart so that nothing touches.
      const int cols = 70;
      for (int i = 0; i < n; ++i) {
        eng::Vec2 at{1.f + 1.05f * float(i % cols), 3.f + 1.05f * float(i / cols)};
        eng::GameObject* o = eng::Templates::spawn(scene, "Crate", at);
        if (auto* p = o->getComponent<Properties>()) p->Freeze();
        props.push_back(o);
      }
      return;
    }
    // Columns of ten crates on shelves 11 units apart, 70 columns a shelf.
    const int cols = 70, high = 10, perShelf = cols * high;
    for (int i = 0; i < n; ++i) {
      int s = i / perShelf, k = i % perShelf, c = k / high, r = k % high;
      float base = s == 0 ? 0.f : 2.f + 12.f * float(s);
      if (k == 0 && s > 0) shelf(0.f, 1.f + 1.02f * float(cols), base);
      eng::Vec2 at{1.f + 1.02f * float(c), base + 0.49f + 0.97f * float(r)};
      eng::GameObject* o = eng::Templates::spawn(scene, "Crate", at);
      if (kind == Kind::Awake)
        if (auto* rb = o->getComponent<eng::Rigidbody2D>()) rb->setSleepMode(eng::SleepMode::NeverSleep);
      props.push_back(o);
    }
  }

  int awakeProps() const {
    int awake = 0;
    for (eng::GameObject* o : props)
      if (auto* rb = o->getComponent<eng::Rigidbody2D>())
        if (!rb->isStatic() && rb->isAwake()) ++awake;
    return awake;
  }
};

struct Row {
  double seconds = 0;
  long frames = 0;
};
std::map<int, Row>& rows() {
  static std::map<int, Row> r;
  return r;
}
const char* kNames[] = {"20 humans", "+1000 frozen", "+10000 frozen", "+1000 sleeping", "+10000 sleeping",
                        "+1000 awake"};
struct Case {
  Kind kind;
  int n;
};
const Case kCases[] = {{Kind::None, 0},        {Kind::Frozen, 1000},    {Kind::Frozen, 10000},
                       {Kind::Sleeping, 1000}, {Kind::Sleeping, 10000}, {Kind::Awake, 1000}};

void BM_Props(benchmark::State& state) {
  const int index = int(state.range(0));
  const Case cs = kCases[index];
  World w(20);
  w.addProps(cs.kind, cs.n);
  // The humans land and stand; stacks settle and fall asleep (Box2D waits 0.5 s of rest).
  for (int i = 0; i < 150 || (cs.kind == Kind::Sleeping && i < 600 && w.awakeProps() > 0); ++i) w.engine.frame(kH);
  Row& row = rows()[index];
  for (auto _ : state) {
    double t = 0;
    for (int i = 0; i < kFramesPerIteration; ++i) {
      double t0 = threadSeconds();
      w.engine.frame(kH);
      t += threadSeconds() - t0;
    }
    row.seconds += t;
    row.frames += kFramesPerIteration;
    state.SetIterationTime(t);
  }
  state.SetLabel(kNames[index]);
  state.counters["props_awake"] = w.awakeProps();
  state.counters["props_parked"] = double(eng::Idle::parkedCount());
}
BENCHMARK(BM_Props)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.5);

// ---- raw Box2D: the same bodies and shapes, no game ----

struct RawMirror {
  std::unique_ptr<b2World> world;
  std::vector<std::pair<b2Body*, b2Body*>> bodies;                      // ours, raw
  std::vector<std::pair<b2RevoluteJoint*, b2RevoluteJoint*>> hinges;  // ours, raw

  explicit RawMirror(eng::Scene& scene) {
    b2World& src = scene.service<eng::PhysicsWorld>().impl().world;
    world = std::make_unique<b2World>(src.GetGravity());
    std::vector<b2Body*> list;
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) list.push_back(b);
    std::reverse(list.begin(), list.end());  // Box2D lists the newest first
    // The raw world has no contact filter: the bodies of one object tree (a human's limbs) get
    // one negative group, so that, as in the game, they do not collide with each other.
    std::map<const eng::GameObject*, int> bodiesOf;
    auto topOf = [](const b2Body* b) -> const eng::GameObject* {
      eng::Rigidbody2D* rb = eng::phys::bodyOf(b);
      if (!rb) return nullptr;
      const eng::GameObject* top = &rb->gameObject();
      while (top->parent()) top = top->parent();
      return top;
    };
    for (b2Body* b : list)
      if (const eng::GameObject* top = topOf(b)) ++bodiesOf[top];
    std::map<const eng::GameObject*, int16_t> groupOf;
    std::map<const b2Body*, b2Body*> map;
    for (b2Body* b : list) {
      b2BodyDef d;
      d.type = b->GetType();
      d.position = b->GetPosition();
      d.angle = b->GetAngle();
      d.linearVelocity = b->GetLinearVelocity();
      d.angularVelocity = b->GetAngularVelocity();
      d.linearDamping = b->GetLinearDamping();
      d.angularDamping = b->GetAngularDamping();
      d.allowSleep = b->IsSleepingAllowed();
      d.awake = b->IsAwake();
      d.fixedRotation = b->IsFixedRotation();
      d.bullet = b->IsBullet();
      d.gravityScale = b->GetGravityScale();
      b2Body* c = world->CreateBody(&d);
      map[b] = c;
      bodies.emplace_back(b, c);
      int16_t group = 0;
      if (const eng::GameObject* top = topOf(b); top && bodiesOf[top] > 1) {
        auto [it, made] = groupOf.emplace(top, int16_t(0));
        if (made) it->second = int16_t(-1 - int(groupOf.size()));
        group = it->second;
      }
      std::vector<b2Fixture*> fixtures;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
      std::reverse(fixtures.begin(), fixtures.end());
      for (b2Fixture* f : fixtures) {
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        if (group) fd.filter.groupIndex = group;
        c->CreateFixture(&fd);
      }
      if (d.type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        c->SetMassData(&md);
      }
      c->SetAwake(b->IsAwake());
    }
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) {
      if (j->GetType() != e_revoluteJoint) continue;
      auto* r = static_cast<b2RevoluteJoint*>(j);
      b2RevoluteJointDef jd;
      jd.bodyA = map[j->GetBodyA()];
      jd.bodyB = map[j->GetBodyB()];
      jd.localAnchorA = r->GetLocalAnchorA();
      jd.localAnchorB = r->GetLocalAnchorB();
      jd.referenceAngle = r->GetReferenceAngle();
      jd.enableLimit = r->IsLimitEnabled();
      jd.lowerAngle = r->GetLowerLimit();
      jd.upperAngle = r->GetUpperLimit();
      jd.enableMotor = r->IsMotorEnabled();
      jd.motorSpeed = r->GetMotorSpeed();
      jd.maxMotorTorque = r->GetMaxMotorTorque();
      hinges.emplace_back(r, static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd)));
    }
  }

  /// Takes the game's poses, velocities and motors for bodies awake on either side (not timed).
  void follow() {
    for (auto& [o, r] : bodies) {
      if (o->GetType() != b2_dynamicBody || (!o->IsAwake() && !r->IsAwake())) continue;
      r->SetTransform(o->GetPosition(), o->GetAngle());
      r->SetLinearVelocity(o->GetLinearVelocity());
      r->SetAngularVelocity(o->GetAngularVelocity());
      r->SetAwake(o->IsAwake());
    }
    for (auto& [o, r] : hinges) {
      r->EnableMotor(o->IsMotorEnabled());
      r->SetMotorSpeed(o->GetMotorSpeed());
      r->SetMaxMotorTorque(o->GetMaxMotorTorque());
      r->EnableLimit(o->IsLimitEnabled());
    }
  }
};

struct RawRow {
  double raw = 0, game = 0;
  long steps = 0, frames = 0;
};
std::map<int, RawRow>& rawRows() {
  static std::map<int, RawRow> r;
  return r;
}

/// The same case beside its raw Box2D mirror: each frame the mirror takes the game's state, then
/// takes as many steps as the game's frame did.
void BM_PropsRaw(benchmark::State& state) {
  const int index = int(state.range(0));
  const Case cs = kCases[index];
  World w(20);
  w.addProps(cs.kind, cs.n);
  for (int i = 0; i < 150 || (cs.kind == Kind::Sleeping && i < 600 && w.awakeProps() > 0); ++i) w.engine.frame(kH);
  RawMirror m(w.scene);
  RawRow& row = rawRows()[index];
  for (auto _ : state) {
    double raw = 0, game = 0;
    for (int i = 0; i < kFramesPerIteration; ++i) {
      double t0 = threadSeconds();
      w.engine.frame(kH);
      double t1 = threadSeconds();
      game += t1 - t0;
      m.follow();
      for (int s = 0; s < w.engine.lastSteps(); ++s) {
        double t2 = threadSeconds();
        m.world->Step(kH, 8, 3);
        raw += threadSeconds() - t2;
      }
      row.steps += w.engine.lastSteps();
    }
    row.raw += raw;
    row.game += game;
    row.frames += kFramesPerIteration;
    state.SetIterationTime(raw + game);
  }
  state.SetLabel(kNames[index]);
  int rawAwake = 0;
  for (auto& [o, r] : m.bodies) rawAwake += r->GetType() == b2_dynamicBody && r->IsAwake();
  state.counters["raw_bodies_awake"] = rawAwake;
  state.counters["raw_contacts"] = m.world->GetContactCount();
}
BENCHMARK(BM_PropsRaw)->Arg(0)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond)->UseManualTime()->MinTime(0.5);

std::map<int, double>& spawnTimes() {
  static std::map<int, double> r;
  return r;
}

/// Spawning n crates (and their first frame, where they start) in a scene with no sound bank.
void BM_SpawnProps(benchmark::State& state) {
  const int n = int(state.range(0));
  double total = 0;
  long count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>(0);
    state.ResumeTiming();
    double t0 = threadSeconds();
    for (int i = 0; i < n; ++i)
      eng::Templates::spawn(w->scene, "Crate", {1.f + 1.05f * float(i % 70), 3.f + 1.05f * float(i / 70)});
    w->engine.frame(kH);
    total += threadSeconds() - t0;
    ++count;
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  spawnTimes()[n] = total / double(std::max(1L, count));
}
BENCHMARK(BM_SpawnProps)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  eng::Log::setEcho(false);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  auto& sp = spawnTimes();
  if (sp.count(1000) && sp.count(4000))
    std::printf("\nspawn  1000 crates: %.1f ms, 4000 crates: %.1f ms, ratio %.2f (goal <= 5)\n", 1e3 * sp[1000],
                1e3 * sp[4000], sp[4000] / sp[1000]);
  if (!rawRows().empty()) {
    std::printf("\nraw Box2D beside the game (same bodies and shapes, stepped as the game steps)\n");
    std::printf("%-16s  %14s  %14s  %9s  %10s\n", "case", "raw us/frame", "game us/frame", "raw ratio", "game ratio");
    const RawRow* base = rawRows().count(0) ? &rawRows()[0] : nullptr;
    for (auto& [i, r] : rawRows()) {
      if (!r.frames) continue;
      double raw = 1e6 * r.raw / double(r.frames), game = 1e6 * r.game / double(r.frames);
      double rawBase = base && base->frames ? 1e6 * base->raw / double(base->frames) : 0;
      double gameBase = base && base->frames ? 1e6 * base->game / double(base->frames) : 0;
      std::printf("%-16s  %14.1f  %14.1f  %9.3f  %10.3f\n", kNames[i], raw, game, rawBase > 0 ? raw / rawBase : 0.0,
                  gameBase > 0 ? game / gameBase : 0.0);
    }
  }
  std::printf("\n%-16s  %10s  %6s   (goals: +10000 frozen <= 1.10, +10000 sleeping <= 1.25)\n", "case", "us/frame",
              "ratio");
  double base = 0;
  if (rows().count(0) && rows()[0].frames) base = rows()[0].seconds / double(rows()[0].frames);
  for (auto& [i, r] : rows()) {
    if (!r.frames) continue;
    double us = r.seconds / double(r.frames);
    std::printf("%-16s  %10.1f  %6.3f\n", kNames[i], 1e6 * us, base > 0 ? us / base : 0.0);
  }
  return 0;
}
