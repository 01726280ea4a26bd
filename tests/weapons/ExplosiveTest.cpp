// Detonators: arming once, the delay, the fan of rays with linear falloff counted per ray, chain
// reactions, the underwater blast, impact and land-mine triggers, the shock ring.
#include <cmath>

#include "WeaponsFixture.h"
#include "saves/SettingsData.h"
#include "weapons/DetonateOnImpact.h"
#include "weapons/Detonator.h"
#include "weapons/ExplosionWave.h"
#include "weapons/Staff.h"
#include "weapons/Sticky.h"
#include "humans/Wear.h"
#include "world/DecalManager.h"

using namespace eng;

namespace {

// Fixture for the blast tests. The helpers place bare objects whose numbers are known, and the
// tests then call Detonate, onStep or onContactBegin by hand wherever a result must not hang on
// the timing of frames. Fuses and flights are run with frames instead, at 60 to the second.
class ExplosiveTest : public WeaponsTest {
 protected:
  /// Live roots of that name.
  std::vector<GameObject*> named(const std::string& name) {
    std::vector<GameObject*> out;
    // Just the roots are searched, so an effect parented to another object is not counted. An
    // object already marked for destruction may still be in the list and is left out.
    for (auto& r : scene.roots())
      if (r->name == name && !r->isDestroying()) out.push_back(r.get());
    return out;
  }
  void SetUp() override {
    WeaponsTest::SetUp();
    // Without gravity a free target stays on y = 0, in line with the single ray, and any speed it
    // has comes from the blast. A test that needs weight must turn gravity on again itself.
    Physics2D::setGravity({0, 0});
  }
  /// A bare detonator at a point: one ray along +x unless told otherwise.
  Detonator* detonator(Vec2 at, int rays = 1, float radius = 5, float power = 1, float damage = 100) {
    // The bomb has no collider and no body, so rays of another blast cannot find it unless the
    // test adds one. With the defaults a target at distance x loses 100 x (1 - x / 5), and the
    // heat of 100 gives the same number.
    GameObject* o = scene.create("Bomb");
    o->transform().setPosition(at);
    auto* d = o->addComponent<Detonator>();
    d->raysCount = rays;
    d->explosionRadius = radius;
    d->explosionPower = power;
    d->explosionDamage = damage;
    d->temperatureAddition = 100;
    return d;
  }
  /// A small free box with its centre at x (on y = 0), a body of mass 1 and a breakable.
  GameObject* target(float x, float size = 0.2f) {
    // Mass 1 makes an impulse equal to the change of speed. Health of 10000 is far above what
    // these blasts take, so the target does not break and the damage can be read as the health
    // lost.
    GameObject* o = scene.create("Target");
    o->tag = "Breakable";
    o->transform().setPosition(Vec2{x, 0});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setMass(1);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({size, size});
    box->setSharedMaterial("DE_Wood");
    o->addComponent<Properties>();
    auto* br = o->addComponent<Breakable>();
    br->health = br->maxHealth = 10000;
    return o;
  }
};

TEST_F(ExplosiveTest, DamageHeatAndPushFallOffLinearlyToNothingAtTheRadius) {
  // Centre distance: half the radius takes half; at the radius and beyond (its face still inside
  // the reach) nothing, not even heat.
  struct Case {
    // With radius 5 and damage 100: 2.5 gives 100 x (1 - 0.5) = 50 and 1.25 gives 75. At 5.05 the
    // near face of the 0.2 box is at 4.95, so the ray can still meet it, yet the centre distance
    // decides and the result is 0.
    float x, damage;
  } cases[] = {{2.5f, 50}, {1.25f, 75}, {5.0f, 0}, {5.05f, 0}};
  for (const Case& c : cases) {
    GameObject* t = target(c.x);
    auto* br = t->getComponent<Breakable>();
    auto* props = t->getComponent<Properties>();
    float t0 = props->temperature;
    settle();
    detonator({0, 0})->Detonate({0, 0});
    EXPECT_NEAR(br->maxHealth - br->health, c.damage, 0.5f) << c.x;
    EXPECT_NEAR(props->temperature - t0, c.damage, 0.5f) << "heat " << c.x;
    // Both sides are booleans: the body must move exactly in the cases that take damage, so a push
    // without damage fails as well.
    EXPECT_EQ(t->getComponent<Rigidbody2D>()->velocity().length() > 0, c.damage > 0) << c.x;
    // The next case fires along the same line, where a target left over from this one could meet
    // the ray first.
    scene.destroy(t);
    settle();
  }
}

TEST_F(ExplosiveTest, EachRayPushesByPowerTimesTheDistance) {
  // The push grows with distance while damage falls: with power 3 a body at 1 gets speed 3 and one
  // at 2 gets speed 6.
  for (float x : {1.f, 2.f}) {
    GameObject* t = target(x, 0.1f);
    settle();
    detonator({0, 0}, 1, 5, 3)->Detonate({0, 0});
    // Impulse power x distance on a body of mass 1: the speed is 3 per unit of distance.
    EXPECT_NEAR(t->getComponent<Rigidbody2D>()->velocity().x, 3 * x, 1e-3f) << x;
    scene.destroy(t);
    settle();
  }
  // Every ray that reaches a body counts again: a near, wide body takes many.
  GameObject* wide = target(1, 1.0f);
  settle();
  // Damage of 0.001 a ray keeps the box whole even if all 360 rays hit. One ray of power 1 at
  // distance 1 would give a speed of about 1, so passing 20 needs the pushes of many rays to add
  // up.
  detonator({0, 0}, 360, 5, 1, 0.001f)->Detonate({0, 0});
  float v = wide->getComponent<Rigidbody2D>()->velocity().x;
  EXPECT_GT(v, 20) << "about 53 of 360 rays meet a 1-unit box whose centre is 1 away";
}

// The second activation comes at 1 s. Had it started the fuse again, the blast would come at 4 s,
// so a grenade gone at 3.07 s shows that the first one counts. The single explosion then shows
// that the second added no blast of its own.
TEST_F(ExplosiveTest, AGrenadeActivatedTwiceExplodesOnceThreeSecondsAfterTheFirst) {
  GameObject* g = Templates::spawn(scene, "Grenade", {0, 0});
  ASSERT_TRUE(g);
  auto* d = g->getComponent<Detonator>();
  EXPECT_FLOAT_EQ(d->delay, 3);
  // The Ref reads null once the grenade is destroyed. The raw pointer g must not be used after
  // that point.
  Ref<GameObject> ref(g);
  int blasts = 0;
  g->sendMessage("Active");
  frames(60);  // 1 s
  g->sendMessage("Active");
  frames(100);  // 2.67 s after the first
  EXPECT_TRUE(ref.get()) << "not yet";
  frames(24);  // 3.07 s
  EXPECT_FALSE(ref.get()) << "gone with its explosion";
  blasts = int(named("Explosion(Clone)").size());
  EXPECT_EQ(blasts, 1);
}

TEST_F(ExplosiveTest, ChainReactionsFollowAfterATenthToAFifthOfASecondWhenTheSettingIsOn) {
  for (bool on : {true, false}) {
    // The setting is shared by the whole program, not held by the detonators, so it has to be set
    // before the first blast reads it.
    SettingsData::current().ExplosionChainReaction = on;
    Detonator* first = detonator({0, 0}, 360);
    Detonator* second = detonator({2, 0}, 360);
    auto* box = second->gameObject().addComponent<BoxCollider2D>();
    // The rays need a collider to meet. Without this box the second bomb, 2 away and well inside
    // the radius of 5, would not be noticed in either pass.
    box->setSize({0.3f, 0.3f});
    Ref<GameObject> secondObj(&second->gameObject());
    settle();
    first->Detonate({0, 0});
    // The neighbour is armed inside the call to Detonate, but its own blast waits. The two checks
    // below bracket that wait: 4 frames end before 0.1 s and 13 frames end after 0.2 s.
    EXPECT_EQ(second->acivated, on);
    frames(4);  // 0.067 s
    EXPECT_TRUE(secondObj.get());
    frames(9);  // 0.217 s
    EXPECT_EQ(!secondObj.get(), on) << "chain " << on;
    // With the setting on, the second bomb has destroyed itself by now; with it off, it is still
    // there and must be cleared away.
    if (secondObj) scene.destroy(secondObj.get());
    settle();
  }
}

TEST_F(ExplosiveTest, UnderWaterTheBlastIsTheWaterOneAndItsSoundLiesDeeper) {
  GameObject* g = Templates::spawn(scene, "Grenade", {0, 0});
  auto* d = g->getComponent<Detonator>();
  ASSERT_TRUE(d->splash.get() || g->getComponent<Splash>());
  settle();
  // The flag is set by hand, so no water has to be placed and no frames are needed for the sensor
  // to notice it.
  g->getComponent<Splash>()->isUnderWater = true;
  d->Detonate({0, 0});
  EXPECT_FALSE(named("ExplosionUnderWater(Clone)").empty());
  EXPECT_TRUE(named("Explosion(Clone)").empty());
  auto sounds = named("ExplosionSound(Clone)");
  ASSERT_EQ(sounds.size(), 1u);
  // No frame has run since Detonate, so the grenade can still be read here for its depth, although
  // its blast removes it.
  EXPECT_NEAR(sounds[0]->transform().position().z, g->transform().position().z + 100, 1e-3f);
}

TEST_F(ExplosiveTest, AnImpactFiresAboveItsForceAndOnlyOnce) {
  for (float speed : {10.f, 11.f}) {
    Detonator* d = detonator({0, 0});
    auto* trigger = d->gameObject().addComponent<DetonateOnImpact>();
    trigger->detonator = d;
    trigger->detonateForce = 10;
    // The contact is built by hand with nothing but a speed, which makes the edge exact: 10
    // against a force of 10 does not fire, 11 does.
    Collision c;
    c.relativeVelocity = {0, -speed};
    trigger->onContactBegin(c);
    EXPECT_EQ(d->exploded(), speed > 10) << speed;
    EXPECT_EQ(trigger->isDetonated, speed > 10);
    settle();
  }
}

TEST_F(ExplosiveTest, ALandMineArmsWhenSomethingButWaterSteps) {
  ground();
  GameObject* mine = Templates::spawn(scene, "LandMine", {0, 0.2f});
  // Held as a Ref because the component goes when the mine explodes, and the checks below must be
  // able to ask whether it is still there.
  Ref<Detonator> d(mine->getComponent<Detonator>());
  // This test needs weight: the mine has to come to rest on the ground and the box has to fall on
  // it.
  Physics2D::setGravity({0, -9.8f});
  frames(30);
  ASSERT_TRUE(d.get());
  EXPECT_FALSE(d->acivated) << "resting on the ground arms nothing";
  water({-1, 0}, {1, 2});
  frames(5);
  ASSERT_TRUE(d.get());
  EXPECT_FALSE(d->acivated) << "water does not step on it";
  target(0, 0.2f)->transform().setPosition(Vec2{0, 0.45f});
  frames(20);
  // By this frame the mine may have exploded already, so a missing detonator counts as armed.
  // Testing acivated alone would read a null Ref.
  EXPECT_TRUE(!d.get() || d->acivated) << "a box dropped on it";
  frames(30);
  EXPECT_FALSE(d.get()) << "and it went off";
}

TEST_F(ExplosiveTest, TheShockRingGrowsFadesAndGoesAfterTwoHundredSteps) {
  GameObject* ring = Templates::spawn(scene, "ShockRing", {0, 0});
  auto* w = ring->getComponent<ExplosionWave>();
  Ref<GameObject> ref(ring);
  settle();
  // Stepped by hand to count exactly. From 0.03 the scale grows by 0.5 a step, to 99.53 after 199;
  // the tolerance of 0.01 would catch one step too many or too few. The next step is the last.
  for (int i = 0; i < 199; ++i) w->onStep();
  EXPECT_NEAR(ring->transform().localScale().x, 0.03f + 199 * 0.5f, 1e-2f);
  EXPECT_TRUE(ref.get());
  w->onStep();
  settle();
  EXPECT_FALSE(ref.get());
}

TEST_F(ExplosiveTest, AStickyChargeSticksOnceArmedButNotToTheGround) {
  GameObject* charge = Templates::spawn(scene, "StickyCharge", {0, 0});
  auto* sticky = charge->getComponent<Sticky>();
  GameObject* wall = slab("DE_Wood", 0.3f, 1);
  GameObject* floor = slab("Ground", 0.3f, 3);
  // One collision is filled again for each contact. The same wall is used before and after arming,
  // so arming is the sole difference between the first contact and the last.
  Collision c;
  c.otherCollider = wall->getComponent<Collider>();
  c.otherRigidbody = wall->getComponent<Rigidbody2D>();
  sticky->onContactBegin(c);
  EXPECT_TRUE(charge->getComponents<FixedJoint2D>().empty()) << "not armed yet";
  charge->sendMessage("Active");  // the detonator arms and passes "Activate" on
  EXPECT_TRUE(sticky->activated);
  c.otherCollider = floor->getComponent<Collider>();
  c.otherRigidbody = floor->getComponent<Rigidbody2D>();
  sticky->onContactBegin(c);
  EXPECT_TRUE(charge->getComponents<FixedJoint2D>().empty()) << "the ground";
  c.otherCollider = wall->getComponent<Collider>();
  c.otherRigidbody = wall->getComponent<Rigidbody2D>();
  sticky->onContactBegin(c);
  // Sticking makes two joints, one fixed and one distance joint. One of each also shows that the
  // two refused contacts left nothing behind.
  EXPECT_EQ(charge->getComponents<FixedJoint2D>().size(), 1u);
  EXPECT_EQ(charge->getComponents<DistanceJoint2D>().size(), 1u);
}

TEST_F(ExplosiveTest, TheRocketLauncherFiresRocketsThatFlyDownTheTubeAndBlowUpOnImpact) {
  for (float mirror : {1.f, -1.f}) {
    GameObject* l = Templates::spawn(scene, "RocketLauncher", {0, 0});
    ASSERT_TRUE(l);
    l->transform().setLocalScale({mirror, 1, 1});
    // A kinematic launcher neither falls nor is kicked back, so the rocket's path depends on the
    // aim alone.
    l->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    settle();
    l->sendMessage("Active");
    auto* thrower = l->getComponent<ItemThrower>();
    Ref<GameObject> rocket(thrower->lastThrown());
    ASSERT_TRUE(rocket.get());
    frames(10);
    ASSERT_TRUE(rocket.get());
    EXPECT_NEAR(rocket->getComponent<Rigidbody2D>()->velocity().x, 25 * mirror, 0.5f) << mirror;
    EXPECT_GT(rocket->transform().position2().x * mirror, 1.5f);
    // A wall in its way.
    GameObject* wall = slab("FI_Concrete", 0.5f, mirror > 0 ? 9 : -9.5f);
    frames(20);
    EXPECT_FALSE(rocket.get()) << "it exploded on the wall";
    scene.destroy(wall);
    scene.destroy(l);
    settle();
  }
}

}  // namespace

