// Cost of the humans: N humans standing and balancing on the Flatgrass map. Each frame of 0.02 s
// runs the whole game step: every component's physics-step, frame and slow updates (limbs, heads,
// feet, animators, Properties) and the physics step through our layer. Beside it, a bare
// b2World with the same bodies, shapes and joints is stepped from the same state: before each of
// its steps (untimed) it takes the game's positions, velocities and joint motors, so both solve
// the same configuration every step. The per-step times and their ratio are printed at the end,
// with the cost of one bullet hit's paint on the damage pictures.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "BenchSupport.h"
#include "humans/HumanController.h"
#include "humans/Pixel.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsInternal.h"  // the Box2D world, to mirror it
#include "platform/physics/PhysicsMaterial.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace {

constexpr float kH = 0.02f;
constexpr int kFramesPerIteration = 50;

struct Timing {
  double game = 0, raw = 0;
  long steps = 0;
};
std::map<int, Timing>& results() {
  static std::map<int, Timing> r;
  return r;
}
double g_paintUs = 0, g_bulletUs = 0;

using bench::threadSeconds;

/// A scene as the game has it (its services made up front), the map and n humans in a row.
struct World {
  eng::Scene scene;
  eng::Engine engine{scene};
  std::vector<eng::GameObject*> humans;
  explicit World(int n) {
    bench::startGameScene(scene, 3);
    for (int i = 0; i < n; ++i) humans.push_back(eng::Templates::spawn(scene, "Human", {-24.f + 0.7f * float(i), 0.9f}));
    for (int i = 0; i < 100; ++i) engine.frame(kH);  // they land and stand
  }
  b2World& box2d() { return scene.service<eng::PhysicsWorld>().impl().world; }
  int standing() const {
    int up = 0;
    for (eng::GameObject* h : humans)
      if (h->transform().find("Head")->position().y > 1.4f) ++up;
    return up;
  }
};

// ---- raw Box2D: the same bodies, shapes and joints ----

struct Mirror {
  std::unique_ptr<b2World> world;
  std::vector<std::pair<b2Body*, b2Body*>> bodies;    // ours, raw
  std::vector<std::pair<b2Joint*, b2Joint*>> joints;  // ours, raw

  explicit Mirror(b2World& src) : world(std::make_unique<b2World>(src.GetGravity())) {
    std::vector<b2Body*> list;
    for (b2Body* b = src.GetBodyList(); b; b = b->GetNext()) list.push_back(b);
    std::reverse(list.begin(), list.end());  // Box2D lists the newest first
    std::map<const b2Body*, b2Body*> map;
    for (b2Body* b : list) {
      b2BodyDef d;
      d.type = b->GetType();
      d.position = b->GetPosition();
      d.angle = b->GetAngle();
      d.linearDamping = b->GetLinearDamping();
      d.angularDamping = b->GetAngularDamping();
      d.allowSleep = b->IsSleepingAllowed();
      d.fixedRotation = b->IsFixedRotation();
      d.bullet = b->IsBullet();
      d.gravityScale = b->GetGravityScale();
      b2Body* c = world->CreateBody(&d);
      map[b] = c;
      bodies.emplace_back(b, c);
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
        c->CreateFixture(&fd);
      }
      if (d.type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        c->SetMassData(&md);
      }
    }
    std::vector<b2Joint*> jl;
    for (b2Joint* j = src.GetJointList(); j; j = j->GetNext()) jl.push_back(j);
    std::reverse(jl.begin(), jl.end());
    for (b2Joint* j : jl) {
      b2Joint* made = nullptr;
      if (j->GetType() == e_revoluteJoint) {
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
        made = world->CreateJoint(&jd);
      } else if (j->GetType() == e_distanceJoint) {
        auto* r = static_cast<b2DistanceJoint*>(j);
        b2DistanceJointDef jd;
        jd.bodyA = map[j->GetBodyA()];
        jd.bodyB = map[j->GetBodyB()];
        jd.localAnchorA = r->GetLocalAnchorA();
        jd.localAnchorB = r->GetLocalAnchorB();
        jd.length = r->GetLength();
        jd.minLength = r->GetMinLength();
        jd.maxLength = r->GetMaxLength();
        jd.stiffness = r->GetStiffness();
        jd.damping = r->GetDamping();
        made = world->CreateJoint(&jd);
      }
      if (made) joints.emplace_back(j, made);
    }
  }

  /// Takes the game's state: poses, velocities, motors and limits (not timed).
  void follow() {
    for (auto& [o, r] : bodies) {
      if (o->GetType() != b2_dynamicBody) continue;
      r->SetTransform(o->GetPosition(), o->GetAngle());
      r->SetLinearVelocity(o->GetLinearVelocity());
      r->SetAngularVelocity(o->GetAngularVelocity());
      r->SetAwake(o->IsAwake());
    }
    for (auto& [o, r] : joints)
      if (o->GetType() == e_revoluteJoint) {
        auto* a = static_cast<b2RevoluteJoint*>(o);
        auto* b = static_cast<b2RevoluteJoint*>(r);
        b->EnableMotor(a->IsMotorEnabled());
        b->SetMotorSpeed(a->GetMotorSpeed());
        b->SetMaxMotorTorque(a->GetMaxMotorTorque());
        b->EnableLimit(a->IsLimitEnabled());
      }
  }
};

