// Guns and throwers: the rate of automatic fire in scaled time, pellets and spread, mirrored
// guns, delayed shots, the single shot of "Active", kick, heat, camera shake, water, shells and
// the muzzle flash.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include "WeaponsFixture.h"
#include "input/CameraMovementForPhone.h"
#include "platform/render/Camera.h"
#include "weapons/MinigunSpinning.h"
#include "weapons/MuzzleFlashRandomizer.h"

using namespace eng;

namespace {

// Fixture for guns and throwers. A test prepares a weapon, settles the scene, then fires it by
// Active for one shot or by activationInput for held fire, and looks at the bullets, effects or
// listener calls that follow.
class GunTest : public WeaponsTest {
 protected:
  /// Shots counted through the gun's listeners.
  int count(Gun& g) {
    // The listener holds its own share of the counter, so it stays valid however long the gun
    // lives. Calling count for another gun starts a new counter, and shots() then reports that
    // one.
    auto n = std::make_shared<int>(0);
    g.onShoot.subscribe([n] { ++*n; });
    shots_ = n;
    return 0;
  }
  int shots() const { return shots_ ? *shots_ : 0; }
  std::shared_ptr<int> shots_;
};

}  // namespace

TEST_F(GunTest, AutomaticFireRepeatsEveryDelayOfScaledTimeFromTheFirstFrame) {
  struct Rate {
    const char* name;
    float timeScale;
    float seconds;  // real seconds of input held
    int shots;
  };
  // At normal time 2.5 s holds shots at 0, 1 and 2. At half speed the same 150 frames are 1.25 s
  // of scaled time, which leaves 0 and 1.
  const Rate cases[] = {
      {"normal time: 0, 1, 2 s", 1, 2.5f, 3},
      {"half speed: 0 and 1 s of scaled time in 2.5 real s", 0.5f, 2.5f, 2},
      {"a single frame fires once", 1, 1.f / 60, 1},
  };
  for (const Rate& k : cases) {
    SCOPED_TRACE(k.name);
    Gun* g = gun();
    g->shootingDelay = 1;
    count(*g);
    settle();
    Time::setTimeScale(k.timeScale);
    g->activationInput = 1;
    // Rounded, not cut: 1/60 x 60 in floats may come out just below 1, and cutting would then run
    // no frame at all.
    int frames = int(std::lround(k.seconds * 60));
    for (int i = 0; i < frames; ++i) engine.frame(1.f / 60);
    EXPECT_EQ(shots(), k.shots);
    EXPECT_NEAR(g->shootSound->pitch, k.timeScale, 1e-6);
    // The time scale is global. Left at 0.5, it would slow the settling below and whatever runs
    // afterwards.
    Time::setTimeScale(1);
    scene.destroy(&g->gameObject());
    settle();
  }
}

TEST_F(GunTest, ShotgunPelletsTakeIndependentDirectionsWithinTheSpread) {
  Gun* g = gun("Shotgun");
  g->bulletsPerShot = 6;
  g->spread = 10;
  // Turned to 30 with a spread of 10, the pellets must lie between 20 and 40, so a spread taken
  // around 0 would fail.
  g->gameObject().transform().setRotation(30);
  settle();
  g->Active();
  auto pellets = live<Bullet>();
  ASSERT_EQ(pellets.size(), 6u);
  std::set<float> angles;
  for (Bullet* p : pellets) {
    EXPECT_GE(p->angle, 20 - 1e-3);
    EXPECT_LE(p->angle, 40 + 1e-3);
    // Each pellet carries the gun's full damage and penetration, not a share of it.
    EXPECT_EQ(p->damage, g->damage);
    EXPECT_EQ(p->penetration, g->penetration);
    angles.insert(p->angle);
  }
  // One direction shared by the shot would leave a single entry in the set. More than three
  // different angles among six pellets shows that they are drawn separately.
  EXPECT_GT(angles.size(), 3u);
}

TEST_F(GunTest, MirroredGunFiresToTheLeftAndKicksTheOtherWay) {
  Gun* g = gun("Pistol");
  g->spread = 0;
  // Recoil can move just a dynamic body, and with gravity off the speed measured below comes from
  // the kick.
  g->gameObject().getComponent<Rigidbody2D>()->setBodyType(BodyType::Dynamic);
  g->gameObject().getComponent<Rigidbody2D>()->setGravityScale(0);
  g->gameObject().transform().setLocalScale({-1, 1, 1});
  settle();
  g->Active();
  auto b = live<Bullet>();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_NEAR(b[0]->angle, 180, 1e-3);
  engine.steps(1);
  // Negative recoil pushes a gun back from where it fires: a left-firing gun moves right.
  EXPECT_GT(g->gameObject().getComponent<Rigidbody2D>()->velocity().x, 0);
}

