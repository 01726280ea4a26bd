// The damage entry points of a limb, by their rules in numbers: area, bullet, blade, laser,
// contact, fire and water; subtree death, bursting, and what gore off leaves out.
#include <cmath>

#include "HumanFixture.h"

using namespace eng;

namespace {

// Picks the damage function that apply() calls. Area, Bullet and Blade are all overloads of Hit,
// told apart only by their number of arguments.
enum class Entry { Area, Bullet, Blade, Laser, Contact };

// The last four fields are amounts of change, all written as positive numbers: health and
// integrity are losses, ticker and multiply are gains.
struct Case {
  const char* name;
  Entry entry;
  float damage;
  bool infected;
  const char* limb;
  float health, integrity, ticker, multiply;  // expected changes
};

void apply(HumanController& c, Entry e, float d) {
  Vec2 p = c.transform().position2();
  switch (e) {
    case Entry::Area: c.Hit(p, d); break;
    case Entry::Bullet: c.Hit(p, d, 0.f); break;
    case Entry::Blade: c.Hit(p, d, 0.f, false); break;
    case Entry::Laser: c.HitCustomColor(p, d, {1, 0, 0, 1}); break;
    case Entry::Contact:
      // ContactEntry takes only a point and reads its strength from hitPower, so the field must be
      // set first.
      c.hitPower = d;
      c.ContactEntry(p);
      break;
  }
}

class DamageRulesTest : public HumanTest {
 protected:
  void SetUp() override {
    HumanTest::SetUp();
    spawnFloatingHuman();
    settle();
  }
};

}  // namespace

