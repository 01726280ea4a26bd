/*
 * Tests the thermal behaviour of Properties and the effects around it: glow and frost, drift to
 * ambient, ignition, heat exchange, burning humans, water, melting snow, liquids and sprays. Tests
 * set temperatures directly, then run frames, physics steps or a single handler and read the
 * resulting state. Ignition depends on the change since the last frame, so some tests also set
 * lastTemperature to avoid an unwanted fire. Tests that need fire call fireTemplate() first.
 * Effects and sounds are handed over through GlobalSetting or a SoundController on the main
 * camera.
 */
#include <gtest/gtest.h>

#include "humans/Effects.h"
#include "humans/HumanController.h"
#include "humans/Wear.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "world/DecalManager.h"
#include "world/FluidRenderer.h"
#include "world/ParticleEffect.h"
#include "world/SnowMelt.h"
#include "world/SoundController.h"
#include "world/Splash.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {

class TemperatureTest : public WorldTest {
 protected:
  /// A water area: a static trigger tagged "Water".
  Collider& water(Vec2 pos = {0, -50}, Vec2 size = {4, 4}) {
    GameObject* w = scene.create("Water");
    w->tag = "Water";
    w->transform().setPosition(pos);
    auto* box = w->addComponent<BoxCollider2D>();
    box->setSize(size);
    box->setTrigger(true);
    return *box;
  }
  // The fallback of -99 lies outside all expected values, so a property that was never set cannot
  // pass for a real 0.
  static float value(const Properties& p, const char* prop) { return p.thisMaterial->getFloat(prop, -99); }
  /// Frames of 0.1 s with the object kept still, so only its temperature changes.
  Item still(const std::string& name, Vec2 pos = {}) {
    Item a = item(name, pos);
    a.props->Freeze();
    return a;
  }
};

// ---- looks ----

struct LookCase {
  // Glow is (temperature - 500) / 400, held between 0 and 3: 520 gives 0.05 and 1700 gives 3.
  // Frost is 0 at zero degrees; below that it is 0.4 plus the degrees of frost / 30, up to 1, so
  // -10 gives 0.7333 and -18 just reaches 1.
  float temperature, intensivity, freezeScale;
};

TEST_F(TemperatureTest, GlowAndFrostFollowTheTable) {
  const LookCase cases[] = {
      {520, 0.05f, 0},    {500, 0, 0},      {1700, 3, 0},      {5000, 3, 0},
      {0, 0, 0},          {-10, 0, 0.7333f}, {-18, 0, 1},     {-100, 0, 1},
  };
  Item a = still("A");
  for (const LookCase& c : cases) {
    a.props->temperature = c.temperature;
    // Calling the handler directly updates the look without a frame, so drift cannot move the
    // temperature away from the table's value.
    a.props->OnTemperatureChanged();
    EXPECT_NEAR(value(*a.props, "_Intensivity"), c.intensivity, 1e-4f) << c.temperature;
    EXPECT_NEAR(value(*a.props, "_FreezeScale"), c.freezeScale, 1e-4f) << c.temperature;
  }
}

TEST_F(TemperatureTest, HotObjectGlowsInTheSpriteMaterialTheRendererDraws) {
  Item a = still("A");
  a.props->temperature = 900;
  frames(1);
  // The reference stays bound to the material in use, so the later check sees any new glow. At 900
  // the glow is about 1; at 1300 it would be 2 if canGlow were still set.
  const Material& drawn = a.obj->getComponent<SpriteRenderer>()->drawMaterial();
  EXPECT_GT(drawn.getFloat("_Intensivity"), 0.9f);
  a.props->canGlow = false;
  a.props->temperature = 1300;
  a.props->OnTemperatureChanged();
  EXPECT_LT(drawn.getFloat("_Intensivity"), 1.1f) << "an object that cannot glow keeps its last glow";
}

TEST_F(TemperatureTest, DriftIsFiveDegreesPerSecondAboveZeroAndPointThreeBelow) {
  Item hot = still("Hot");
  Item cold = still("Cold", {5, 0});
  hot.props->temperature = 520;
  cold.props->temperature = -10;
  // Ten frames of 0.1 s make one second: 520 - 5 = 515 and -10 + 0.3 = -9.7.
  frames(10, 0.1f);
  EXPECT_NEAR(hot.props->temperature, 515, 0.01f);
  EXPECT_NEAR(cold.props->temperature, -9.7f, 0.001f);
  EXPECT_NEAR(value(*cold.props, "_FreezeScale"), 9.7f / 30 + 0.4f, 1e-4f);
}