TEST_F(GunTest, DelayedGunSoundsAtOnceAndReleasesLater) {
  Gun* g = gun("Revolver");
  g->delay = 0.5f;
  // Longer than the whole test, which lasts 95 frames or 1.58 s, so the second pull is inside the
  // wait at any point.
  g->shootingDelay = 2;
  settle();
  g->Active();
  EXPECT_TRUE(g->shootSound->isPlaying());
  EXPECT_TRUE(live<Bullet>().empty());
  frames(15);
  g->Active();  // within shootingDelay: nothing more
  // Now at 35 frames, 0.58 s: past the 0.5 s release of the first pull but before 0.75 s, when the
  // second would release if it had counted. The 60 frames that follow cover that moment too.
  frames(20);
  EXPECT_EQ(live<Bullet>().size(), 1u);
  frames(60);
  // The second pull within shootingDelay never fired.
  EXPECT_LE(scene.findObjectsOfType<Bullet>().size(), 1u);
}

TEST_F(GunTest, ActiveFiresOnceUnlessTheShootingAnimationPlays) {
  Gun* g = gun();
  count(*g);
  // The animator gets its controller before it joins the gun. The one state has no clip and no
  // transition, so nothing but the test clears "Shoot".
  auto made = std::make_unique<Animator>();
  made->controller = parseAnimatorController(
      "GunTest", parseJson(R"({"parameters": {"Shoot": "bool"}, "defaultState": "Idle",
                                "states": [{"name": "Idle", "clip": null}]})").value()).controller;
  auto* anim = static_cast<Animator*>(g->gameObject().addComponent(std::move(made)));
  g->shootingAnimator = anim;
  settle();
  g->Active();
  EXPECT_EQ(shots(), 1);
  EXPECT_TRUE(anim->getBool("Shoot"));
  g->Active();
  EXPECT_EQ(shots(), 1);
  // No frame passes between the three calls to Active, so the flag alone explains why the second
  // is refused and the third fires.
  anim->setBool("Shoot", false);
  g->Active();
  EXPECT_EQ(shots(), 2);
}

TEST_F(GunTest, ShotHeatsTheGunAndThrowsAShell) {
  Gun* g = gun("Rifle");
  settle();
  auto* props = g->gameObject().getComponent<Properties>();
  float t0 = props->temperature;
  g->Active();
  // The heat is added within Active itself. No frame runs between the two readings, so nothing
  // else can change the temperature.
  EXPECT_NEAR(props->temperature - t0, g->temperatureAddition, 1e-4);
  EXPECT_NE(scene.find("RifleShell(Clone)"), nullptr);
  EXPECT_NE(scene.find("MuzzleSmoke(Clone)"), nullptr);
}

TEST_F(GunTest, CameraShakeFallsWithDistanceAndNeverLowersALargerShake) {
  GameObject* camObj = scene.create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->addComponent<Camera>();
  auto* rig = camObj->addComponent<CameraMovementForPhone>();
  GlobalSetting::mainCamera = cam;
  struct Shake {
    const char* name;
    float distance;
    float before;
    float after;
  };
  // The values fit 0.1 divided by the distance, with distances under 1 counted as 1: 0.5 gives 0.1
  // and 10 gives 0.01. In the last case the new shake would be 0.1, below the 0.5 already there,
  // which stays.
  const Shake cases[] = {
      {"within 1 unit", 0.5f, 0, 0.1f},
      {"at 10 units", 10, 0, 0.01f},
      {"a larger shake stays", 1, 0.5f, 0.5f},
  };
  for (const Shake& k : cases) {
    SCOPED_TRACE(k.name);
    Gun* g = gun("Pistol", {k.distance, 0});
    g->recoil = 3000;
    // The camera stands 10 back in z. The case at 0.5 still expects the full 0.1, so the distance
    // has to be measured in the plane; counting depth would give about 0.01.
    camObj->transform().setPosition(Vec3(0, 0, -10));
    rig->shakeIntensity = k.before;
    g->Active();
    EXPECT_NEAR(rig->shakeIntensity, k.after, 1e-5);
    scene.destroy(&g->gameObject());
    settle();
  }
}

TEST_F(GunTest, GunInWaterFiresNothingUntilItLeaves) {
  water({-2, 3}, {2, 7});
  Gun* g = gun("Pistol", {0, 5});
  // Kinematic bodies meet no trigger without a body: a free gun, floating.
  g->gameObject().getComponent<Rigidbody2D>()->setBodyType(BodyType::Dynamic);
  g->gameObject().getComponent<Rigidbody2D>()->setGravityScale(0);
  count(*g);
  // The sensor gets a few frames to notice the water before the trigger is held, or a shot could
  // slip out on the first frame.
  frames(3);
  g->activationInput = 1;
  frames(30);
  EXPECT_FALSE(g->canShoot);
  EXPECT_EQ(shots(), 0);
  // The input is still held at 1, so the gun must start firing by itself once it is out of the
  // water.
  g->gameObject().getComponent<Rigidbody2D>()->setPosition({0, 20});
  frames(30);
  EXPECT_TRUE(g->canShoot);
  EXPECT_GT(shots(), 0);
}