namespace {

TEST_F(ExplosiveTest, TheFreezingStaffFreezesWhatIsNearAboveSpeedEightOnly) {
  for (float speed : {8.f, 9.f}) {
    GameObject* staff = Templates::spawn(scene, "FreezingStaff", {0, 0});
    GameObject* near = target(1.5f);
    GameObject* far = target(2.6f);
    settle();
    // The contact holds just a relative speed. At exactly 8 nothing freezes; at 9 the target 1.5
    // away does, while the one at 2.6 lies outside even by its near face at 2.5.
    Collision c;
    c.relativeVelocity = {speed, 0};
    staff->getComponent<Staff>()->onContactBegin(c);
    bool frozen = speed > 8;
    EXPECT_EQ(near->getComponent<Properties>()->temperature == -127.f, frozen) << speed;
    EXPECT_NE(far->getComponent<Properties>()->temperature, -127.f) << "beyond 2 units";
    EXPECT_NE(staff->getComponent<Properties>()->temperature, -127.f) << "never the staff itself";
    for (GameObject* o : {staff, near, far}) scene.destroy(o);
    settle();
  }
}

}  // namespace

namespace {

TEST_F(ExplosiveTest, AWornGarmentPassesTheBlastToWhatWearsItOncePerRay) {
  // One ray along +x meets the garment; the body wearing it sits off the ray's line at (2, 1), so
  // only the garment can pass the blast on: 100 x (1 - sqrt(5) / 5) = 55.3, once.
  struct Case {
    const char* what;
    bool child, wear;
    const char* material;
  } cases[] = {
      {"a garment worn on it, apart from it", false, true, "DE_Wood"},
      {"a cloth garment worn on it as its child", true, true, "Cloth"},
      {"a plain part of it", true, false, "DE_Wood"},
      {"a loose thing of no one", false, false, "DE_Wood"},
  };
  for (const Case& c : cases) {
    GameObject* wearer = target(2);
    wearer->transform().setPosition(Vec2{2, 1});
    GameObject* g = scene.create("Garment", c.child ? wearer : nullptr);
    // This sets the world position, so a garment that is a child of the wearer at (2, 1) still
    // ends up on the ray's line at (1, 0).
    g->transform().setPosition(Vec2{1, 0});
    auto* box = g->addComponent<BoxCollider2D>();
    box->setSize({0.1f, 0.1f});
    box->setSharedMaterial(c.material);
    if (c.wear) g->addComponent<Wear>()->trgObject = wearer;
    settle();
    detonator({0, 0})->Detonate({0, 0});
    auto* br = wearer->getComponent<Breakable>();
    bool passes = c.child || c.wear;
    // The second case is both worn and a child. If each link passed the blast on, the loss would
    // be 110.6 and not 55.3, so this also checks that one ray counts once.
    EXPECT_NEAR(br->maxHealth - br->health, passes ? 55.28f : 0.f, 0.05f) << c.what;
    EXPECT_EQ(wearer->getComponent<Rigidbody2D>()->velocity().length() > 0, passes) << c.what;
    scene.destroy(wearer);
    // A child garment goes with its wearer, so just the separate one is destroyed here.
    if (!c.child) scene.destroy(g);
    settle();
  }
}

TEST_F(ExplosiveTest, AFlashingBlastBlindsTheHeadItReaches) {
  for (bool flash : {false, true}) {
    // A fresh human for each pass, so that a flash cannot carry over. The weak push and the damage
    // of 1 leave the flash as the main effect to look at.
    respawnFloating();
    Vec2 at = limbObject("Head")->transform().position2() + Vec2{-1.5f, 0};
    Detonator* d = detonator(at, 360, 3, 0.001f, 1);
    d->flash = flash;
    Pixel* eye = pixel("Head");
    auto eyeColour = [&] { return eye->texture->getPixel32(int(eye->targetPixel.x), int(eye->targetPixel.y)); };
    EXPECT_EQ(eyeColour(), (Color32{0, 0, 0, 255})) << "an open black eye to begin with";
    d->Detonate(at);
    EXPECT_EQ(head()->isFlashed, flash);
    EXPECT_EQ(eyeColour() == (Color32{255, 255, 255, 255}), flash) << flash;
  }
}

TEST_F(ExplosiveTest, TheBlastScorchesWhatLiesWithinHalfAUnitButNotLimbs) {
  auto* manager = scene.create("Decals")->addComponent<DecalManager>();
  // The order matters: the check below takes decals[2] as the scorch set. Each set has one
  // picture, so a mark can be told by comparing its sprite.
  for (const char* set : {"blood", "free", "scorch", "acid"}) manager->decals.push_back({set, {picture(8, 8, {200, 200, 200, 255}, set)}});
  GlobalSetting::decalManager = manager;
  auto wall = [&](float x) {
    GameObject* w = slab("FI_Concrete", 0.2f, x);
    w->addComponent<SpriteRenderer>()->sprite = picture(20, 200, {128, 128, 128, 255});
    return w;
  };
  GameObject* nearWall = wall(0.3f);
  GameObject* farWall = wall(-1.0f);
  respawnFloating();
  // The blast starts 0.2 below the foot, closer than the wall at 0.4. The limbs must therefore
  // stay clean because they are limbs, not because they are far away. Both walls lie within the
  // radius of 2, so the far one tests the shorter reach of the scorch.
  Vec2 at = limbObject("FootL")->transform().position2() + Vec2{0, -0.2f};
  nearWall->transform().setPosition(at + Vec2{0.4f, 0});
  farWall->transform().setPosition(at + Vec2{-0.8f, 0});
  settle();
  detonator(at, 36, 2, 0.001f, 1)->Detonate(at);
  // Scorch marks only: the limbs the blast hurts may bleed onto the walls.
  auto decalsOn = [&](GameObject* o) {
    std::vector<GameObject*> out;
    for (auto& ch : o->children())
      if (auto* sr = ch->getComponent<SpriteRenderer>(); ch->compareTag("Decal") && sr && sr->sprite == manager->decals[2].sprites[0])
        out.push_back(ch.get());
    return out;
  };
  auto marks = decalsOn(nearWall);
  ASSERT_EQ(marks.size(), 1u);
  auto* sr = marks[0]->getComponent<SpriteRenderer>();
  EXPECT_EQ(sr->color, (Color{0.1f, 0.1f, 0.1f, 1}));
  EXPECT_NEAR(marks[0]->transform().lossyScale().x, 0.3f, 1e-4f);
  EXPECT_TRUE(decalsOn(farWall).empty()) << "0.8 away";
  for (const char* l : {"FootL", "LowerLegL", "FootR"}) EXPECT_TRUE(decalsOn(limbObject(l)).empty()) << l;
}

TEST_F(ExplosiveTest, AHeldExplosiveIsArmedByThePullOfItsTrigger) {
  GameObject* g = Templates::spawn(scene, "Grenade", {0, 0});
  Ref<GameObject> ref(g);
  settle();
  Mechanic::pullHeldTrigger(*g, true);
  EXPECT_TRUE(g->getComponent<Detonator>()->acivated);
  // Letting go does not stop the fuse. The second pull comes 1 s later, and 185 frames after the
  // first pull make 3.08 s, where a restarted fuse would still have almost 1 s to run.
  Mechanic::pullHeldTrigger(*g, false);
  frames(60);
  Mechanic::pullHeldTrigger(*g, true);  // a second pull does not start the fuse again
  frames(125);
  EXPECT_FALSE(ref.get()) << "gone 3 s after the first pull";
}

}  // namespace
