// Cost of our physics layer over raw Box2D: N ragdolls (14 boxes, 13 limited hinges each) fall
// and pile up on a floor; the same bodies and joints are stepped through PhysicsWorld and
// through a bare b2World, and the per-step times are printed side by side with their ratio.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>

#include "BenchSupport.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"  // the Box2D world, to mirror it
#include "platform/time/Time.h"

namespace {

constexpr int kSteps = 200;  // 4 s: the fall, the pile-up and the settling
constexpr float kH = 0.02f;

struct Part {
  float x, y, w, h;
  int parent;        // -1 for the root limb
  float ax, ay;      // hinge anchor in world space (ragdoll at the origin)
  float lower, upper;  // limits, degrees
};

// Head, three torso pieces, two arms of two pieces, two legs of three pieces.
const Part kParts[14] = {
    {0, 1.45f, 0.38f, 0.3f, -1, 0, 0, 0, 0},               // 0 upper torso
    {0, 1.75f, 0.28f, 0.3f, 0, 0, 1.6f, -40, 40},          // 1 head
    {0, 1.15f, 0.34f, 0.3f, 0, 0, 1.3f, -20, 20},          // 2 middle torso
    {0, 0.88f, 0.32f, 0.26f, 2, 0, 1.01f, -20, 20},        // 3 lower torso
    {-0.26f, 1.35f, 0.1f, 0.4f, 0, -0.26f, 1.55f, -120, 120},  // 4 upper arm L
    {-0.26f, 0.97f, 0.09f, 0.38f, 4, -0.26f, 1.15f, -140, 0},  // 5 lower arm L
    {0.26f, 1.35f, 0.1f, 0.4f, 0, 0.26f, 1.55f, -120, 120},    // 6 upper arm R
    {0.26f, 0.97f, 0.09f, 0.38f, 6, 0.26f, 1.15f, 0, 140},     // 7 lower arm R
    {-0.09f, 0.56f, 0.14f, 0.4f, 3, -0.09f, 0.75f, -90, 60},   // 8 thigh L
    {-0.09f, 0.18f, 0.12f, 0.38f, 8, -0.09f, 0.36f, -5, 130},  // 9 shin L
    {-0.12f, -0.03f, 0.2f, 0.06f, 9, -0.09f, 0.0f, -30, 30},   // 10 foot L
    {0.09f, 0.56f, 0.14f, 0.4f, 3, 0.09f, 0.75f, -60, 90},     // 11 thigh R
    {0.09f, 0.18f, 0.12f, 0.38f, 11, 0.09f, 0.36f, -130, 5},   // 12 shin R
    {0.12f, -0.03f, 0.2f, 0.06f, 12, 0.09f, 0.0f, -30, 30},    // 13 foot R
};

// Ragdolls in rows of ten, close enough to fall onto each other.
b2Vec2 origin(int i) { return {-3.f + 0.65f * float(i % 10), 0.5f + 2.3f * float(i / 10)}; }

struct Timing {
  double ours = 0, raw = 0;  // seconds over all iterations and repetitions
  long steps = 0;
};
std::map<int, Timing>& results() {
  static std::map<int, Timing> r;
  return r;
}

// ---- raw Box2D: a mirror of the world our layer built ----

// Same bodies, shapes, mass data and joints, made in the same order, so both worlds run the
// same simulation step for step (checked before the timings: see checkSameMotion).
std::unique_ptr<b2World> mirror(b2World& src) {
  auto w = std::make_unique<b2World>(src.GetGravity());
  std::vector<b2Body*> bodies;
  for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
  std::reverse(bodies.begin(), bodies.end());  // Box2D lists the newest first
  std::map<const b2Body*, b2Body*> map;
  for (b2Body* b : bodies) {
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
    d.enabled = b->IsEnabled();
    d.gravityScale = b->GetGravityScale();
    b2Body* c = w->CreateBody(&d);
    map[b] = c;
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
      c->CreateFixture(&fd);
    }
    if (d.type == b2_dynamicBody) {
      b2MassData md;
      b->GetMassData(&md);
      c->SetMassData(&md);
    }
  }
  std::vector<b2Joint*> joints;
  for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) joints.push_back(j);
  std::reverse(joints.begin(), joints.end());
  for (b2Joint* j : joints) {
    auto* r = static_cast<b2RevoluteJoint*>(j);  // the ragdolls have hinges only
    b2RevoluteJointDef jd;
    jd.bodyA = map[j->GetBodyA()];
    jd.bodyB = map[j->GetBodyB()];
    jd.localAnchorA = r->GetLocalAnchorA();
    jd.localAnchorB = r->GetLocalAnchorB();
    jd.referenceAngle = r->GetReferenceAngle();
    jd.enableLimit = r->IsLimitEnabled();
    jd.lowerAngle = r->GetLowerLimit();
    jd.upperAngle = r->GetUpperLimit();
    jd.collideConnected = false;  // Box2D's own way of keeping joined limbs apart
    w->CreateJoint(&jd);
  }
  return w;
}