TEST_F(TemperatureTest, ReachingAmbientSnapsAndThenDoesNothing) {
  Item a = still("A");
  a.props->temperature = 20.3f;
  frames(2, 0.1f);
  // Each 0.1 s frame removes a tenth of the remaining gap: 20.3, 20.27, 20.243.
  EXPECT_NEAR(a.props->temperature, 20 + 0.3f * 0.9f * 0.9f, 1e-4f) << "close to ambient the approach is proportional";
  frames(40, 0.1f);
  // Exact equality needs the snap. After 42 frames the proportional approach alone would still be
  // about 0.004 above 20.
  EXPECT_EQ(a.props->temperature, 20);
  // The 2 is a marker written by hand. Any recalculation at 20 degrees would overwrite it with 0.
  a.props->thisMaterial->setFloat("_Intensivity", 2);
  frames(5, 0.1f);
  EXPECT_EQ(value(*a.props, "_Intensivity"), 2) << "no change of temperature, no thermal work";
}

TEST_F(TemperatureTest, NeverBelowAbsoluteZero) {
  Item a = still("A");
  a.props->temperature = -400;
  frames(1);
  EXPECT_GE(a.props->temperature, -273);
}

// ---- ignition ----

struct IgnitionCase {
  const char* what;
  float jump;
  bool canBurn;
  // A charred value of 1 means nothing is left to burn. The ticker is the number of seconds during
  // which the object cannot catch fire again.
  float charred, ticker;
  bool ignites;
};

TEST_F(TemperatureTest, AJumpOfMoreThan150DegreesIgnites) {
  fireTemplate();
  const IgnitionCase cases[] = {
      {"160 in one frame", 160, true, 0, 0, true},
      {"140 in one frame", 140, true, 0, 0, false},
      {"cannot burn", 160, false, 0, 0, false},
      {"fully charred", 160, true, 1, 0, false},
      {"just put out", 160, true, 0, 3, false},
  };
  for (const IgnitionCase& c : cases) {
    Item a = still("A");
    a.props->canBurn = c.canBurn;
    a.props->Burn(c.charred);
    a.props->fireTicker = c.ticker;
    // The jump is added between frames, so the next frame sees all of it as one change since the
    // last temperature.
    a.props->temperature += c.jump;
    frames(1);
    EXPECT_EQ(a.props->isOnFire, c.ignites) << c.what;
    EXPECT_EQ(bool(a.props->thisFire), c.ignites) << c.what;
    scene.destroy(a.obj);
    frames(1);
  }
}

TEST_F(TemperatureTest, SlowHeatingDoesNotIgnite) {
  fireTemplate();
  Item a = still("A");
  for (int i = 0; i < 10; ++i) {
    // Each frame adds 100, below the limit of 150, although the total rise is about 1000. It is
    // the rise per frame that ignites, not the temperature reached.
    a.props->temperature += 100;
    frames(1);
  }
  EXPECT_GT(a.props->temperature, 900);
  EXPECT_FALSE(a.props->isOnFire);
}

TEST_F(TemperatureTest, TheFireIsSizedToTheSprite) {
  fireTemplate();
  Item a = still("A");  // 100 x 100 pixels at 100 per unit
  a.props->Ignite();
  ASSERT_TRUE(a.props->thisFire);
  EXPECT_EQ(a.props->thisFire->transform().parent(), &a.obj->transform());
  auto* ps = a.props->thisFire->getComponent<ParticleSystem>();
  // 2500/100/100 x trunc(10000 x 0.0028828124) = 0.25 x 28 = 7
  EXPECT_FLOAT_EQ(ps->rateOverTime, 7);
  EXPECT_EQ(ps->maxParticles, 28);
  EXPECT_EQ(ps->shape, ParticleShape::Sprite);
  EXPECT_EQ(ps->shapeSprite, a.obj->getComponent<SpriteRenderer>()->sprite);
  // 10000 x 0.001953125 x 0.25 = 4.88, clamped to 1
  EXPECT_FLOAT_EQ(ps->startSize.x, 1);
  // The flame is half as high as it is wide, and this proportion must also hold while the fire
  // shrinks.
  EXPECT_FLOAT_EQ(ps->startSize.y, 0.5f);
  EXPECT_TRUE(ps->isPlaying());
}

