// Bullets crossing objects: the cost of each material by its code, entry and exit, the codes
// that end a bullet, objects without material, other bullets, breakables, limbs and water.
#include <cmath>

#include "WeaponsFixture.h"

using namespace eng;

namespace {

struct Crossing {
  const char* name;
  const char* material;  // "" for none
  float thick;
  float penetration;
  bool passes;
  float left;  // budget left after the crossing when it passes
  // The entry point is the contact point at a corner of the bullet, up to 0.015 off its line:
  // the crossed length (a straight distance) may be that much longer, times the material's cost.
  float tolerance = 0.12f;
};

}  // namespace

TEST_F(WeaponsTest, BulletPaysEachMaterialByThicknessAndCode) {
  const Crossing cases[] = {
      // name, material, thickness, penetration, passes, budget left
      {"flesh: 10 - 0.06 - 0.3 x 12", "3H_Flesh", 0.3f, 200, true, 10 - 0.06f - 3.6f},
      {"thin flesh with budget 0.5", "3H_Flesh", 0.03f, 10, true, 0.5f - 0.06f - 0.36f},
      {"flesh of 0.04 spends budget 0.5", "3H_Flesh", 0.04f, 10, false, 0},
      {"metal of 0.04 with budget 10", "8G_Metal", 0.04f, 200, true, 10 - 0.9f - 7.2f, 0.8f},
      {"metal of 0.06 stops budget 10", "8G_Metal", 0.06f, 200, false, 0},
      {"wood", "DE_Wood", 0.5f, 400, true, 20 - 0.15f - 15.f},
      {"concrete", "FI_Concrete", 0.1f, 400, true, 20 - 0.725f - 14.5f, 0.6f},
      {"fruit is cheap", "4K_Fruit", 1.f, 40, true, 2 - 0.005f - 1.f},
      {"code 6 ends it at once", "6G_Armor", 0.1f, 100000, false, 0},
      {"an unknown code ends it", "Ground", 0.1f, 100000, false, 0},
      {"no material: gone as it leaves", "", 0.1f, 100000, false, 0},
  };
  for (const Crossing& k : cases) {
    SCOPED_TRACE(k.name);
    GameObject* s = slab(k.material, k.thick);
    settle();
    Ref<Bullet> b(fire(k.penetration));
    bool beyond = until([&] { return !b || b->gone() || b->transform().position().x > k.thick + 3; });
    ASSERT_TRUE(beyond);
    if (k.passes) {
      ASSERT_TRUE(b && !b->gone());
      EXPECT_NEAR(b->thisPenetration, k.left, k.tolerance);
      // It left along its line, turned back after the exit effect.
      EXPECT_NEAR(b->angle, 0, 1e-4);
      scene.destroy(&b->gameObject());
    } else {
      EXPECT_TRUE(!b || b->gone());
      // It ended inside or at the far face, never beyond it.
      if (b) {
        EXPECT_LT(b->transform().position().x, k.thick + 3.5f);
      }
    }
    scene.destroy(s);
    settle();
  }
}

TEST_F(WeaponsTest, UnknownMaterialIsReportedOncePerCrossing) {
  slab("Ground", 0.2f);
  settle();
  LogCapture log;
  Ref<Bullet> b(fire(1000));
  until([&] { return !b; }, 120);
  EXPECT_FALSE(b);
  EXPECT_EQ(log.count("No material"), 1);
}

TEST_F(WeaponsTest, OtherBulletsAreNeverHitNorEndABullet) {
  slab("", 0.2f, 0, "Bullet");
  settle();
  Ref<Bullet> b(fire(200));
  until([&] { return !b || b->transform().position().x > 2; });
  ASSERT_TRUE(b);
  EXPECT_NEAR(b->thisPenetration, 10, 1e-4);
}

TEST_F(WeaponsTest, BulletDamagesABreakableItCrosses) {
  GameObject* s = slab("DE_Wood", 0.2f);
  auto* br = s->addComponent<Breakable>();
  br->health = 100;
  settle();
  Ref<Bullet> b(fire(400));
  until([&] { return !b || b->transform().position().x > 2; });
  EXPECT_NEAR(br->health, 70, 1e-3);
}

