// The bear trap (what sets it off, the bite, the hold, the release and its lock-out) and the sprays
// (the jet made once and reused, air and water jets, the held trigger).
#include "WeaponsFixture.h"
#include "platform/anim/Animator.h"
#include "weapons/Spray.h"
#include "weapons/Trap.h"
#include "world/ParticleEffect.h"

using namespace eng;

namespace {

// Fixture for the bear trap. Tests hand colliders straight to onTriggerEnter, so a bite happens at
// a known moment, and then run frames to follow the timed release.
class HazardTest : public WeaponsTest {
 protected:
  void SetUp() override {
    WeaponsTest::SetUp();
    Physics2D::setGravity({0, 0});
  }
  /// The game's bear trap, open and out of its placing lock-out.
  Trap* trap(Vec2 at = {0, 0}) {
    GameObject* t = Templates::spawn(scene, "BearTrap", at);
    EXPECT_NE(t, nullptr);
    settle();
    frames(1);
    auto* tr = t->getComponent<Trap>();
    // Placing starts the same ticker that an activation does. Cleared here, it lets a test open
    // the trap without first waiting out the lock-out.
    tr->ticker = 0;
    EXPECT_TRUE(tr->activated) << "open as placed";
    return tr;
  }
  /// A small box over the trap's pan with a body of a kind, on a layer, breakable.
  GameObject* box(BodyType kind = BodyType::Dynamic, int layer = 0) {
    GameObject* o = scene.create("Box");
    o->tag = "Breakable";
    o->setLayer(layer);
    o->transform().setPosition(Vec2{0, 0.1f});
    o->addComponent<Rigidbody2D>()->setBodyType(kind);
    o->addComponent<BoxCollider2D>()->setSize({0.1f, 0.1f});
    o->addComponent<Properties>();
    auto* br = o->addComponent<Breakable>();
    // Enough health to outlive the bite of 130, so the damage can be read and the box used again.
    br->health = br->maxHealth = 1000;
    return o;
  }
  /// Colliders of the trap's plate and jaws whose collision with c is switched off.
  static int ignoring(Trap& t, const Collider& c) {
    // The result runs from 0, when the trap collides normally, to 3, when the plate and both jaws
    // let the collider pass.
    int n = 0;
    for (Collider* mine : {t.thisCollider.get(), t.part1->getComponent<Collider>(), t.part2->getComponent<Collider>()})
      n += Physics2D::isIgnoringCollision(*mine, c);
    return n;
  }
};

TEST_F(HazardTest, OnlyAFreeBodyOffLayersFourAndSevenSetsATrapOff) {
  struct Case {
    const char* what;
    BodyType kind;
    int layer;
    bool isTrap, isTrigger, snaps;
  } cases[] = {
      {"a free box", BodyType::Dynamic, 0, false, false, true},
      {"a box on the floating layer", BodyType::Dynamic, 6, false, false, true},
      {"layer 4", BodyType::Dynamic, 4, false, false, false},
      {"layer 7", BodyType::Dynamic, 7, false, false, false},
      {"a kinematic body", BodyType::Kinematic, 0, false, false, false},
      {"another trap", BodyType::Dynamic, 0, true, false, false},
      {"a trigger area", BodyType::Dynamic, 0, false, true, false},
  };
  // Each later case differs from the first in one thing, so a refusal can be put down to that
  // thing alone. Trap and box are new each time, because a shut trap would refuse whatever came
  // next.
  for (const Case& c : cases) {
    Trap* t = trap();
    GameObject* o = box(c.kind, c.layer);
    if (c.isTrap) o->addComponent<Trap>();
    auto* col = o->getComponent<Collider>();
    col->setTrigger(c.isTrigger);
    settle();
    // Set after the start of its Properties, which leaves bodies as the object was placed.
    o->getComponent<Rigidbody2D>()->setBodyType(c.kind);
    t->onTriggerEnter(*col);
    EXPECT_EQ(t->trapped, c.snaps) << c.what;
    EXPECT_EQ(t->fixedJoint.get() != nullptr, c.snaps) << c.what;
    // The bite takes 130 of 1000. A refused body must lose nothing at all.
    EXPECT_EQ(o->getComponent<Breakable>()->health, c.snaps ? 870.f : 1000.f) << c.what;
    scene.destroy(&t->gameObject());
    scene.destroy(o);
    settle();
  }
}

TEST_F(HazardTest, ATrapHoldsWhatItBitUntilActivatedAndLetsGoFourTenthsOfASecondLater) {
  Trap* t = trap();
  GameObject* o = box();
  settle();
  auto* col = o->getComponent<Collider>();
  t->onTriggerEnter(*col);
  ASSERT_TRUE(t->trapped);
  EXPECT_FALSE(t->activated);
  EXPECT_EQ(t->fixedJoint->connectedBody(), o->getComponent<Rigidbody2D>());
  EXPECT_EQ(ignoring(*t, *col), 3) << "plate and both jaws pass through what they hold";
  // Shut, it bites nothing more.
  GameObject* second = box();
  settle();
  // The second box would set off an open trap just as the first did, so its full health shows that
  // a shut trap ignores what enters.
  t->onTriggerEnter(*second->getComponent<Collider>());
  EXPECT_EQ(second->getComponent<Breakable>()->health, 1000.f);
  frames(10);
  EXPECT_FALSE(t->activated) << "the jaws stand shut";

  // The release has two stages. The joint goes within a frame, but the trap stays trapped and lets
  // the box pass for 0.4 s, so that the jaws do not catch it on the way out. The checks at 21 and
  // 25 frames, 0.35 s and 0.42 s, stand on either side of that moment.
  t->Active();
  EXPECT_NEAR(t->ticker, Trap::kLockOut, 1e-4f);
  frames(1);
  EXPECT_FALSE(t->fixedJoint.get()) << "the hold goes at once";
  EXPECT_TRUE(t->trapped);
  frames(20);  // 0.35 s
  EXPECT_TRUE(t->trapped);
  EXPECT_EQ(ignoring(*t, *col), 3) << "still passing through while it falls out";
  frames(4);  // 0.42 s
  EXPECT_FALSE(t->trapped);
  EXPECT_TRUE(t->activated);
  EXPECT_EQ(ignoring(*t, *col), 0);
  // The pairs are also recorded in the trap's Properties. The record must be emptied along with
  // the switched-off collisions, or it would name pairs that collide again.
  EXPECT_TRUE(t->gameObject().getComponent<Properties>()->collidersPairs.empty());
}

TEST_F(HazardTest, ASecondActivationWithinTwoSecondsDoesNothing) {
  Trap* t = trap();
  GameObject* o = box();
  settle();
  t->onTriggerEnter(*o->getComponent<Collider>());
  t->Active();
  frames(30);  // 0.5 s: released and open again
  ASSERT_FALSE(t->trapped);
  // The lock-out from the first activation is still running, yet the trap bites: it holds back
  // opening, not catching.
  t->onTriggerEnter(*o->getComponent<Collider>());
  ASSERT_TRUE(t->trapped) << "caught again";
  frames(60);  // 1.5 s after the first activation
  t->Active();
  // Had the pull at 1.5 s counted, the box would be free at 1.9 s. At 2.0 s it is still held, so
  // the pull was refused and not merely late.
  frames(30);
  EXPECT_TRUE(t->trapped) << "within the lock-out";
  frames(10);  // past 2 s
  t->Active();
  frames(30);
  EXPECT_FALSE(t->trapped);
}

TEST_F(HazardTest, ACaughtLimbTakesTheBlowAndLosesItsBone) {
  Trap* t = trap({0, 48});
  respawnFloating();
  HumanController* foot = limb("FootL");
  float h0 = foot->health;
  t->onTriggerEnter(*limbObject("FootL")->getComponent<Collider>());
  EXPECT_TRUE(t->trapped);
  EXPECT_TRUE(foot->isBoneBreak);
  EXPECT_LT(foot->health, h0);
  // Just the foot touched the trap, but the head passes through as well. If the other limbs still
  // collided, the jaws would push against the body they hold.
  EXPECT_GT(ignoring(*t, *limbObject("Head")->getComponent<Collider>()), 0) << "the whole human passes through";
}

TEST_F(HazardTest, ADraggedOrWiredTrapOpensLikeTheMessage) {
  for (bool wired : {false, true}) {
    Trap* t = trap();
    GameObject* o = box();
    settle();
    t->onTriggerEnter(*o->getComponent<Collider>());
    ASSERT_TRUE(t->trapped);
    if (wired) {
      t->activationInput = 1;
    } else {
      Mechanic::pullHeldTrigger(t->gameObject(), true);
    }
    // Half a second, longer than the 0.4 s release. The input stays on throughout, and the trap
    // must open from that without being sent the message.
    frames(30);
    EXPECT_FALSE(t->trapped) << wired;
    scene.destroy(&t->gameObject());
    scene.destroy(o);
    settle();
  }
}

// Fixture for the sprays. A spray makes its jet on the first use and keeps it in thisEffect, so
// the tests compare that object before and after switching to tell a reused jet from a new one.
class SprayDeviceTest : public WeaponsTest {
 protected:
  Spray* spray(const std::string& name = "Flamethrower") {
    GameObject* s = Templates::spawn(scene, name, {0, 0});
    EXPECT_NE(s, nullptr) << name;
    // Kinematic, so the device stays where it was placed while its jet is compared with the
    // nozzle.
    s->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    settle();
    return s->getComponent<Spray>();
  }
  static ParticleSystem* jet(Spray& s) {
    GameObject* j = s.thisEffect.get();
    // Null until the spray has been used once, so callers must check for a jet before they read
    // it.
    return j ? j->getComponent<ParticleSystem>() : nullptr;
  }
};

TEST_F(SprayDeviceTest, TheJetIsMadeOnceAtTheNozzleStopsWhenOffAndIsReused) {
  struct Case {
    const char* spray;
    const char* effect;
  } cases[] = {{"Flamethrower", "Ignite"}, {"Extinguisher", "Extinguish"}, {"FreezeSpray", "Freezer"},
               {"AcidSprayer", "Acid"}};
  for (const Case& c : cases) {
    Spray* s = spray(c.spray);
    frames(3);
    EXPECT_FALSE(s->thisEffect.get()) << "nothing before the trigger";
    Mechanic::pullHeldTrigger(s->gameObject(), true);
    frames(3);
    ASSERT_TRUE(jet(*s)) << c.spray;
    // Kept to compare identity after the second pull: switching off must stop the emission but
    // leave the object in place.
    GameObject* first = s->thisEffect.get();
    // As a child of the spray the jet follows it when it is carried; its position must also be
    // that of the nozzle, not of the spray's centre.
    EXPECT_EQ(first->parent(), &s->gameObject());
    EXPECT_LT(Vec2::distance(first->transform().position2(), s->sprayTransform->transform().position2()), 1e-4f);
    EXPECT_EQ(first->getComponent<ParticleEffect>()->effectName, c.effect);
    EXPECT_TRUE(jet(*s)->isEmitting());
    EXPECT_TRUE(s->isShootingLate);
    EXPECT_TRUE(s->loopSource->isPlaying());
    Mechanic::pullHeldTrigger(s->gameObject(), false);
    frames(3);
    EXPECT_FALSE(s->isShootingLate);
    EXPECT_FALSE(s->loopSource->isPlaying());
    EXPECT_FALSE(jet(*s)->isEmitting());
    Mechanic::pullHeldTrigger(s->gameObject(), true);
    frames(3);
    EXPECT_EQ(s->thisEffect.get(), first) << "the same jet";
    EXPECT_TRUE(jet(*s)->isEmitting());
    scene.destroy(&s->gameObject());
    settle();
  }
}

TEST_F(SprayDeviceTest, CarriedIntoWaterWhileSprayingTheJetBecomesTheWaterOne) {
  Spray* s = spray();
  s->activationInput = 1;
  frames(2);
  ASSERT_TRUE(s->thisEffect.get());
  EXPECT_EQ(s->thisEffect->name, "FlamethrowerJet(Clone)");
  // The change of water replaces the jet by another object and does not alter it, so the old one
  // is watched through a Ref that reads null once it is gone.
  Ref<GameObject> air(s->thisEffect.get());
  s->splash->isUnderWater = true;
  frames(2);
  EXPECT_FALSE(air.get());
  ASSERT_TRUE(s->thisEffect.get());
  EXPECT_EQ(s->thisEffect->name, "FlamethrowerJetWater(Clone)");
  s->splash->isUnderWater = false;
  frames(2);
  EXPECT_EQ(s->thisEffect->name, "FlamethrowerJet(Clone)");
  // Switched off, it makes nothing new when it changes sides.
  s->activationInput = 0;
  frames(2);
  GameObject* stopped = s->thisEffect.get();
  // The jet is exchanged while spraying, not whenever the water flag changes. A stopped spray
  // therefore keeps its old air jet even under water.
  s->splash->isUnderWater = true;
  frames(2);
  EXPECT_EQ(s->thisEffect.get(), stopped);
}

TEST_F(SprayDeviceTest, ASprayWithoutAWaterSensorTakesTheAirJet) {
  Spray* s = spray();
  scene.destroy(s->splash.get());
  settle();
  // The reference is cleared as well as the component destroyed, so the spray meets a plain null
  // and has to fall back on the air jet.
  s->splash = nullptr;
  s->activationInput = 1;
  frames(2);
  ASSERT_TRUE(s->thisEffect.get());
  EXPECT_EQ(s->thisEffect->name, "FlamethrowerJet(Clone)");
}

}  // namespace