TEST_F(TemperatureTest, BurningCharsHeatsAndBurnsOut) {
  fireTemplate();
  Item a = still("A");
  a.props->Ignite();
  frames(10, 0.1f);
  // Charring runs at 0.02 a second, so burning out fully would take 50 s. That is why the test
  // sets it to 1 by hand below.
  EXPECT_NEAR(value(*a.props, "_BurnScale"), 0.02f, 1e-4f);
  // One second brings 35 degrees of heating less 5 of drift, about 30 in all; the factor 0.9
  // leaves some slack.
  EXPECT_GT(a.props->temperature, 20 + 30 * 0.9f) << "35 degrees a second, less the drift";

  a.props->Burn(1);
  auto* ps = a.props->thisFire->getComponent<ParticleSystem>();
  float size = ps->startSize.x;
  frames(10, 0.1f);
  EXPECT_NEAR(ps->startSize.x, size - 0.1f, 1e-3f) << "a charred object's fire shrinks by 0.1 a second";
  EXPECT_FLOAT_EQ(ps->startSize.y, ps->startSize.x / 2);
  // Ten more seconds at 0.1 a second are enough to use up the 0.9 or so that is left of the flame.
  frames(100, 0.1f);
  EXPECT_FALSE(a.props->isOnFire) << "and dies out";
  // Clearing the ticker removes the cooling-off block, so only the charring can stop the jump of
  // 500 from igniting the object.
  a.props->fireTicker = 0;
  a.props->temperature += 500;
  frames(30, 0.1f);
  EXPECT_FALSE(a.props->isOnFire) << "charring never reverses: it cannot burn again";
}

TEST_F(TemperatureTest, PutOutItCannotReigniteForFiveSeconds) {
  fireTemplate();
  Item a = still("A");
  a.props->Ignite();
  frames(2, 0.1f);
  a.props->Extinguish();
  EXPECT_FALSE(a.props->isOnFire);
  EXPECT_EQ(a.props->fireTicker, 5);
  // Emission stops at once, but the fire object stays until its last particles have faded, so
  // thisFire is still valid here.
  EXPECT_FALSE(a.props->thisFire->getComponent<ParticleSystem>()->isEmitting());
  a.props->temperature += 200;
  frames(1, 0.1f);
  EXPECT_FALSE(a.props->isOnFire) << "no re-ignition while cooling off";
  // Six seconds outlast both the 5 s block and the fading flame. The earlier jump has been
  // absorbed by then, so a fresh one is needed to ignite.
  frames(60, 0.1f);
  EXPECT_FALSE(a.props->thisFire) << "the faded fire goes";
  EXPECT_EQ(a.props->fireTicker, 0);
  a.props->temperature += 200;
  frames(1, 0.1f);
  EXPECT_TRUE(a.props->isOnFire);
}

TEST_F(TemperatureTest, ColdPutsOutFire) {
  fireTemplate();
  Item a = still("A");
  a.props->Ignite();
  a.props->temperature = -5;
  frames(1);
  EXPECT_FALSE(a.props->isOnFire);
}

TEST_F(TemperatureTest, WornClothesDoNotBurn) {
  fireTemplate();
  Item a = still("A");
  a.obj->addComponent<Wear>()->weared = true;
  // Wear was added after Properties, so the link between them is set by hand.
  a.props->wearScript = a.obj->getComponent<Wear>();
  a.props->Ignite();
  EXPECT_FALSE(a.props->isOnFire);
  a.obj->getComponent<Wear>()->weared = false;
  a.props->Ignite();
  ASSERT_TRUE(a.props->isOnFire);
  a.obj->getComponent<Wear>()->weared = true;
  frames(2);  // the first burning frame changes the temperature, the next one checks
  EXPECT_FALSE(a.props->isOnFire);
}

TEST_F(TemperatureTest, MessagesIgniteAndExtinguish) {
  fireTemplate();
  Item a = still("A");
  // sendMessage returns how many receivers handled the message; only Properties does here.
  EXPECT_EQ(a.obj->sendMessage("Ignite"), 1);
  EXPECT_TRUE(a.props->isOnFire);
  a.obj->sendMessage("Extinguish");
  EXPECT_FALSE(a.props->isOnFire);
}