TEST_F(GunTest, MuzzleFlashShowsAnyPictureButTheLastAndClears) {
  Gun* g = gun("Pistol");
  settle();
  auto* flash = g->gameObject().getComponentInChildren<MuzzleFlashRandomizer>();
  ASSERT_NE(flash, nullptr);
  auto* sr = flash->gameObject().getComponent<SpriteRenderer>();
  EXPECT_EQ(sr->sprite, nullptr);
  flash->muzzleFlash = {picture(2, 2, {255, 0, 0, 255}, "a"), picture(2, 2, {0, 255, 0, 255}, "b"),
                        picture(2, 2, {0, 0, 255, 255}, "never")};
  std::set<Sprite*> shown;
  for (int i = 0; i < 40; ++i) {
    // Shot is called directly to draw many pictures. As the last picture is excluded, finding more
    // than one in the set means that both of the others came up.
    flash->Shot();
    ASSERT_NE(sr->sprite, nullptr);
    shown.insert(sr->sprite.get());
    EXPECT_NE(sr->sprite, flash->muzzleFlash.back());
  }
  EXPECT_GT(shown.size(), 1u);
  frames(10);
  EXPECT_EQ(sr->sprite, nullptr);
  // A shot of the gun shows it through the gun's listeners.
  g->Active();
  EXPECT_NE(sr->sprite, nullptr);
}

TEST_F(GunTest, ThrowerLaunchesAlongItsAimAndWaitsForItsAnimation) {
  GameObject* t = Templates::spawn(scene, "ItemThrower", {0, 5});
  t->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
  auto* th = t->getComponent<ItemThrower>();
  th->shootingSpread = 0;
  settle();
  th->Active();
  GameObject* ball = th->lastThrown();
  ASSERT_NE(ball, nullptr);
  th->Active();  // the launch animation still plays
  EXPECT_EQ(th->lastThrown(), ball);
  engine.steps(1);
  Vec2 v = ball->getComponent<Rigidbody2D>()->velocity();
  EXPECT_GT(v.x, 1);
  // A slope under 0.2, about 11 degrees, leaves room for the fall during one step and still proves
  // a level throw.
  EXPECT_LT(std::fabs(v.y), std::fabs(v.x) * 0.2f);
  frames(40);
  th->Active();
  EXPECT_NE(th->lastThrown(), ball);
}

// ---- mirrored weapons: every part aims by its unmirrored angle, plus 180 ----

TEST_F(GunTest, AMirroredThrowerThrowsToTheLeft) {
  for (float mirror : {1.f, -1.f}) {
    GameObject* t = Templates::spawn(scene, "ItemThrower", {0, 5});
    t->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    t->transform().setLocalScale({mirror, 1, 1});
    auto* th = t->getComponent<ItemThrower>();
    th->shootingSpread = 0;
    settle();
    th->Active();
    GameObject* ball = th->lastThrown();
    ASSERT_NE(ball, nullptr);
    // Multiplying by mirror makes forward positive for both directions, so one bound serves the
    // two passes.
    EXPECT_LT((ball->transform().position2().x - t->transform().position2().x) * mirror, 0.f + 2) << "at the muzzle";
    engine.steps(1);
    Vec2 v = ball->getComponent<Rigidbody2D>()->velocity();
    EXPECT_GT(v.x * mirror, 1) << "thrown forward, mirror " << mirror;
    EXPECT_LT(std::fabs(v.y), std::fabs(v.x) * 0.2f);
    scene.destroy(t);
    settle();
  }
}

