/*
 * Checks particle systems by advancing the engine in small fixed frames and reading back particle
 * counts, ages, positions and velocities. The fixture builds a fresh emitter per call and seeds
 * the random generator before each test. Tests either let a rate or bursts produce particles over
 * time, or set the rate to zero and call emit() for an exact number. Expected values come from
 * rate, lifetime and elapsed time, so changing the default frame length or an emitter's settings
 * shifts the counts.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTestUtil.h"

using namespace eng;

namespace {

class ParticleTest : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Random::seed(7);
  }
  void TearDown() override {
    // The query is static and would outlive the test that set it, along with the object pointer
    // its lambda captured, so it is cleared before the base fixture tears down.
    ParticleSystem::collisionQuery = nullptr;
    RenderFixture::TearDown();
  }
  // The settings are applied after the component is added, so the system may already be playing
  // when this returns. A rate of 0 leaves emission to bursts or emit().
  ParticleSystem* emitter(float rate = 10, float life = 1) {
    auto* o = scene.create("Emitter");
    auto* ps = o->addComponent<ParticleSystem>();
    ps->rateOverTime = rate;
    ps->startLifetime = life;
    ps->startSpeed = 1;
    return ps;
  }
  // At the default step, 50 frames make one second; the frame counts in the tests below are worked
  // out from that.
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
};

/// Remembers the objects it was told about.
class ParticleListener : public Component {
  COMPONENT(ParticleListener, Component)
 public:
  std::vector<std::string> heard;
  void onParticleCollision(GameObject& other) { heard.push_back(other.name); }
};
REGISTER_COMPONENT(ParticleListener)

}  // namespace

TEST_F(ParticleTest, EmitsAgesAndDiesInScaledTime) {
  ParticleSystem* ps = emitter(10, 2);
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  frames(25);  // 0.5 s
  EXPECT_NEAR(ps->particleCount(), 5, 1);
  for (auto& p : ps->particles()) {
    // The oldest particle has lived at most 0.5 s of its 2 s, so about 1.5 s remain; 1.4 leaves
    // some slack.
    EXPECT_GT(p.remainingLifetime, 1.4f);
    EXPECT_LE(p.remainingLifetime, 2.f);
  }
  float oldest = ps->particles().front().remainingLifetime;
  frames(25);
  EXPECT_NEAR(ps->particleCount(), 10, 1);
  EXPECT_NEAR(ps->particles().front().remainingLifetime, oldest - 0.5f, 0.05f) << "the first one is still there";
  // Three seconds have now passed, longer than one lifetime, so deaths balance births at 10 x 2 =
  // 20.
  frames(100);
  EXPECT_NEAR(ps->particleCount(), 20, 1) << "steady state: rate x lifetime";
  for (auto& p : ps->particles()) EXPECT_GT(p.remainingLifetime, 0.f);
}

TEST_F(ParticleTest, StandsStillAtTimeScaleZeroUnlessUnscaled) {
  ParticleSystem* scaled = emitter(20, 2);
  ParticleSystem* real = emitter(20, 2);
  real->useUnscaledTime = true;
  frames(10);
  int nScaled = scaled->particleCount(), nReal = real->particleCount();
  ASSERT_GT(nScaled, 0);
  Vec2 pos = scaled->particles().front().position;
  Time::setTimeScale(0);
  // 0.6 s of real time at 20 per second adds about 12 particles to the unscaled system, and none
  // reach the end of their 2 s life, so the count can only grow.
  frames(30);
  EXPECT_EQ(scaled->particleCount(), nScaled);
  EXPECT_EQ(scaled->particles().front().position, pos) << "frozen in place";
  EXPECT_GT(real->particleCount(), nReal + 5) << "menu effects go on in real time";
  Time::setTimeScale(1);
  frames(5);
  EXPECT_GT(scaled->particleCount(), nScaled);
}

TEST_F(ParticleTest, PhysicsStepsRunByHandAdvanceParticlesToo) {
  ParticleSystem* ps = emitter(50, 10);
  engine.steps(50);  // one second of steps and a frame of no time
  EXPECT_NEAR(ps->particleCount(), 50, 2);
}

TEST_F(ParticleTest, StopEmittingLetsParticlesFadeAndStopClearsThem) {
  ParticleSystem* ps = emitter(30, 0.5f);
  frames(10);
  ASSERT_GT(ps->particleCount(), 0);
  ps->stopEmitting();
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isAlive());
  int n = ps->particleCount();
  frames(5);
  EXPECT_LE(ps->particleCount(), n) << "no new ones";
  // 0.6 s is longer than the 0.5 s lifetime, so even the last particle emitted is gone.
  frames(30);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isAlive());
  EXPECT_FALSE(ps->isPlaying());
  ps->play();
  frames(10);
  EXPECT_GT(ps->particleCount(), 0);
  ps->stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, BurstsMaxParticlesAndNonLoopingEnd) {
  ParticleSystem* ps = emitter(0, 10);
  ps->looping = false;
  ps->duration = 1;
  ps->maxParticles = 25;
  // The second burst fires at 0.5 s and again at 0.6 s, so 10 + 2 x 10 = 30 particles are asked
  // for and the cap leaves 25.
  ps->bursts = {{0.f, 10, 1, 0.f}, {0.5f, 10, 2, 0.1f}};
  ps->stopAction = StopAction::Destroy;
  // The emitter may already be running with its earlier settings; stopping, clearing and playing
  // again starts the burst clock from zero.
  ps->stop(true, true);
  ps->play();
  frames(10);  // 0.2 s: the first burst only
  EXPECT_EQ(ps->particleCount(), 10);
  frames(45);  // 1.1 s: both cycles of the second burst, capped
  EXPECT_EQ(ps->particleCount(), 25);
  EXPECT_FALSE(ps->isEmitting()) << "a system that does not loop stops after its duration";
  Ref<GameObject> obj(&ps->gameObject());
  // Ten more seconds bring the clock to 11.1 s, past the 10.6 s at which particles born at 0.6 s
  // die. From here ps must not be used, only the Ref.
  frames(500);
  EXPECT_FALSE(obj) << "destroyed once its last particle died";
}

TEST_F(ParticleTest, StoppedBeforeItsFirstParticleItStillRunsItsStopAction) {
  ParticleSystem* ps = emitter(10, 1);
  ps->startDelay = 1;  // nothing emitted yet
  ps->stopAction = StopAction::Destroy;
  ps->play();
  frames(5);
  ASSERT_EQ(ps->particleCount(), 0);
  Ref<GameObject> obj(&ps->gameObject());
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  // The stop action does not run inside stop() but in a later update, which is why frames are
  // needed before the object is gone.
  frames(2);
  EXPECT_FALSE(obj) << "stopped with nothing alive: done, and destroyed";

  ParticleSystem* again = emitter(10, 1);
  again->startDelay = 1;
  again->stopAction = StopAction::Destroy;
  again->play();
  frames(2);
  Ref<GameObject> kept(&again->gameObject());
  again->stop();
  again->play();  // played again before the next update: it goes on
  frames(2);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(again->isPlaying());
}

TEST_F(ParticleTest, ChildSystemsPlayAndStopWithTheirParent) {
  ParticleSystem* parent = emitter(10, 1);
  auto* co = scene.create("Child", &parent->gameObject());
  auto* child = co->addComponent<ParticleSystem>();
  child->playOnAwake = false;
  // Both are stopped explicitly so that the child's playing state below can only come from the
  // parent's play().
  parent->stop(true, true);
  child->stop(false, true);
  EXPECT_FALSE(child->isPlaying());
  parent->play();
  EXPECT_TRUE(child->isPlaying());
  parent->stopEmitting();
  EXPECT_FALSE(child->isEmitting());
}

TEST_F(ParticleTest, GravityAndSimulationSpace) {
  ParticleSystem* world = emitter(0, 5);
  world->simulationSpace = SimulationSpace::World;
  world->gravityModifier = 1;
  world->startSpeed = 0;
  world->shape = ParticleShape::Point;
  ParticleSystem* local = emitter(0, 5);
  local->startSpeed = 0;
  local->shape = ParticleShape::Point;
  world->emit(1);
  local->emit(1);
  frames(50);  // 1 s
  EXPECT_NEAR(world->particles()[0].velocity.y, -9.8f, 0.05f);
  // Free fall for 1 s covers 9.8 / 2 = 4.9 units; the wide tolerance allows for the error of
  // integrating in 0.02 s steps.
  EXPECT_NEAR(world->particles()[0].position.y, -4.9f, 0.3f);
  world->transform().setPosition(Vec2{10, 0});
  local->transform().setPosition(Vec2{10, 0});
  EXPECT_NEAR(world->worldPosition(world->particles()[0]).x, 0, 1e-4f) << "world particles stay behind";
  EXPECT_NEAR(local->worldPosition(local->particles()[0]).x, 10, 1e-4f) << "local ones move with the emitter";
}

TEST_F(ParticleTest, ShapesPlaceParticlesWhereTheySay) {
  ParticleSystem* ps = emitter(0, 5);
  ps->startSpeed = 1;
  ps->shape = ParticleShape::Circle;
  ps->shapeRadius = 0.5f;
  ps->emitFromEdge = true;
  // No frame runs in this test, so particles are examined exactly as they were born, before any
  // movement.
  ps->emit(50);
  for (auto& p : ps->particles()) {
    EXPECT_NEAR(p.position.length(), 0.5f, 1e-4f);
    EXPECT_NEAR(Vec2::dot(p.velocity, p.position.normalized()), 1.f, 1e-4f) << "outward";
  }
  // Without clearing, the next loop would also judge particles placed by the previous shape.
  ps->clear();
  // a sprite shape emits only from opaque pixels: here the right half
  auto t = Texture::create(10, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 5; x < 10; ++x) t->setPixel32(x, y, {255, 255, 255, 255});
  ps->shape = ParticleShape::Sprite;
  // Ten pixels at 100 per unit, centred, span -0.05 to 0.05; the scale of 2 doubles that, so the
  // opaque right half covers x from 0 to 0.1.
  ps->shapeSprite = Sprite::create(t, {}, {0.5f, 0.5f}, 100);
  ps->shapeScale = {2, 2};
  ps->emit(200);
  ASSERT_EQ(ps->particleCount(), 200);
  for (auto& p : ps->particles()) {
    EXPECT_GE(p.position.x, 0.f);
    EXPECT_LE(p.position.x, 0.1f + 1e-5f);
    EXPECT_LE(std::fabs(p.position.y), 0.1f + 1e-5f);
  }
  ps->clear();
  ps->shape = ParticleShape::Cone;
  ps->shapeAngle = 30;
  ps->shapeRotation = -90;  // along +x
  ps->emit(100);
  for (auto& p : ps->particles()) {
    // At the cone's 30 degree limit, speed 1 leaves cos 30 = 0.866 along x, just above the bound.
    EXPECT_GT(p.velocity.x, 0.85f);
    EXPECT_LE(std::fabs(p.velocity.angle()), 30.01f);
  }
}

TEST_F(ParticleTest, CollisionsBounceAndAreReportedToBothSides) {
  auto* ground = scene.create("Ground");
  auto* groundEar = ground->addComponent<ParticleListener>();
  ParticleSystem::collisionQuery = [ground](const ParticleRay& r, ParticleRayHit& hit) {
    // Only a downward crossing counts, so from.y - to.y is above zero and the division is sound.
    // Going from -0.9 to -1.1 gives f = 0.1 / 0.2 = 0.5.
    if (r.from.y >= -1 && r.to.y < -1) {  // a floor at y = -1
      float f = (r.from.y + 1) / (r.from.y - r.to.y);
      hit.point = Vec2::lerp(r.from, r.to, f);
      hit.normal = {0, 1};
      hit.fraction = f;
      hit.object = ground;
      return true;
    }
    return false;
  };
  ParticleSystem* ps = emitter(0, 5);
  auto* ear = ps->gameObject().addComponent<ParticleListener>();
  ps->simulationSpace = SimulationSpace::World;
  ps->shape = ParticleShape::Point;
  ps->startSpeed = 0;
  ps->gravityModifier = 1;
  ps->collision = true;
  ps->bounce = 0.5f;
  ps->emit(3);
  bool reported = false;
  // Falling one unit takes about 0.45 s, some 23 frames. The loop ends at the first report, so
  // later bounces cannot add to the listeners' lists.
  for (int i = 0; i < 60 && !reported; ++i) {
    frames(1);
    std::vector<ParticleCollisionEvent> ev;
    if (ps->collisionEvents(*ground, ev) > 0) {
      reported = true;
      // All three start at the same point at rest and land in the same frame: three events, but a
      // single message to each listener.
      EXPECT_EQ(ev.size(), 3u);
      EXPECT_NEAR(ev[0].intersection.y, -1, 1e-4f);
      // The event carries the velocity from before the bounce, about -4.4 after a one unit fall.
      EXPECT_LT(ev[0].velocity.y, -3.f);
    }
  }
  ASSERT_TRUE(reported);
  EXPECT_EQ(ear->heard, (std::vector<std::string>{"Ground"})) << "once per object per frame";
  EXPECT_EQ(groundEar->heard, (std::vector<std::string>{"Emitter"}));
  for (auto& p : ps->particles()) {
    EXPECT_GE(p.position.y, -1.f);
    EXPECT_GT(p.velocity.y, 0.f) << "bounced up";
  }
}

TEST_F(ParticleTest, ColourAndSizeOverLifetime) {
  ParticleSystem* ps = emitter(0, 2);
  ps->startColor = {1, 0.5f, 0, 1};
  ps->colorOverLifetime = true;
  ps->endSizeScale = 3;
  ps->startSize = {0.2f, 0.1f};
  ps->emit(1);
  frames(50);  // half its life
  const Particle& p = ps->particles()[0];
  Color c = ps->currentColor(p);
  // Alpha fades from 1 to 0 over the life while the other channels keep the start colour.
  EXPECT_NEAR(c.a, 0.5f, 0.02f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  // The size factor runs from 1 to 3 and is 2 at half life, so 0.2 x 0.1 becomes 0.4 x 0.2.
  EXPECT_NEAR(ps->currentSize(p).x, 0.4f, 0.01f);
  EXPECT_NEAR(ps->currentSize(p).y, 0.2f, 0.01f);
}