// For a healthy limb an area hit of 30 costs 30 health and 30 * 0.6 = 18 integrity. A bullet of 30
// costs 30 / 3 = 10 health and 30 / 10 = 3 integrity, a blade 30 and 3, a laser 30 and 30. The
// ticker gains the full 30 each time, while damageMultiply grows by damage / 40000 for area and
// blade and by damage / 120000 for bullet and laser.
TEST_F(DamageRulesTest, EveryEntryChangesTheLimbByItsOwnNumbers) {
  // Infection divides by 20, but not everywhere. For area and bullet only the health loss shrinks:
  // 100 / 20 = 5 and 10 / 20 = 0.5. For blade and laser the damage itself shrinks, so 30 counts as
  // 1.5 in all four numbers. A contact is scaled before its threshold, which must be exceeded: 240
  // / 20 = 12 hurts, 200 / 20 = 10 does not. Above it, a contact of 12 costs 12 * 5 = 60 health
  // and adds 12 * 100 = 1200 to the ticker.
  const Case cases[] = {
      // name, entry, damage, infected, limb, health, integrity, ticker, damageMultiply
      {"area", Entry::Area, 30, false, "LowerArmL", 30, 18, 30, 30.f / 40000},
      {"area, infected arm", Entry::Area, 100, true, "LowerArmL", 5, 60, 100, 100.f / 40000},
      {"area, infected head ignores it", Entry::Area, 40, true, "Head", 40, 24, 40, 40.f / 40000},
      {"bullet", Entry::Bullet, 30, false, "LowerArmL", 10, 3, 30, 30.f / 120000},
      {"bullet, infected", Entry::Bullet, 30, true, "LowerArmL", 0.5f, 3, 30, 30.f / 120000},
      {"blade", Entry::Blade, 30, false, "UpperLegL", 30, 3, 30, 30.f / 40000},
      {"blade, infected", Entry::Blade, 30, true, "UpperLegL", 1.5f, 0.15f, 1.5f, 1.5f / 40000},
      {"laser", Entry::Laser, 30, false, "MiddleBody", 30, 30, 30, 30.f / 120000},
      {"laser, infected", Entry::Laser, 30, true, "MiddleBody", 1.5f, 1.5f, 1.5f, 1.5f / 120000},
      {"contact", Entry::Contact, 12, false, "LowerBody", 60, 12, 1200, 12.f / 400},
      {"contact of exactly 10", Entry::Contact, 10, false, "LowerBody", 0, 0, 0, 0},
      {"contact, infected", Entry::Contact, 240, true, "LowerBody", 60, 12, 1200, 12.f / 400},
      {"contact, infected, weak", Entry::Contact, 200, true, "LowerBody", 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    HumanController* c = limb(k.limb);
    // All limbs go back to the same start values, otherwise the changes of earlier rows would add
    // to the differences measured below.
    for (HumanController* l : human->getComponentsInChildren<HumanController>()) {
      l->health = 100;
      l->damageMultiply = 1;
      l->damageTicker = 0;
    }
    head()->integrity = 1500;
    c->infected = k.infected;
    apply(*c, k.entry, k.damage);
    EXPECT_NEAR(100 - c->health, k.health, 1e-3);
    EXPECT_NEAR(1500 - head()->integrity, k.integrity, 1e-3);
    EXPECT_NEAR(c->damageTicker, k.ticker, 1e-2);
    // The tolerance has to be this small because the smallest expected gain is 1.5 / 120000 =
    // 0.0000125.
    EXPECT_NEAR(c->damageMultiply - 1, k.multiply, 1e-6);
    c->infected = false;
  }
}

TEST_F(DamageRulesTest, ABulletWithoutAHeadReferenceHurtsLess) {
  HumanController* c = limb("UpperArmR");
  // Both references to the head are cleared, which selects the weaker rule: 80 / 8 = 10 health
  // instead of 80 / 3.
  c->head.reset();
  c->headScript.reset();
  c->Hit(c->transform().position2(), 80, 0);
  EXPECT_FLOAT_EQ(c->health, 90) << "d / 8";
  c->infected = true;
  // The damage adds up on the same limb: 90 - 80 / 160 = 89.5.
  c->Hit(c->transform().position2(), 80, 0);
  EXPECT_FLOAT_EQ(c->health, 89.5f) << "infected: d / 160";
}

TEST_F(DamageRulesTest, ABulletOf300KillsTheLimbAndEverythingBelowIt) {
  HumanController* arm = limb("UpperArmL");
  // 300 / 3 = 100 takes exactly the whole health of the arm. The head loses 300 / 10 = 30
  // integrity once, although the lower arm dies as well.
  arm->Hit(arm->transform().position2(), 300, 0);
  EXPECT_EQ(arm->health, 0);
  EXPECT_EQ(limb("LowerArmL")->health, 0) << "the subtree dies with its limb";
  EXPECT_EQ(limb("UpperArmR")->health, 100);
  EXPECT_EQ(limb("UpperBody")->health, 100);
  EXPECT_FLOAT_EQ(head()->integrity, 1470);
}

TEST_F(DamageRulesTest, TheHeadsSubtreeIsTheWholeBody) {
  HumanController* h = limb("Head");
  // Any damage of 100 or more would do here. The other limbs hang below the head, so its death
  // reaches all of them.
  h->HitCustomColor(h->transform().position2(), 150, {1, 1, 1, 1});
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) EXPECT_EQ(c->health, 0) << c->gameObject().name;
}

TEST_F(DamageRulesTest, OnlyLimbsInTheHeadsPieceReachTheIntegrity) {
  HumanController* c = limb("LowerLegR");
  // Setting the index by hand puts the leg in another piece without tearing it. An area hit of 50
  // would otherwise cost 50 * 0.6 = 30 integrity.
  c->rootIndex = 3;
  c->Hit(c->transform().position2(), 50);
  EXPECT_FLOAT_EQ(head()->integrity, 1500);
  c->WaterEntry(20);
  EXPECT_FLOAT_EQ(head()->integrity, 1480) << "water reaches the head whatever the piece";
}

TEST_F(DamageRulesTest, HealthAndIntegrityStayInTheirRanges) {
  HumanController* c = limb("UpperBody");
  c->health = 130;  // a dressing can lift it above 100 until the next hit
  // 130 - 10 = 120 is above the ceiling, so the hit leaves 100: the upper limit is applied when
  // damage is taken.
  c->Hit(c->transform().position2(), 10);
  EXPECT_FLOAT_EQ(c->health, 100);
  head()->integrity = 5;
  // A laser takes its full 40 from the integrity, which stops at 0 instead of reaching 5 - 40 =
  // -35.
  c->HitCustomColor(c->transform().position2(), 40, {});
  EXPECT_FLOAT_EQ(head()->integrity, 0);
}