// The layer starts new bodies with half a step of gravity; the mirror does the same.
void firstStep(b2World& w) {
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) {
      float k = -0.5f * b->GetMass() * b->GetGravityScale();
      b->ApplyForceToCenter(b2Vec2(k * w.GetGravity().x, k * w.GetGravity().y), false);
    }
  w.Step(kH, 8, 3);
}

// ---- through the layer ----

void buildOurs(eng::Scene& scene, int n) {
  using namespace eng;
  GameObject* floor = scene.create("Floor");
  floor->transform().setPosition(Vec2{0, -0.5f});
  floor->addComponent<BoxCollider2D>()->setSize({40, 1});
  for (int r = 0; r < n; ++r) {
    b2Vec2 o = origin(r);
    // Built inactive and switched on at the end, as a template clone is: every component
    // starts with its fields already set.
    GameObject* root = scene.create("Ragdoll");
    root->setActive(false);
    root->transform().setPosition(Vec2{o.x, o.y});
    Rigidbody2D* parts[14];
    for (int i = 0; i < 14; ++i) {
      const Part& p = kParts[i];
      GameObject* limb = scene.create("Limb", root);
      limb->transform().setLocalPosition({p.x, p.y, 0});
      parts[i] = limb->addComponent<Rigidbody2D>();
      limb->addComponent<BoxCollider2D>()->setSize({p.w, p.h});
      if (p.parent < 0) continue;
      auto* hinge = limb->addComponent<HingeJoint2D>();
      hinge->setConnectedBody(parts[p.parent]);
      hinge->setAnchor({p.ax - p.x, p.ay - p.y});
      hinge->setLimits(p.lower, p.upper);
      hinge->setUseLimits(true);
    }
    root->setActive(true);
  }
}

struct Built {
  std::unique_ptr<eng::Scene> scene;
  eng::PhysicsWorld* world;
};
Built buildScene(int n) {
  eng::Time::reset();
  Built b{std::make_unique<eng::Scene>(), nullptr};
  buildOurs(*b.scene, n);
  b.world = &b.scene->service<eng::PhysicsWorld>();
  return b;
}

/// Both worlds must end in the same place, or the timings compare different simulations.
void checkSameMotion(int n) {
  Built ours = buildScene(n);
  auto raw = mirror(ours.world->impl().world);
  for (int i = 0; i < kSteps; ++i) {
    ours.world->physicsStep(kH);
    if (i == 0) firstStep(*raw);
    else raw->Step(kH, 8, 3);
  }
  float worst = 0;
  b2Body* r = raw->GetBodyList();
  for (b2Body* b = ours.world->impl().world.GetBodyList(); b && r; b = b->GetNext(), r = r->GetNext())
    worst = std::max(worst, (b->GetPosition() - r->GetPosition()).Length());
  std::printf("ragdolls %3d: largest difference between the two worlds after %d steps: %g\n", n, kSteps,
              double(worst));
}

// CPU time of this thread: other programs running on the machine do not count.
using bench::threadSeconds;

// Each iteration steps the raw mirror and our layer through the same 200 steps; set-up and
// tear-down are not timed (the iteration time is both worlds' stepping).
void BM_Ragdolls(benchmark::State& state) {
  const int n = int(state.range(0));
  Timing& t = results()[n];
  double raw = 0, ours = 0;
  long steps = 0;
  for (auto _ : state) {
    std::unique_ptr<b2World> mirrorWorld;
    Built built = buildScene(n);
    mirrorWorld = mirror(built.world->impl().world);
    // The two worlds take turns step by step, so each always follows the other and finds the
    // caches in the same state.
    double r = 0, o = 0;
    for (int i = 0; i < kSteps; ++i) {
      double t0 = threadSeconds();
      if (i == 0) firstStep(*mirrorWorld);
      else mirrorWorld->Step(kH, 8, 3);
      double t1 = threadSeconds();
      built.world->physicsStep(kH);
      double t2 = threadSeconds();
      r += t1 - t0;
      o += t2 - t1;
    }
    raw += r;
    ours += o;
    steps += kSteps;
    mirrorWorld.reset();
    built.scene.reset();
    state.SetIterationTime(r + o);  // only the stepping counts
  }
  t.raw += raw;
  t.ours += ours;
  t.steps += steps;
  state.counters["bodies"] = 14 * n;
  state.counters["raw_us_per_step"] = 1e6 * raw / double(steps);
  state.counters["ours_us_per_step"] = 1e6 * ours / double(steps);
  state.counters["ratio"] = ours / raw;
}

BENCHMARK(BM_Ragdolls)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  eng::Log::setEcho(false);
  for (int n : {10, 50, 100}) checkSameMotion(n);
  if (!bench::runAll(argc, argv)) return 1;
  bench::SummaryTable table({"ragdolls", "bodies", "raw Box2D us/step", "our layer us/step", "ratio (goal <= 1.10)"});
  for (auto& [n, t] : results())
    if (t.steps > 0 && t.raw > 0)
      table.row({std::to_string(n), std::to_string(14 * n), bench::num(1e6 * t.raw / double(t.steps)),
                 bench::num(1e6 * t.ours / double(t.steps)), bench::num(t.ours / t.raw, 3)});
  table.print();
  return 0;
}