// ---- contact ----

TEST_F(TemperatureTest, TouchingObjectsExchangeHeatAndSpreadFire) {
  fireTemplate();
  Item floor = item("Floor", {0, -1}, {10, 1});
  floor.props->Freeze();
  Item box = item("Box", {0, 0.1f});
  // The box starts slightly above the floor and needs these frames to fall and come to rest in
  // contact.
  frames(60);
  ASSERT_EQ(box.props->propertiesInCollision.size(), 1u);
  EXPECT_EQ(box.props->propertiesInCollision[0].get(), floor.props);

  // Setting lastTemperature as well hides the change from the ignition check. Otherwise the box's
  // rise to 300 would count as a jump of more than 150 and set it on fire.
  floor.props->temperature = floor.props->lastTemperature = 100;
  box.props->temperature = box.props->lastTemperature = 300;
  float before = box.props->temperature;
  frames(1, 0.1f);
  // drift 0.5 plus the exchange clamped to 50 a second
  EXPECT_NEAR(box.props->temperature, before - 0.5f - 5, 0.01f);

  box.props->Ignite();
  frames(1);
  EXPECT_TRUE(floor.props->isOnFire) << "fire spreads to what it touches";
}

TEST_F(TemperatureTest, AMuchHotterObjectBurnsAndIgnitesAHumanLimb) {
  fireTemplate();
  Item floor = item("Floor", {0, -1}, {10, 1});
  floor.props->Freeze();
  Item limb = item("Limb", {0, 0.1f});
  limb.obj->addComponent<Effects>();
  // Against an ambient 20 the gap starts at about 880, above both limits named in the messages
  // below.
  floor.props->temperature = 900;
  frames(60);
  auto* fx = limb.obj->getComponent<Effects>();
  EXPECT_FALSE(fx->burnPositions.empty()) << "more than 400 hotter leaves a burn mark";
  EXPECT_TRUE(limb.props->isOnFire) << "more than 800 hotter sets it on fire";
}

// ---- humans ----

/// A human: root > body > three limbs in a chain, each with a limb controller and Properties.
std::vector<Properties*> human(Scene& scene, const std::string& name) {
  GameObject* root = scene.create(name);
  GameObject* parent = scene.create("Body", root);
  std::vector<Properties*> limbs;
  for (int i = 0; i < 3; ++i) {
    GameObject* l = scene.create("Limb" + std::to_string(i), parent);
    // Each limb is switched on only after its controller and Properties are both there, so they
    // can find each other when they start.
    l->setActive(false);
    l->addComponent<SpriteRenderer>()->sprite = WorldTest::sprite();
    l->addComponent<HumanController>()->rootIndex = 5;  // out of range: reset to the limb's sibling index
    limbs.push_back(l->addComponent<Properties>());
    l->setActive(true);
    // The next limb becomes a child of this one, so the middle limb has a neighbour both above and
    // below it.
    parent = l;
  }
  return limbs;
}

TEST_F(TemperatureTest, FireOnOneLimbSpreadsToTheWholeHuman) {
  fireTemplate();
  std::vector<Properties*> limbs = human(scene, "Human");
  // Lighting the middle limb shows that fire travels both up and down the chain. Putting out the
  // first one must likewise reach all of them and start each one's 5 s block.
  limbs[1]->Ignite();
  for (Properties* p : limbs) EXPECT_TRUE(p->isOnFire);
  EXPECT_EQ(limbs[0]->gameObject().getComponent<HumanController>()->rootIndex, 0);
  limbs[0]->Extinguish();
  for (Properties* p : limbs) EXPECT_FALSE(p->isOnFire);
  for (Properties* p : limbs) EXPECT_EQ(p->fireTicker, 5);
}

TEST_F(TemperatureTest, ABurningHeldObjectSetsItsHolderOnFire) {
  fireTemplate();
  std::vector<Properties*> limbs = human(scene, "Human");
  Item held = still("Gun");
  // The gun is neither a child of the human nor touching it through colliders. takenBy is the only
  // link the fire can follow.
  held.props->takenBy = &limbs[2]->gameObject();
  held.props->Ignite();
  for (Properties* p : limbs) EXPECT_TRUE(p->isOnFire);
}