TEST_F(DamageRulesTest, ATwitchFollowsAHitAndTheSlowUpdateResetsIt) {
  HumanController* c = limb("UpperArmL");
  bool twitched = false;
  // A single hit may leave restRotationAddition at 0, so up to 20 are tried and the first twitch
  // ends the loop. Restoring the health each time keeps the limb alive.
  for (int i = 0; i < 20 && !twitched; ++i) {
    c->health = 100;
    c->Hit(c->transform().position2(), 1);
    ASSERT_GE(c->restRotationAddition, -35);
    ASSERT_LE(c->restRotationAddition, 34);
    twitched = c->restRotationAddition != 0;
  }
  EXPECT_TRUE(twitched);
  // One frame of 0.011 seconds is long enough for the slow update to run once.
  frames(1, 0.011f);
  EXPECT_EQ(c->restRotationAddition, 0);
}

// ---------------------------------------------------------------- paint

TEST_F(DamageRulesTest, ASmallBulletIsPaintedFullSizeOnItsLimbButTrueToSizeOnTheParent) {
  HumanController* c = limb("LowerArmL");
  Pixel* own = pixel("LowerArmL");
  Pixel* parent = pixel("UpperArmL");
  // Painting changes the texture in place, so a deep copy is needed to compare with; a second
  // pointer would show no difference.
  auto ownBefore = std::make_shared<Texture>(*own->texture);
  auto parentBefore = std::make_shared<Texture>(*parent->texture);
  // The hinge anchor lies on the limb and on its parent, so one hit there can paint both pictures.
  Vec2 joint = c->hinge->worldAnchor();  // on both pictures
  c->Hit(joint, 10, 0);
  EXPECT_GT(changed(*ownBefore, *own->texture), 10) << "painted as if its damage were 200";
  EXPECT_EQ(changed(*parentBefore, *parent->texture), 0) << "radius 10 / 40 paints nothing";
  // At 400 the parent's radius is 400 / 40 = 10, against 0.25 for the bullet of 10.
  c->Hit(joint, 400, 0);
  EXPECT_GT(changed(*parentBefore, *parent->texture), 10);
}

TEST_F(DamageRulesTest, AnAreaHitPaintsEveryPictureBelowTheLimbAndItsParent) {
  HumanController* c = limb("UpperLegL");
  std::vector<std::pair<Pixel*, std::shared_ptr<Texture>>> all;
  // Copies are made of all pictures before the hit, since those that must stay unchanged are
  // compared as well.
  for (Pixel* p : human->getComponentsInChildren<Pixel>()) all.emplace_back(p, std::make_shared<Texture>(*p->texture));
  c->Hit(c->transform().position2(), 400);
  for (auto& [p, before] : all) {
    std::string n = p->gameObject().name;
    // Pictures named in neither condition, such as the lower leg's, are not judged by this loop.
    bool expected = n == "UpperLegL" || n == "LowerBody";
    if (expected) { EXPECT_GT(changed(*before, *p->texture), 0) << n; }
    if (n == "UpperBody" || n == "UpperLegR") { EXPECT_EQ(changed(*before, *p->texture), 0) << n << " is not under it"; }
  }
}

TEST_F(DamageRulesTest, WithGoreOffWoundsStillCountAndDrainButNothingIsPaintedOrPlaced) {
  humans::setGoreSetting(false);
  // The human from SetUp was created with the old setting, so a new one is spawned after the
  // change. Limb and picture pointers must be fetched after this call.
  respawnFloating();
  HumanController* c = limb("UpperBody");
  Pixel* px = pixel("UpperBody");
  auto before = std::make_shared<Texture>(*px->texture);
  c->Hit(c->transform().position2(), 20, 0);
  // The fourth argument makes this a blade hit. Bullet and blade each count one wound, which gives
  // the two expected below.
  c->Hit(c->transform().position2(), 20, 0, false);
  EXPECT_EQ(c->woundCount, 2);
  EXPECT_EQ(c->woundsPositions.size(), 2u);
  EXPECT_TRUE(c->woundsGameObjects.empty());
  EXPECT_EQ(changed(*before, *px->texture), 0);
  c->Hit(c->transform().position2(), 300);
  EXPECT_EQ(changed(*before, *px->texture), 0);
  // 40 is above the 15 that water entry needs to have an effect, so this call does paint.
  c->WaterEntry(40);
  EXPECT_GT(changed(*before, *px->texture), 0) << "water paints whatever the gore setting";
}