TEST_F(WeaponsTest, BulletThroughALimbWoundsItGoingInAndComingOut) {
  spawnFloatingHuman();
  settle();
  HumanController* arm = limb("UpperBody");
  Vec2 at = arm->transform().position2();
  Ref<Bullet> b(fire(400, at - Vec2{1.5f, 0}));
  int before = arm->woundCount;
  float health = arm->health;
  until([&] { return !b || b->transform().position().x > at.x + 1.5f; });
  EXPECT_EQ(arm->woundCount - before, 2);
  // Two bullet entries of 30 on a limb with a head: 10 each.
  EXPECT_NEAR(health - arm->health, 20, 1e-3);
}

TEST_F(WeaponsTest, BulletWithoutTrailEndsJustAfterEnteringWater) {
  water({-0.5f, -1}, {5, 1});
  settle();
  Ref<Bullet> b(fire(200));
  b->particle.reset();
  // In after one step, gone 0.005 s later: within a few frames.
  until([&] { return !b; }, 10);
  EXPECT_FALSE(b);
}

TEST_F(WeaponsTest, BulletWithTrailSlowsExponentiallyInWater) {
  water({-0.8f, -10}, {200, 10});
  settle();
  Ref<Bullet> b(fire(300));
  b->speed = 20;
  engine.steps(2);
  ASSERT_TRUE(b);
  for (int i = 0; i < 5; ++i) {
    float s0 = b->speed;
    engine.steps(1);
    ASSERT_TRUE(b);
    // Each step keeps 1 - 150 / 300 x 0.02 of the speed.
    EXPECT_NEAR(b->speed / s0, 1 - 150.f / 300 * 0.02f, 1e-4);
  }
  EXPECT_TRUE(b->particle->isEmitting());
  until([&] { return !b; }, 600);
  EXPECT_FALSE(b);
}

TEST_F(WeaponsTest, BulletSpeedInWaterWithNoResistanceStopsWithoutDividingByZero) {
  water({-1.5f, -1}, {5, 1});
  settle();
  Ref<Bullet> b(fire(0));
  until([&] { return !b; }, 30);
  EXPECT_FALSE(b);
}

TEST_F(WeaponsTest, LaserBurnsALimbWithoutAWoundAndEnds) {
  spawnFloatingHuman();
  settle();
  HumanController* body = limb("UpperBody");
  Vec2 at = body->transform().position2();
  GameObject* o = Templates::spawn(scene, "LaserBolt", at - Vec2{1.5f, 0});
  Ref<Laser> l(o->getComponent<Laser>());
  l->damage = 30;
  int wounds = body->woundCount;
  float health = body->health;
  until([&] { return !l; }, 120);
  EXPECT_FALSE(l);
  EXPECT_EQ(body->woundCount, wounds);
  EXPECT_NEAR(health - body->health, 30, 1e-3);
}

TEST_F(WeaponsTest, LaserEndsAtGlassWithASpark) {
  slab("5F_Glass", 0.05f);
  settle();
  GameObject* o = Templates::spawn(scene, "LaserBolt", {-1, 0});
  Ref<Laser> l(o->getComponent<Laser>());
  until([&] { return !l; }, 120);
  EXPECT_FALSE(l);
  EXPECT_NE(scene.find("LaserSpark(Clone)"), nullptr);
}

TEST_F(WeaponsTest, HomingBoltLandsOnThePointStraightAheadAtTheShot) {
  slab("DE_Wood", 0.5f, 6);
  settle();
  Random::seed(3);
  GameObject* o = Templates::spawn(scene, "HomingBolt", {0, 0});
  Ref<ProtoBullet> h(o->getComponent<ProtoBullet>());
  settle();
  EXPECT_NEAR(h->targetPosition.x, 6, 0.05f);
  EXPECT_NEAR(h->targetPosition.y, 0, 0.05f);
  float widest = 0;
  Vec2 last;
  until([&] {
    if (!h) return true;
    last = h->transform().position2();
    widest = std::max(widest, std::fabs(last.y));
    return false;
  }, 300);
  EXPECT_FALSE(h);
  // It curved to a side on the way and still ended on the wall near the aim point.
  EXPECT_GT(widest, 0.02f);
  EXPECT_GT(last.x, 5.3f);
  EXPECT_LT(last.x, 7.2f);
  EXPECT_LT(std::fabs(last.y), 0.5f);
}