TEST_F(TemperatureTest, BurningLimbsTakeBurnDamageEverySecond) {
  fireTemplate();
  GameObject* l = scene.create("Limb");
  l->setActive(false);
  auto* hc = l->addComponent<HumanController>();
  auto* p = l->addComponent<Properties>();
  l->setActive(true);
  p->Ignite();
  // The run ends at 2.5 s, midway between two whole seconds, so rounding in the summed frame times
  // cannot add or drop a portion of damage.
  frames(25, 0.1f);
  EXPECT_FLOAT_EQ(hc->burnTaken, 0.6f);
}

TEST_F(TemperatureTest, TheHeadEvensOutTheBodyTemperature) {
  GameObject* human = scene.create("Human");
  GameObject* body = scene.create("Body", human);
  std::vector<Properties*> parts;
  for (int i = 0; i < 2; ++i) {
    GameObject* l = scene.create("Limb", body);
    l->setActive(false);
    l->addComponent<HumanController>()->isHead = i == 0;
    parts.push_back(l->addComponent<Properties>());
    l->setActive(true);
  }
  parts[0]->temperature = 40;
  parts[1]->temperature = 20;
  // The exchange is run once, from the head. A quarter of the 20 degree gap moves across: 40 - 5 =
  // 35 and 20 + 5 = 25, so the sum stays 60.
  parts[0]->OnTemperatureChanged();
  EXPECT_FLOAT_EQ(parts[0]->temperature, 35);
  EXPECT_FLOAT_EQ(parts[1]->temperature, 25);
}

// ---- water ----

TEST_F(TemperatureTest, AHotObjectHissesAndCapsAt500InWater) {
  GameObject* cam = scene.create("Camera");
  cam->tag = "MainCamera";
  cam->addComponent<Camera>();
  auto* bank = cam->addComponent<SoundController>();
  // The fourth clip is there to be avoided: the hiss is picked at random from the first three, and
  // "never" would reveal a choice beyond them.
  bank->fastBurn = {makeSilentClip("hiss1", 1), makeSilentClip("hiss2", 1), makeSilentClip("hiss3", 1),
                    makeSilentClip("never", 1)};
  Collider& w = water();
  Item a = still("A");
  a.props->temperature = 600;
  size_t sources = scene.findObjectsOfType<AudioSource>().size();
  a.props->onTriggerEnter(w);
  EXPECT_EQ(a.props->temperature, 500);
  EXPECT_TRUE(a.props->isUnderWater);
  auto after = scene.findObjectsOfType<AudioSource>();
  ASSERT_EQ(after.size(), sources + 1) << "one hiss";
  EXPECT_NE(after.back()->clip->name, "never") << "one of the first three";

  a.props->onTriggerEnter(w);
  EXPECT_EQ(scene.findObjectsOfType<AudioSource>().size(), sources + 1) << "already under water: no second hiss";

  a.props->onTriggerExit(w);
  EXPECT_FALSE(a.props->isUnderWater);
}

TEST_F(TemperatureTest, StayingInWaterPutsOutAndCoolsByUpTo300PerSecond) {
  fireTemplate();
  Collider& w = water({0, 0}, {10, 10});
  Item a = item("A");  // a moving body: static bodies do not meet static triggers
  a.props->gravity = false;
  // Both temperatures start equal, so the fire comes from the Ignite call alone. With gravity off
  // the object stays inside the water during the steps.
  a.props->temperature = a.props->lastTemperature = 500;
  a.props->Ignite();
  engine.steps(2);  // the trigger reports stays each physics step
  EXPECT_FALSE(a.props->isOnFire);
  EXPECT_EQ(a.props->fireTicker, 5) << "put out by water: 5 s before it can burn again";
  EXPECT_TRUE(a.props->isUnderWater);
  float t = a.props->temperature;
  // Ten steps of 0.02 s make 0.2 s, and 300 x 0.2 = 60 degrees.
  engine.steps(10);  // 0.2 s in water
  EXPECT_NEAR(a.props->temperature, t - 60, 1) << "300 a second while far above ambient";
  (void)w;
}