// ---------------------------------------------------------------- bursting

TEST_F(DamageRulesTest, ASingleHugeHitBurstsTheLimbAndItsChildrenFallFree) {
  GameObject* arm = limbObject("UpperArmL");
  // Fetched before the hit, while the hand is still a child of the arm that is about to burst.
  GameObject* hand = limbObject("LowerArmL");
  HumanController* c = arm->getComponent<HumanController>();
  c->Hit(c->transform().position2(), 20001);
  // The burst only marks the arm at first. The object remains readable until settle() lets the
  // destruction happen, after which limbObject() finds nothing.
  EXPECT_TRUE(arm->isDestroying());
  EXPECT_EQ(hand->parent(), human) << "the hand hangs from the root now";
  // A piece that has come loose takes its place among the root's children as its rootIndex.
  EXPECT_EQ(hand->getComponent<HumanController>()->rootIndex, hand->transform().siblingIndex());
  EXPECT_NE(hand->getComponent<HumanController>()->rootIndex, 0);
  settle();
  EXPECT_EQ(limbObject("UpperArmL"), nullptr);
  EXPECT_EQ(head()->controllersCount, 12);
}

TEST_F(DamageRulesTest, DamageSlowerThan700ASecondNeverBursts) {
  HumanController* c = limb("UpperLegR");
  // The ticker drains by 700 a second, or about 11.7 a frame, which is more than the 11 each hit
  // adds. Without draining, 300 hits would leave about 3300 in it.
  for (int i = 0; i < 300; ++i) {
    c->Hit(c->transform().position2(), 11);  // 660 a second at 60 frames a second
    frames(1);
    ASSERT_FALSE(c->gameObject().isDestroying()) << "frame " << i;
  }
  EXPECT_LT(c->damageTicker, 20);
}

TEST_F(DamageRulesTest, AnImmortalLimbNeverBursts) {
  HumanController* c = limb("UpperLegR");
  c->isImmortal = true;
  // A contact adds 100 times its power, so 300 puts 30000 in the ticker. That is past the bursting
  // level of 20000, and only isImmortal keeps the limb whole.
  c->hitPower = 300;
  c->ContactEntry(c->transform().position2());  // the contact entry runs even on an immortal limb
  EXPECT_GT(c->damageTicker, 20000);
  EXPECT_FALSE(c->gameObject().isDestroying());
}

// ---------------------------------------------------------------- fire and water

TEST_F(DamageRulesTest, FireCostsEightHealthAndBloodPerCallUnlessTheLimbCannotBurn) {
  HumanController* c = limb("UpperArmR");
  c->Burn(0.3f);
  EXPECT_FLOAT_EQ(c->health, 92);
  EXPECT_FLOAT_EQ(c->blood, 92);
  EXPECT_FLOAT_EQ(c->damageMultiply, 1.1f);
  c->gameObject().getComponent<Properties>()->canBurn = false;
  c->Burn(0.3f);
  EXPECT_FLOAT_EQ(c->health, 92);
  // Burning is allowed again so that the last call is stopped by isImmortal alone. The health
  // stays at the 92 left by the first call.
  c->gameObject().getComponent<Properties>()->canBurn = true;
  c->isImmortal = true;
  c->Burn(0.3f);
  EXPECT_FLOAT_EQ(c->health, 92);
}

TEST_F(DamageRulesTest, EnteringWaterAt15DoesNoHarmAt16ItHurts) {
  HumanController* c = limb("UpperBody");
  // The limit itself is harmless. Because this call changes nothing, the losses at 16 can be
  // measured from full values: 6 health, 6 blood and 16 integrity.
  c->WaterEntry(15);
  EXPECT_FLOAT_EQ(c->health, 100);
  EXPECT_FLOAT_EQ(head()->integrity, 1500);
  c->WaterEntry(16);
  EXPECT_FLOAT_EQ(c->health, 94);
  EXPECT_FLOAT_EQ(c->blood, 94);
  EXPECT_FLOAT_EQ(head()->integrity, 1484);
  EXPECT_FLOAT_EQ(c->waterTicker, 0.05f);
}