TEST_F(GunTest, AMirroredGunsFlashAndSmokePointForwardAndItsShellFollowsTheRule) {
  for (float mirror : {1.f, -1.f}) {
    Gun* g = gun("Pistol");
    g->gameObject().transform().setLocalScale({mirror, 1, 1});
    settle();
    g->Active();
    GameObject* smoke = nullptr;
    GameObject* shell = nullptr;
    for (auto& r : scene.roots()) {
      if (r->name == "MuzzleSmoke(Clone)") smoke = r.get();
      if (r->name == "GunShell(Clone)") shell = r.get();
    }
    ASSERT_TRUE(smoke && shell);
    // Effects shoot along their +y: the smoke leaves down the barrel, the way the bullets go.
    Vec2 out = smoke->transform().up();
    EXPECT_NEAR(out.x, mirror, 1e-3f) << mirror;
    EXPECT_NEAR(out.y, 0, 1e-3f);
    // The shell: its place's own angle (25 on the pistol) plus 180 when mirrored.
    float expected = mirror > 0 ? 25.f : 205.f;
    // Compared as a difference of angles because the same direction may be reported as 205 or as
    // -155.
    EXPECT_NEAR(mathf::deltaAngle(shell->transform().rotation(), expected), 0, 1e-2f) << mirror;
    scene.destroy(&g->gameObject());
    scene.destroy(smoke);
    scene.destroy(shell);
    // Smoke, shell and bullets are roots of their own and do not go with the gun. Left behind,
    // they could be taken for those of the next pass, since the search is by name.
    for (Bullet* b : live<Bullet>()) scene.destroy(&b->gameObject());
    settle();
  }
}

// ---- bullets never hit bullets ----

TEST_F(GunTest, BulletsPassThroughEachOtherUnharmed) {
  Physics2D::setGravity({0, 0});
  Bullet* a = fire(300, {-1, 0}, 0);
  Bullet* b = fire(300, {1, 0}, 180);
  settle();
  float pa = a->thisPenetration, pb = b->thisPenetration;
  frames(4);
  ASSERT_EQ(live<Bullet>().size(), 2u) << "two bullets crossing head-on both fly on";
  EXPECT_FLOAT_EQ(a->thisPenetration, pa);
  EXPECT_FLOAT_EQ(b->thisPenetration, pb);
  // Each bullet has passed the point where the other started, so they did cross. Without this, two
  // bullets that had not yet met would pass the checks above.
  EXPECT_GT(a->transform().position2().x, 1);
  EXPECT_LT(b->transform().position2().x, -1);
}

TEST_F(GunTest, AShotgunsPelletsDoNotDestroyEachOther) {
  Gun* g = gun("Shotgun");
  settle();
  g->Active();
  ASSERT_EQ(live<Bullet>().size(), 6u);
  frames(3);
  EXPECT_EQ(live<Bullet>().size(), 6u);
}

// ---- the minigun, railgun and homing gun of the Weapons tab ----

TEST_F(GunTest, TheWeaponsTabHoldsAMinigunARailgunAndAHomingGun) {
  std::ifstream f(assetsDir() + "/catalogue/catalogue.json");
  std::stringstream ss;
  ss << f.rdbuf();
  auto j = parseJson(ss.str());
  // A file that cannot be opened leaves the text empty, which is not valid JSON, so the test stops
  // here and does not go on to search nothing.
  ASSERT_TRUE(j);
  std::set<std::string> inTab;
  for (auto& tab : (*j)["tabs"])
    if (tab["name"] == "Weapons")
      for (auto& cat : tab["category"])
        for (auto& b : cat["buttons"]) inTab.insert(b["template"].get<std::string>());
  for (const char* name : {"Minigun", "Railgun", "HomingGun"}) EXPECT_TRUE(inTab.count(name)) << name;
}

TEST_F(GunTest, TheMinigunsBarrelSpinsWhileItFiresAndComesToRest) {
  Gun* g = gun("Minigun");
  auto* spin = g->gameObject().getComponent<MinigunSpinning>();
  ASSERT_TRUE(spin);
  settle();
  g->activationInput = 1;
  frames(30);
  EXPECT_FLOAT_EQ(spin->spinSpeed, MinigunSpinning::kSpin);
  EXPECT_TRUE(spin->isShoting);
  EXPECT_GT(spin->offset(), 0.4f) << "half a second at 30 a second";
  g->activationInput = 0;
  frames(180);
  EXPECT_FALSE(spin->isShoting);
  // Compared exactly with 0: the spin must really end and the barrel return to its place, not just
  // slow down to something small.
  EXPECT_EQ(spin->spinSpeed, 0.f);
  EXPECT_EQ(spin->offset(), 0.f) << "stopped at its rest position";
}

TEST_F(GunTest, TheRailgunDischargesAtItsMuzzleAndTheHomingGunFiresHomingBolts) {
  Gun* rail = gun("Railgun");
  settle();
  rail->Active();
  GameObject* muzzle = rail->muzzleFlashTransform.get();
  ASSERT_TRUE(muzzle);
  bool arcs = false;
  // The discharge is looked for among the children of the muzzle, not the roots, so it has to be
  // attached there and move with the gun.
  for (auto& c : muzzle->children()) arcs = arcs || c->name == "RailgunElectric(Clone)";
  EXPECT_TRUE(arcs);
  EXPECT_EQ(live<Bullet>().size(), 1u);

  Gun* homing = gun("HomingGun", {0, 8});
  settle();
  homing->Active();
  EXPECT_EQ(live<ProtoBullet>().size(), 1u);
}