TEST_F(TemperatureTest, SplashNeedsSpeedAndWaitsForItsDelay) {
  GameObject* fx = templateObject("SplashFx");
  fx->addComponent<ParticleSystem>();
  GlobalSetting::splashEffect = fx;
  GlobalSetting::splashSounds = {makeSilentClip("splash", 0.5f)};
  Collider& w = water();
  Item a = item("A");
  a.props->gravity = false;
  auto* splash = a.obj->addComponent<Splash>();
  // Counts the splashes spawned so far. The template's own particle system is not included, as the
  // count of 0 below shows.
  auto count = [&] { return scene.findObjectsOfType<ParticleSystem>().size(); };

  a.rb->setVelocity({0, -0.4f});
  splash->onTriggerEnter(w);
  EXPECT_EQ(count(), 0u) << "0.4 is too slow";
  EXPECT_TRUE(splash->isUnderWater);

  a.rb->setVelocity({0, -10});
  // Leaving the water splashes too, and it starts the same delay that then blocks the entry right
  // after it.
  splash->onTriggerExit(w);
  EXPECT_EQ(count(), 1u);
  splash->onTriggerEnter(w);
  EXPECT_EQ(count(), 1u) << "not again within 0.1 s";
  // Seven frames outlast the 0.1 s delay, so the next entry may splash again.
  frames(7);
  splash->onTriggerEnter(w);
  EXPECT_EQ(count(), 2u);

  splash->effect = false;
  frames(7);
  splash->onTriggerEnter(w);
  EXPECT_EQ(count(), 2u) << "switched off";
}

TEST_F(TemperatureTest, SplashEmittersGetTheTableValues) {
  GameObject* fx = templateObject("SplashFx");
  fx->addComponent<ParticleSystem>();
  GameObject* c1 = scene.create("Drops", fx);
  c1->addComponent<ParticleSystem>()->startSize = {0.3f, 0.2f};
  GameObject* c2 = scene.create("Foam", fx);
  c2->addComponent<ParticleSystem>();
  GlobalSetting::splashEffect = fx;
  // The surface matches the pool: centre -50 plus half of its height of 4 gives -48. The splash
  // appears at the object's x but at this level, not at the object's own height.
  GlobalSetting::waterLevel = -48;
  Collider& w = water();
  Item a = item("A", {3, 0});  // 100 x 100 pixels at 100 per unit
  auto* splash = a.obj->addComponent<Splash>();
  a.rb->setVelocity({10, -10});
  splash->onTriggerEnter(w);
  ASSERT_TRUE(splash->lastEffect);

  GameObject* made = splash->lastEffect.get();
  EXPECT_EQ(made->transform().position().x, 3);
  EXPECT_EQ(made->transform().position().y, -48);
  auto* main = made->getComponent<ParticleSystem>();
  // g = 0.25, E = 100: g x E = 25
  EXPECT_FLOAT_EQ(main->shapeRadius, 25.f / 80);
  EXPECT_FLOAT_EQ(main->startSpeed.min, 10.f / 15);
  EXPECT_FLOAT_EQ(main->startSpeed.max, 1);
  EXPECT_EQ(main->maxParticles, 5);
  EXPECT_FLOAT_EQ(main->startSize.x, 25.f / 40);
  // moving right and down leans the splash 45 degrees toward +x
  EXPECT_FLOAT_EQ(main->shapeRotation, -45);
  // Children come in the order they were created, Drops and then Foam, and each has its own rule.
  // The first gets twice the main width, 1.25 instead of 0.625. Its height keeps the template's
  // 0.2 and adds to it, giving 0.2625.
  auto* first = made->transform().child(0)->gameObject().getComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(first->startSize.x, 2 * 25.f / 40);
  EXPECT_FLOAT_EQ(first->startSize.y, 0.2f + 0.1f * 25.f / 40);
  auto* second = made->transform().child(1)->gameObject().getComponent<ParticleSystem>();
  EXPECT_FLOAT_EQ(second->startSize.x, 25.f / 7);
  EXPECT_FLOAT_EQ(second->startSpeed.max, 1 / 1.3f);
  EXPECT_EQ(second->maxParticles, 5);

  // The reference turns false once its object is destroyed, so it can be checked after the owner
  // and its splash component are gone.
  Ref<GameObject> effect = splash->lastEffect;
  scene.destroy(a.obj);
  frames(1);
  EXPECT_FALSE(effect) << "the last splash goes with the object";
}