TEST_F(DamageRulesTest, AWoundOnALimbAtExactlyZeroDegreesIsCountedButDoesNotBleed) {
  HumanController* c = limb("LowerLegL");
  // Zero is the boundary between two rules: bleeding needs a temperature above it, while stopping
  // the wounds needs one below it. The limb therefore gets neither a placed wound nor
  // woundsStopped.
  c->gameObject().getComponent<Properties>()->temperature = 0;
  c->Hit(c->transform().position2(), 20, 0);
  EXPECT_EQ(c->woundCount, 1);
  EXPECT_TRUE(c->woundsGameObjects.empty());
  frames(1);
  EXPECT_FALSE(c->woundsStopped) << "zero counts as warm";
  EXPECT_FALSE(c->frictionJoint);
}

// ---------------------------------------------------------------- through the physics

namespace {

// The slab has a collider but no Rigidbody2D, so it stays in place. The tag decides how limbs
// treat the contact, and a trigger lets them fall through.
GameObject* slab(Scene& scene, Vec2 at, Vec2 size, const std::string& tag = "Untagged", bool trigger = false) {
  GameObject* o = scene.create("Slab");
  o->tag = tag;
  o->transform().setPosition(at);
  auto* box = o->addComponent<BoxCollider2D>();
  box->setSize(size);
  box->setTrigger(trigger);
  return o;
}

void throwHuman(GameObject* human, Vec2 v) {
  // All bodies get the same velocity, so the limbs move together and the joints are not pulled at
  // the start.
  for (Rigidbody2D* rb : human->getComponentsInChildren<Rigidbody2D>()) rb->setVelocity(v);
}

}  // namespace

TEST_F(DamageRulesTest, AHardLandingHurtsByTheSquareRootOfSpeedTimesImpulse) {
  // Centred at 48.6 with height 1, the slab has its top at 49.1, just under the floating human.
  slab(scene, {0, 48.6f}, {6, 1});
  throwHuman(human, {0, -22});
  frames(30);
  // Which limb lands hardest is not fixed, so the one with the greatest hitPower is checked
  // instead of a named one.
  HumanController* worst = nullptr;
  for (HumanController* c : human->getComponentsInChildren<HumanController>())
    if (!worst || c->hitPower > worst->hitPower) worst = c;
  ASSERT_NE(worst, nullptr);
  EXPECT_GT(worst->hitPower, 10) << worst->gameObject().name;
  EXPECT_LT(worst->health, 100);
  EXPECT_GT(worst->damageTicker + 0.f, 0.f);
}

TEST_F(DamageRulesTest, ASoftLandingDoesNoHarm) {
  slab(scene, {0, 48.6f}, {6, 1});
  throwHuman(human, {0, -1});
  frames(60);
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    // Up to and including 10 a contact does nothing, so a small hitPower is allowed as long as the
    // health stays full.
    EXPECT_LE(c->hitPower, 10) << c->gameObject().name;
    EXPECT_EQ(c->health, 100) << c->gameObject().name;
  }
}

TEST_F(DamageRulesTest, ContactsWithBulletsAreLeftToTheBullet) {
  // Slab and speed are those of the hard landing; only the tag differs, so the zeros below come
  // from the tag.
  slab(scene, {0, 48.6f}, {6, 1}, "Bullet");
  throwHuman(human, {0, -22});
  frames(30);
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    EXPECT_EQ(c->hitPower, 0) << c->gameObject().name;
    EXPECT_EQ(c->damageTicker, 0) << c->gameObject().name << ": no contact entry ran";
  }
}

TEST_F(DamageRulesTest, FallingFastIntoWaterHurtsEachLimbByItsSpeedOver10) {
  // The water reaches from 32 to 48, as its centre is 40 and its height 16. Being a trigger, it
  // does not stop the fall.
  slab(scene, {0, 40}, {8, 16}, "Water", true);
  throwHuman(human, {0, -25});
  frames(20);
  int hurt = 0;
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    // This holds for dry limbs too, where both values are still 100, so the loop needs no filter.
    EXPECT_FLOAT_EQ(c->blood, c->health) << c->gameObject().name << ": water takes as much blood as health";
    hurt += c->health < 100;
  }
  EXPECT_GE(hurt, 10);
  EXPECT_LT(head()->integrity, 1500);
}