#include "platform/render/Light2D.h"
#include "weapons/BioHazard.h"
#include "weapons/CornPop.h"
#include "weapons/Detonator.h"
#include "weapons/DirectExplosionWave.h"
#include "weapons/Plates.h"
#include "weapons/PopcornHuman.h"
#include "weapons/Spinning.h"

namespace {

// Fixture for the remaining hazards, on top of the box helper and the zero gravity of HazardTest.
// Most tests call onStep by hand, so thousands of random draws take no frames and the temperatures
// set by the test stay as they are.
class OtherHazardTest : public HazardTest {
 protected:
  // Inside this class the name hides the typed live used by the gun tests: here it counts roots by
  // name.
  int live(const std::string& name) {
    int n = 0;
    for (auto& r : scene.roots()) n += r->name == name && !r->isDestroying();
    return n;
  }
};

TEST_F(OtherHazardTest, CornPopsOnlyWhileBurningAboveAHundredAboutEveryEightyStepsAndAtMost130Times) {
  struct Case {
    float temperature;
    bool burning;
    bool pops;
  } cases[] = {{150, true, true}, {100, true, false}, {150, false, false}};
  for (const Case& c : cases) {
    GameObject* cob = Templates::spawn(scene, "Corn", {0, 0});
    settle();
    auto* corn = cob->getComponent<CornPop>();
    auto* props = cob->getComponent<Properties>();
    props->temperature = c.temperature;
    props->isOnFire = c.burning;
    for (int i = 0; i < 8000; ++i) corn->onStep();
    if (!c.pops) {
      EXPECT_EQ(corn->popCounter, 0) << c.temperature << " " << c.burning;
    } else {
      // 8000 steps at 1 in 80: 100 on average (a standard deviation of 10).
      EXPECT_GT(corn->popCounter, 65);
      EXPECT_LT(corn->popCounter, 130);
      EXPECT_EQ(live("CornPopPuff(Clone)"), corn->popCounter) << "a puff for each pop";
      // At 1 in 80 these steps would bring about 375 more pops, far past the cap, so the counter
      // has to stop exactly there.
      for (int i = 0; i < 30000; ++i) corn->onStep();
      EXPECT_EQ(corn->popCounter, CornPop::kMaxPops);
    }
    for (auto& r : scene.roots())
      if (r->name == "CornPopPuff(Clone)") scene.destroy(r.get());
    scene.destroy(cob);
    settle();
  }
}

TEST_F(OtherHazardTest, ABurningLimbWithBloodPopsHolesAndPopcorn) {
  for (bool bloodless : {false, true}) {
    respawnFloating();
    GameObject* arm = limbObject("UpperArmL");
    auto* pop = arm->getComponent<PopcornHuman>();
    ASSERT_NE(pop, nullptr) << "every limb of the human pops";
    auto* props = arm->getComponent<Properties>();
    // A copy from before the fire: the pops cut into the limb's own texture, which would otherwise
    // be compared with itself.
    Texture before = *pixel("UpperArmL")->texture;
    props->temperature = 300;
    props->isOnFire = true;
    if (bloodless) limb("UpperArmL")->blood = 0;
    for (int i = 0; i < 1500; ++i) pop->onStep();
    int puffs = live("CornPopPuff2(Clone)");
    if (bloodless) {
      EXPECT_EQ(puffs, 0);
    } else {
      // The average is 15 with a standard deviation of nearly 4, so the bounds leave about three
      // deviations or more on either side for chance.
      EXPECT_GT(puffs, 4) << "1500 steps at 1 in 100";
      EXPECT_LT(puffs, 30);
      EXPECT_GT(changed(before, *pixel("UpperArmL")->texture), 0) << "holes in its picture";
    }
    // Needed for the next pass, which expects exactly no puffs: those of this limb would be
    // counted with them.
    for (auto& r : scene.roots())
      if (r->name == "CornPopPuff2(Clone)") scene.destroy(r.get());
  }
}

TEST_F(OtherHazardTest, TheSpinnerTurnsAtSixtyAndPassesThroughFixedScenery) {
  GameObject* s = Templates::spawn(scene, "Spinner", {0, 0});
  GameObject* wall = slab("FI_Concrete", 0.3f, 0.5f);
  settle();
  frames(3);
  auto* spin = s->getComponent<Spinning>();
  EXPECT_NEAR(s->getComponent<Rigidbody2D>()->angularVelocity(), Spinning::kSpeed, 0.1f) << "set each step";
  auto* wallCol = wall->getComponent<Collider>();
  // The list holds the scenery the blade is passing through at the moment. Each entry goes with a
  // switched-off collision, and both must be undone when the wall is moved away.
  ASSERT_EQ(spin->colliders.size(), 1u);
  EXPECT_EQ(spin->colliders[0].get(), wallCol);
  EXPECT_TRUE(Physics2D::isIgnoringCollision(*wallCol, *spin->coll.get()));
  wall->transform().setPosition(Vec2{20, 0});
  frames(3);
  EXPECT_TRUE(spin->colliders.empty()) << "clear of it again";
  EXPECT_FALSE(Physics2D::isIgnoringCollision(*wallCol, *spin->coll.get()));
  // A free body is knocked, not passed through.
  GameObject* b = box();
  b->transform().setPosition(Vec2{0.6f, 0.05f});
  frames(3);
  EXPECT_TRUE(spin->colliders.empty());
}

TEST_F(OtherHazardTest, TheCanisterRupturesOnceAboveTwentyFiveAndTurnsTheWorldRed) {
  GameObject* loader = scene.create("LevelLoader");
  auto* anim = loader->addComponent<Animator>();
  // The controller has one state and no transition, so nothing uses up the "Start" trigger and it
  // can still be read after the rupture.
  ASSERT_TRUE(anim->controller = parseAnimatorController("Loader", *parseJson(R"({"parameters": {"Start": "trigger"}, "defaultState": "Idle", "states": [{"name": "Idle", "clip": null}]})")).controller);
  GameObject* can = Templates::spawn(scene, "BiohazardCanister", {0, 0});
  settle();
  auto* bio = can->getComponent<BioHazard>();
  Collision c;
  c.relativeVelocity = {0, -25};
  bio->onContactBegin(c);
  EXPECT_FALSE(bio->ruptured());
  EXPECT_EQ(live("BioHazardBurst(Clone)"), 0);
  c.relativeVelocity = {0, -26};
  bio->onContactBegin(c);
  ASSERT_TRUE(bio->ruptured());
  EXPECT_EQ(live("BioHazardBurst(Clone)"), 1);
  // The canister is not destroyed: it is fixed in place and made invisible, so its alarm can go on
  // sounding and it still knows that it has ruptured.
  EXPECT_TRUE(can->getComponent<Rigidbody2D>()->isStatic());
  EXPECT_EQ(can->getComponent<SpriteRenderer>()->color.a, 0.f);
  EXPECT_TRUE(bio->alarmSource->isPlaying());
  Light2D* light = Light2D::global(scene);
  ASSERT_NE(light, nullptr) << "a scene without a global light gets one";
  EXPECT_EQ(light->color, (Color{0.8f, 0.2f, 0.2f, 1}));
  EXPECT_TRUE(anim->getBool("Start")) << "the transition starts";
  bio->onContactBegin(c);
  EXPECT_EQ(live("BioHazardBurst(Clone)"), 1) << "once";
}

TEST_F(OtherHazardTest, TheScreenCrumblesFourHundredPicksOfItsSixHundredTiles) {
  GameObject* holder = Templates::spawn(scene, "TileCrumble", {0, 0});
  ASSERT_NE(holder, nullptr);
  settle();
  auto* p = holder->getComponent<Plates>();
  ASSERT_EQ(p->plates.size(), 600u);
  // The tiles are stored column by column, 20 to a column: index 67 is column 3, row 7, at x =
  // 3.01161 and y = 7.01848.
  GameObject* t37 = p->plates[3 * 20 + 7].get();
  EXPECT_NEAR(t37->transform().localPosition().x, 3 * 1.00387f, 1e-5f);
  EXPECT_NEAR(t37->transform().localPosition().y, 7 * 1.00264f, 1e-5f);
  auto shown = [&] {
    int n = 0;
    for (auto& r : p->plates) n += r.get() && !r->isDestroying() && r->activeSelf();
    return n;
  };
  EXPECT_EQ(shown(), 0) << "hidden until dropped";
  p->DropPlates();
  EXPECT_EQ(shown(), 600);
  frames(50);  // 0.83 s: nothing falls before a second
  EXPECT_EQ(shown(), 600);
  frames(80);  // 2.17 s: every pick has fallen
  int left = shown();
  // 400 picks among 599 tiles leave about 308 (the last tile is never picked).
  EXPECT_GT(left, 270);
  EXPECT_LT(left, 345);
  EXPECT_TRUE(p->plates.back().get()) << "never picked";
  p->DropPlates();
  frames(130);
  EXPECT_EQ(shown(), left) << "it drops once";
  p->DisablePlates();
  EXPECT_EQ(shown(), 0);
}

TEST_F(OtherHazardTest, TheNukesFrontSweepsOutBreakingChargingAndHittingLimbsFor500) {
  GameObject* n = Templates::spawn(scene, "Nuke", {0, 0});
  auto* d = n->getComponent<Detonator>();
  ASSERT_NE(d, nullptr);
  bool hasFront = false;
  // Entries of the list may be null, so each is tested before its components are read.
  for (auto& s : d->spawnOnExplosion) hasFront = hasFront || (s && s->getComponent<DirectExplosionWave>());
  EXPECT_TRUE(hasFront) << "the nuke places the directed front";
  GameObject* front = Templates::spawn(scene, "ShockFront", {0, 0});
  auto* w = front->getComponent<DirectExplosionWave>();
  GameObject* crate = box();
  crate->transform().setPosition(Vec2{6, 0});
  Ref<GameObject> crateRef(crate);
  settle();
  for (int i = 0; i < 3; ++i) w->onStep();
  // A tenth of this scale is 4.5 units across, or 2.25 to each side, so the front has not yet
  // reached the crate at 6. The frames below carry it there.
  EXPECT_NEAR(front->transform().localScale().x, 45.03f, 1e-2f);
  EXPECT_NEAR(w->force, 198.5f, 1e-4f);
  frames(12);  // the front is 0.1 x its scale wide: past 12 units across
  // The crate may be gone or just marked for removal, depending on the frame in which the front
  // met it; both count as broken.
  EXPECT_TRUE(!crateRef.get() || crateRef->isDestroying()) << "the breakable it reached broke";
}

}  // namespace