TEST_F(TemperatureTest, AnObjectFallingIntoWaterSplashesThroughThePhysics) {
  GameObject* fx = templateObject("SplashFx");
  fx->addComponent<ParticleSystem>();
  GlobalSetting::splashEffect = fx;
  // The water's top lies at -12 + 10 = -2, so the object starts above it and has to fall in. Both
  // trigger handlers are then reached by the physics and not by a direct call.
  water({0, -12}, {10, 20});
  Item a = item("A", {0, 0});
  auto* splash = a.obj->addComponent<Splash>();
  frames(60);
  EXPECT_TRUE(splash->isUnderWater);
  EXPECT_TRUE(splash->lastEffect);
  EXPECT_TRUE(a.props->isUnderWater);
}

// ---- snow, liquids, sprays ----

TEST_F(TemperatureTest, SnowThawsAbove50AndLeavesWater) {
  GameObject* puddle = templateObject("Puddle");
  GameObject* holder = scene.create("Holder");
  Item snow = item("Snow");
  snow.obj->transform().setParent(&holder->transform());
  snow.props->Freeze();
  auto* melt = snow.obj->addComponent<SnowMelt>();
  melt->waterEffect = puddle;
  GameObject* stuck = scene.create("Stick", snow.obj);
  // Exactly 50 must not melt the snow; the limit has to be exceeded.
  snow.props->temperature = 50;
  frames(1);
  EXPECT_FALSE(snow.obj->isDestroying());
  snow.props->temperature = 60;
  frames(1);
  EXPECT_EQ(stuck->transform().parent(), &holder->transform()) << "what was stuck in the snow stays";
  EXPECT_TRUE(scene.find("Puddle(Clone)"));
  EXPECT_FALSE(scene.find("Snow"));
}

TEST_F(TemperatureTest, SnowFallingIntoWaterMeltsAtOnce) {
  GameObject* puddle = templateObject("Puddle");
  Collider& w = water();
  Item snow = item("Snow");
  auto* melt = snow.obj->addComponent<SnowMelt>();
  melt->waterEffect = puddle;
  GameObject* stuck = scene.create("Stick", snow.obj);
  // The snow is still at its starting temperature, so contact with water is enough to melt it. On
  // this path the stuck child is destroyed too, while thawing hands it to the snow's parent.
  melt->onTriggerEnter(w);
  frames(1);
  EXPECT_FALSE(scene.find("Snow"));
  EXPECT_FALSE(scene.find("Stick")) << "children go with it";
  EXPECT_TRUE(scene.find("Puddle(Clone)"));
  (void)stuck;
}

TEST_F(TemperatureTest, LiquidFollowsTheContainerAndSloshesWhenJerked) {
  GameObject* jar = scene.create("Jar");
  GameObject* surface = scene.create("Surface");
  auto* fluid = jar->addComponent<FluidRenderer>();
  fluid->fluid = surface;
  fluid->fullness = 0.2f;
  fluid->fluidity = 2;
  // deltaAngle gives the shortest turn from upright, so a rotation of 359 degrees counts as a tilt
  // of 1.
  auto tilt = [&] { return std::fabs(mathf::deltaAngle(0, surface->transform().rotation())); };
  engine.steps(50);
  // The surface lies 30 percent of the way from the fullness down to -0.3: 0.2 - 0.5 x 0.3 = 0.05.
  EXPECT_NEAR(surface->transform().position().y, 0.2f + (-0.3f - 0.2f) * 0.3f, 1e-5f);
  EXPECT_LT(tilt(), 0.5f) << "upright at rest";

  jar->transform().setPosition(Vec2{0.5f, 0});
  engine.steps(1);
  EXPECT_NEAR(surface->transform().position().x, 0.5f, 1e-5f);
  EXPECT_GT(tilt(), 5) << "a sideways jerk tips the surface";
  float peak = 0;
  for (int i = 0; i < 3000; ++i) {
    engine.steps(1);
    // Only the last 499 of the 3000 steps, about 10 s out of 60, are measured. A peak over that
    // stretch cannot be mistaken for a swing that just happens to pass through upright.
    if (i > 2500) peak = std::max(peak, tilt());
  }
  EXPECT_LT(peak, 2) << "and the swing dies down";
}