/// The raw world has no contact filter of its own: each human's fixtures get one negative group,
/// so that, as in the game, a human's limbs do not collide with each other.
void groupHumans(World& w, Mirror& m) {
  std::map<const eng::GameObject*, int16_t> groupOf;
  for (size_t i = 0; i < w.humans.size(); ++i) groupOf[w.humans[i]] = int16_t(-1 - int(i));
  for (auto& [o, r] : m.bodies) {
    eng::Rigidbody2D* rb = eng::phys::bodyOf(o);
    if (!rb) continue;
    const eng::GameObject* top = &rb->gameObject();
    while (top->parent()) top = top->parent();
    auto it = groupOf.find(top);
    if (it == groupOf.end()) continue;
    for (b2Fixture* f = r->GetFixtureList(); f; f = f->GetNext()) {
      b2Filter filter = f->GetFilterData();
      filter.groupIndex = it->second;
      f->SetFilterData(filter);
    }
  }
}

void BM_HumansStanding(benchmark::State& state) {
  const int n = int(state.range(0));
  World w(n);
  Mirror m(w.box2d());
  groupHumans(w, m);
  Timing& t = results()[n];
  for (auto _ : state) {
    double game = 0, raw = 0;
    for (int i = 0; i < kFramesPerIteration; ++i) {
      m.follow();
      double t0 = threadSeconds();
      m.world->Step(kH, 8, 3);
      double t1 = threadSeconds();
      w.engine.frame(kH);
      double t2 = threadSeconds();
      raw += t1 - t0;
      game += t2 - t1;
      t.steps += w.engine.lastSteps();
    }
    t.raw += raw;
    t.game += game;
    state.SetIterationTime(game + raw);
  }
  state.counters["humans_standing"] = w.standing();
  state.counters["bodies"] = double(w.box2d().GetBodyCount());
}
BENCHMARK(BM_HumansStanding)->Arg(10)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

// ---- one bullet's paint ----

/// One bullet in the upper body paints every picture below it and the head's: 14 pictures.
void BM_BulletPaint(benchmark::State& state) {
  World w(1);
  eng::GameObject* h = w.humans[0];
  auto* body = h->transform().find("Head/UpperBody")->gameObject().getComponent<HumanController>();
  std::vector<Pixel*> pics = h->getComponentsInChildren<Pixel>();
  std::vector<std::vector<eng::Color32>> fresh;
  for (Pixel* p : pics) fresh.push_back(p->texture->pixels());
  eng::Vec2 at = body->transform().transformPoint({0.03f, 0.05f});
  const bool wholeEntry = state.range(0) == 1;
  double total = 0;
  long count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (size_t i = 0; i < pics.size(); ++i) pics[i]->texture->setPixels(fresh[i]);
    body->health = 100;
    body->damageMultiply = 1;
    body->damageTicker = 0;  // repeated hits with no time between would burst the limb
    body->particleSpawnTicker = 0.1f;
    state.ResumeTiming();
    double t0 = threadSeconds();
    if (wholeEntry) {
      body->Hit(at, 30, 0);
    } else {
      // What the bullet entry paints: damage 30 is painted as 200 on the limb's own subtree and
      // as itself on the parent's picture.
      float dm = body->damageMultiply;
      for (Pixel* p : body->gameObject().getComponentsInChildren<Pixel>()) p->DirectHit(at, 200.f / 180 * dm, 200.f / 30, 2);
      if (Pixel* parent = h->transform().find("Head")->gameObject().getComponent<Pixel>())
        parent->DirectHit(at, 30.f / 180 * dm, 30.f / 40, 2);
    }
    total += threadSeconds() - t0;
    ++count;
    state.PauseTiming();
    if (wholeEntry)
      for (auto& fx : body->woundsGameObjects)
        if (fx) w.scene.destroy(fx.get());
    body->woundsGameObjects.clear();
    body->woundsPositions.clear();
    body->woundCount = 0;
    w.scene.flushDestroy();
    state.ResumeTiming();
  }
  (wholeEntry ? g_bulletUs : g_paintUs) = 1e6 * total / double(std::max(1L, count));
  state.counters["pictures"] = double(pics.size());
}
BENCHMARK(BM_BulletPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::runAll(argc, argv)) return 1;
  std::printf("\none bullet hit's paint (14 pictures): %.1f us; the whole bullet entry: %.1f us\n", g_paintUs,
              g_bulletUs);
  bench::SummaryTable table({"humans", "bodies", "raw Box2D us/step", "full game us/step", "ratio (goal <= 1.20 at 50, <= 1.30 at 100)"});
  for (auto& [n, t] : results())
    if (t.steps > 0 && t.raw > 0)
      table.row({std::to_string(n), std::to_string(14 * n), bench::num(1e6 * t.raw / double(t.steps)),
                 bench::num(1e6 * t.game / double(t.steps)), bench::num(t.game / t.raw, 3)});
  table.print();
  return 0;
}
