// Cost of the links: chains of dynamic boxes hanging from the world, every box held to the one
// above it (the first to the world) alternately by a rope and by a spring, made by the constraint
// tool as a save would ask for them. Per frame each link runs its bookkeeping (the remover: far
// anchor, rest length onto the joint) and its drawing (the rope's 13-point sagging curve or the
// spring's line, the touch area's check); beside it, the physics step of those bodies and joints.
// The summary table at the end prints both per step and their ratio (goal: at most 0.10 at 500),
// and apart from them the first reads of the moved bodies' transforms, which every frame's
// drawing pays anyway.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <vector>

#include "BenchSupport.h"
#include "constraints/Constraint.h"
#include "constraints/ConstraintController.h"
#include "constraints/ConstraintRemover.h"
#include "constraints/FixedSpringRender.h"
#include "constraints/RopeCollider.h"
#include "constraints/RopeRender.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

namespace {

constexpr float kH = 0.02f;
constexpr int kChainLength = 20;

struct Timing {
  double physics = 0, refresh = 0, links = 0;
  long steps = 0;
};
std::map<int, Timing>& results() {
  static std::map<int, Timing> r;
  return r;
}

using bench::threadSeconds;

/// The per-frame work of one link object, called as the engine calls it.
struct LinkHooks {
  ConstraintRemover* remover = nullptr;
  RopeRender* rope = nullptr;
  FixedSpringRender* spring = nullptr;
  RopeCollider* area = nullptr;
  void frame() const {
    remover->onFrame();
    if (rope) rope->onFrame();
    if (spring) spring->onFrame();
    if (area) area->onFrame();
  }
};

void BM_Links(benchmark::State& state) {
  const int links = int(state.range(0));
  eng::Time::reset();
  eng::Scheduler::instance().clear();
  GlobalSetting::resetShared();
  eng::Scene scene;
  eng::Engine engine(scene);
  eng::Templates::reset();
  eng::Templates::loadDir(scene, eng::assetsDir() + "/templates/links");

  eng::GameObject* world = scene.create("DefaultConstraintBody");
  world->addComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Static);
  GlobalSetting::defaultConstraintBody = world;
  eng::GameObject* toolObj = scene.create("ConstraintButton");
  auto* tool = toolObj->addComponent<ConstraintController>();
  for (const char* n : {"LinkRope", "LinkBreakableRope", "LinkRod", "LinkBreakableRod", "LinkWeld",
                        "LinkBreakableWeld", "LinkSpring", "LinkPin", "LinkBreakablePin"})
    tool->constraints.emplace_back(eng::Templates::find(n));
  GlobalSetting::defaultConstraintController = tool;

  // Chains side by side, each box 1.1 below the one above it.
  std::vector<eng::GameObject*> boxes;
  for (int i = 0; i < links; ++i) {
    int chain = i / kChainLength, k = i % kChainLength;
    eng::GameObject* b = scene.create("Box");
    b->transform().setPosition(eng::Vec2{chain * 1.5f, 30 - k * 1.1f});
    auto* rb = b->addComponent<eng::Rigidbody2D>();
    rb->setMass(1);
    b->addComponent<eng::BoxCollider2D>()->setSize({0.5f, 0.5f});
    b->addComponent<Properties>();
    boxes.push_back(b);
  }
  engine.steps(1);
  for (int i = 0; i < links; ++i) {
    int k = i % kChainLength;
    int kind = i % 2 == 0 ? constraint_kind::Rope : constraint_kind::Spring;
    eng::GameObject* b = boxes[size_t(i)];
    if (k == 0) {
      eng::Vec2 top = b->transform().position2() + eng::Vec2{0, 1.1f};
      tool->AddConstraint(b, world, {0, 0.25f}, kind, top, {}, true, 1.1f);
    } else {
      tool->AddConstraint(b, boxes[size_t(i - 1)], {0, 0.25f}, kind, {0, -0.25f}, {}, true, 0.6f);
    }
  }
  engine.steps(1);
  std::vector<LinkHooks> hooks;
  for (ConstraintRemover* r : scene.findObjectsOfType<ConstraintRemover>()) {
    eng::GameObject& o = r->gameObject();
    hooks.push_back({r, o.getComponent<RopeRender>(), o.getComponent<FixedSpringRender>(),
                     o.getComponent<RopeCollider>()});
  }
  if (int(hooks.size()) != links) state.SkipWithError("links were not all made");
  // Let the chains settle into swinging before measuring.
  engine.steps(50);

  auto& physics = scene.service<eng::PhysicsWorld>();
  Timing& t = results()[links];
  for (auto _ : state) {
    double a = threadSeconds();
    physics.physicsStep(kH);
    double b = threadSeconds();
    // The bodies' world matrices are rebuilt on their first read after the physics wrote them
    // back; in the game the sprites and Properties read them every frame anyway. Timed apart.
    for (eng::GameObject* o : boxes) o->transform().world();
    double b2 = threadSeconds();
    for (const LinkHooks& h : hooks) h.frame();
    double c = threadSeconds();
    t.physics += b - a;
    t.refresh += b2 - b;
    t.links += c - b2;
    ++t.steps;
    state.SetIterationTime(c - a);
  }
  state.counters["links"] = double(hooks.size());
  scene.clear();
  GlobalSetting::resetShared();
  eng::Templates::reset();
}
BENCHMARK(BM_Links)->Arg(100)->Arg(250)->Arg(500)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::runAll(argc, argv)) return 1;
  bench::SummaryTable table({"links", "bodies", "physics us/step", "links us/step", "ratio (goal <= 0.10 at 500)",
                             "first transform reads us/step", "ratio with them"});
  for (auto& [n, t] : results())
    if (t.steps > 0 && t.physics > 0) {
      double k = 1e6 / double(t.steps);
      table.row({std::to_string(n), std::to_string(n), bench::num(k * t.physics), bench::num(k * t.links),
                 bench::num(t.links / t.physics, 3), bench::num(k * t.refresh),
                 bench::num((t.links + t.refresh) / t.physics, 3)});
    }
  table.print();
  return 0;
}