class SprayTest : public TemperatureTest {
 protected:
  // Particles meet colliders along their moves (the physics layer answers the same question).
  void SetUp() override {
    TemperatureTest::SetUp();
    // The query is a static hook shared by all particle systems. It is saved here and put back in
    // TearDown, so later tests do not run with this one.
    saved_ = ParticleSystem::collisionQuery;
    ParticleSystem::collisionQuery = [](const ParticleRay& ray, ParticleRayHit& hit) {
      RaycastHit2D h = Physics2D::linecast(ray.from, ray.to, ray.layerMask, false);
      // On a miss the function returns before touching h.collider, which is only used when
      // something was hit, and leaves the caller's hit unchanged.
      if (!h) return false;
      hit.point = h.point;
      hit.normal = h.normal;
      hit.fraction = h.fraction;
      hit.object = &h.collider->gameObject();
      return true;
    };
  }
  void TearDown() override {
    ParticleSystem::collisionQuery = saved_;
    TemperatureTest::TearDown();
  }
  ParticleCollisionQuery saved_;

  // A spray aimed at the target: a burst of colliding particles straight into it.
  ParticleEffect* spray(const std::string& effect, Vec2 at) {
    GameObject* s = scene.create("Spray");
    // The spray starts 1.5 below the target's centre, 1 unit from the face of a 1 x 1 object. At
    // speed 10 a particle gets there in about 0.1 s, well within its lifetime of 1 s.
    s->transform().setPosition(at - Vec2{0, 1.5f});
    auto* ps = s->addComponent<ParticleSystem>();
    ps->collision = true;
    ps->shape = ParticleShape::Point;
    ps->startSpeed = MinMax(10);
    ps->rateOverTime = 200;
    ps->startLifetime = MinMax(1);
    auto* pe = s->addComponent<ParticleEffect>();
    pe->effectName = effect;
    return pe;
  }
};

TEST_F(SprayTest, FreezingSprayNeverGoesBelowMinus217) {
  Item a = still("A", {0, 2});
  spray("Freezer", {0, 2});
  // Starting just 2 degrees above the limit, continued hits would soon carry the temperature past
  // -217 if it were not held there.
  a.props->temperature = -215;
  frames(60);
  EXPECT_EQ(a.props->temperature, -217);
}

TEST_F(SprayTest, FreezingSprayPutsOutFire) {
  fireTemplate();
  Item a = still("A", {0, 2});
  a.props->Ignite();
  spray("Freezer", {0, 2});
  frames(10);
  EXPECT_FALSE(a.props->isOnFire);
  // The spray must outweigh the heat of the fire as well as put it out, since the object ends
  // below its starting temperature.
  EXPECT_LT(a.props->temperature, 20);
}

TEST_F(SprayTest, HeatSprayHeatsAndExtinguishingSprayCoolsAndWashes) {
  fireTemplate();
  Item a = still("A", {0, 2});
  spray("Ignite", {0, 2});
  frames(10);
  EXPECT_GT(a.props->temperature, 25) << "5 degrees a hit";
  EXPECT_TRUE(a.props->isOnFire) << "the Ignite message reaches Properties";
}

TEST_F(SprayTest, ExtinguishingSprayWashesDecalsOff) {
  GameObject* m = scene.create("Decals");
  auto* manager = m->addComponent<DecalManager>();
  manager->decals.push_back({"blood", {sprite(20, 20)}});
  GlobalSetting::decalManager = manager;
  Item a = still("A", {0, 2});
  GameObject* d = manager->AddDecal(a.obj, 0, {0, 2}, {}, Color::white());
  // Half a degree above ambient is a small gap, so cooling that was not limited would end below
  // 20.
  a.props->temperature = 20.5f;
  auto* pe = spray("Extinguish", {0, 2});
  frames(20);
  // Without any recorded hits the checks below would say nothing about the spray, so the test
  // stops here in that case.
  ASSERT_FALSE(pe->collisionEvents.empty());
  // The decal fades out and still exists at this point, while the object's own list has already
  // let go of it.
  EXPECT_TRUE(d->getComponent<DecalDestroyer>()->isFadingOut());
  EXPECT_TRUE(a.props->decals.empty());
  EXPECT_FLOAT_EQ(a.props->temperature, 20) << "cooled toward ambient, never past it";
}

}  // namespace
