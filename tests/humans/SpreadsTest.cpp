// The slow processes of a limb: the healing and infection spreads and their timing, rotting,
// bites, setting a broken bone, and the acid and burn spreads of Effects.
#include "HumanFixture.h"
#include "humans/Bite.h"
#include "humans/Effects.h"

using namespace eng;

namespace {

class SpreadsTest : public HumanTest {
 protected:
  void SetUp() override {
    HumanTest::SetUp();
    spawnFloatingHuman();
    settle();
  }
  /// Slow-update ticks: one frame of exactly 0.01 s runs one.
  void ticks(int n) { frames(n, 0.01f); }
  int infectedLimbs() const {
    int n = 0;
    for (HumanController* c : human->getComponentsInChildren<HumanController>(true)) n += c->infected;
    return n;
  }
  // Returns a snapshot by value; a reference would show the painted texture and compare it with
  // itself.
  static Texture copyOf(const Texture& t) {
    Texture c = t;
    return c;
  }
};

// Compares within 1e-4 because the channels are floats; alpha is left out.
bool sameColor(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

}  // namespace

// ---------------------------------------------------------------- healing

TEST_F(SpreadsTest, AHealingSpreadRefillsBy14ReachesTheNeighboursAfter15TicksAndEndsAfter43) {
  HumanController* arm = limb("UpperArmL");
  HumanController* hand = limb("LowerArmL");
  HumanController* body = limb("UpperBody");
  // Takes 80 of 100 health, so the refill has room to show: 20 + 14 = 34 after one tick, and the
  // cap of 100 is reached well before tick 14.
  arm->Hit(arm->transform().position2(), 80);
  ASSERT_FLOAT_EQ(arm->health, 20);
  float integrity = head()->integrity;
  arm->HealPx({0, 0});
  ticks(1);
  EXPECT_FLOAT_EQ(arm->health, 34);
  EXPECT_FLOAT_EQ(head()->integrity, integrity + 32);
  EXPECT_FLOAT_EQ(arm->damageMultiply, 1);
  // The checked numbers fit a progress that starts at 0.1 and gains 0.7 a tick: 9.9 after 14
  // ticks, 10.6 after 15, 29.5 after 42 and 30.2 after 43. Neighbours thus get the spread once it
  // passes 10, and it ends past 30.
  ticks(13);
  EXPECT_EQ(hand->healMultiply, 0) << "not yet passed on after 14 ticks";
  EXPECT_EQ(body->healMultiply, 0);
  EXPECT_FLOAT_EQ(arm->health, 100) << "refilled and kept in range";
  ticks(1);
  EXPECT_NEAR(arm->healMultiply, 10.6f, 1e-3f);
  EXPECT_GT(hand->healMultiply, 0) << "the child gets it at progress 10.6";
  EXPECT_GT(body->healMultiply, 0) << "and the parent";
  // The hand remembers which limb passed the spread on, which is what keeps it from going back
  // there.
  EXPECT_EQ(hand->originTransform.get(), &arm->gameObject());
  EXPECT_EQ(limb("UpperArmR")->healMultiply, 0) << "a limb two links away waits for its own neighbour";
  ticks(27);
  EXPECT_GT(arm->healMultiply, 0) << "42 ticks";
  ticks(1);
  EXPECT_EQ(arm->healMultiply, 0) << "43 ticks end it";
  EXPECT_TRUE(arm->healPositions.empty());
  EXPECT_EQ(arm->healMultiply, 0) << "the spread is never sent back to where it came from";
}

TEST_F(SpreadsTest, HealingStopsTheBleedingAcidAndFlashAndBringsBackTheBloodColour) {
  HumanController* arm = limb("UpperArmL");
  arm->Hit(arm->transform().position2(), 30, 0);
  arm->Hit(arm->transform().position2(), 30, 0);
  ASSERT_EQ(arm->woundCount, 2);
  head()->color = HumanController::kInfectedBlood;
  head()->isFlashed = arm->isFlashed = true;
  auto* fx = arm->gameObject().getComponent<Effects>();
  fx->Acid({0, 0});
  // No tick runs between this call and the checks, so the clearing has to happen inside HealPx
  // itself and not in the spread it starts.
  arm->HealPx({0, 0});
  EXPECT_EQ(arm->woundCount, 0);
  EXPECT_TRUE(arm->woundsPositions.empty());
  EXPECT_TRUE(arm->woundsGameObjects.empty());
  EXPECT_EQ(fx->acidMultiply, 0);
  EXPECT_FALSE(head()->isFlashed);
  EXPECT_TRUE(sameColor(head()->color, head()->originalColor));
}

// ---------------------------------------------------------------- infection

TEST_F(SpreadsTest, AnInfectionHoldsTheLimbImmortalFor75TicksThenLeavesItInfectedAndMortal) {
  HumanController* arm = limb("UpperArmL");
  arm->InfectPx({0, 0});
  EXPECT_TRUE(sameColor(head()->color, HumanController::kInfectedBlood)) << "purple blood at once";
  ticks(1);
  EXPECT_TRUE(arm->isImmortal);
  EXPECT_TRUE(arm->isOnEffect);
  ticks(73);
  EXPECT_FALSE(arm->infected) << "74 ticks";
  EXPECT_TRUE(arm->isImmortal);
  ticks(1);
  EXPECT_TRUE(arm->infected) << "75 ticks";
  EXPECT_FALSE(arm->isImmortal);
  EXPECT_EQ(arm->onInfectMultiply, 0);
  // isOnEffect is checked one tick after the infection has ended, not on tick 75 along with
  // isImmortal.
  ticks(1);
  EXPECT_FALSE(arm->isOnEffect);
  // Uses a new position, so the refusal comes from the limb being infected and not from a repeated
  // point.
  arm->InfectPx({0.01f, 0});
  EXPECT_EQ(arm->onInfectMultiply, 0) << "an infected limb ignores a new infection";
}

TEST_F(SpreadsTest, AnInfectionStartedOnOneLimbReachesTheWholeBodyAndRotsEveryLimbAfterwards) {
  HumanController* arm = limb("LowerArmL");
  arm->Hit(arm->transform().position2(), 60);
  arm->InfectPx({0, 0});
  ticks(100);
  ASSERT_TRUE(arm->infected);
  EXPECT_FLOAT_EQ(arm->health, 100) << "refilled while it spread";
  // The infection completes at tick 75 and its marks are painted 100 to 300 ticks later. A copy at
  // tick 100 is thus older than the first mark, and the 300 ticks that follow reach past the last.
  Texture before = copyOf(*pixel("LowerArmL")->texture);
  ticks(300);
  EXPECT_EQ(infectedLimbs(), 14) << "every limb of the connected body";
  EXPECT_EQ(arm->infectedWounds, 2) << "two rotting marks, one a tick";
  EXPECT_GT(changed(before, *pixel("LowerArmL")->texture), 0) << "the rotting marks are painted 1 to 3 s later";
  // An infected limb takes a twentieth of an area hit.
  HumanController* leg = limb("UpperLegL");
  leg->Hit(leg->transform().position2(), 100);
  EXPECT_FLOAT_EQ(leg->health, 95);
}

TEST_F(SpreadsTest, RegenRefillsAnInfectedLimbButOnlyHealPxCuresIt) {
  HumanController* arm = limb("UpperArmL");
  arm->InfectPx({0, 0});
  ticks(80);
  ASSERT_TRUE(arm->infected);
  // Health and blood are lowered by hand, also on a foot far from the arm, and no tick runs before
  // the checks. The refill therefore has to happen within the Regen call and reach the whole
  // human.
  arm->health = 30;
  arm->blood = 40;
  limb("FootL")->health = 10;
  arm->Regen({0, 0});
  EXPECT_FLOAT_EQ(arm->health, 100);
  EXPECT_FLOAT_EQ(arm->blood, 100);
  EXPECT_FLOAT_EQ(limb("FootL")->health, 100) << "Regen refills the whole human at once";
  EXPECT_TRUE(arm->infected) << "Regen leaves the infection";
  EXPECT_TRUE(sameColor(head()->color, HumanController::kInfectedBlood));
  arm->HealPx({0, 0});
  EXPECT_FALSE(arm->infected);
  EXPECT_TRUE(sameColor(head()->color, head()->originalColor));
}

TEST_F(SpreadsTest, AnInfectedHumansBiteInfectsAnotherHuman) {
  GameObject* zombie = Templates::spawn(scene, "HumanZombie", {-0.2f, 50});
  ASSERT_NE(zombie, nullptr);
  settle();
  Bite* bite = zombie->getComponentInChildren<Bite>();
  ASSERT_NE(bite, nullptr);
  ASSERT_NE(bite->head.get(), nullptr);
  // Side by side in the air: the zombie's mouth reaches the other's head.
  frames(3, 0.02f);
  // Counts limbs on which an infection is running; infected itself turns true only when that has
  // finished.
  int bitten = 0;
  for (HumanController* c : human->getComponentsInChildren<HumanController>(true)) bitten += c->onInfectMultiply > 0;
  EXPECT_GT(bitten, 0) << "a bitten limb starts an infection";
  // 250 frames of 0.02 s are 5 s, ample for the 75 ticks that an infection takes on a limb.
  frames(250, 0.02f);
  EXPECT_TRUE(limb("Head")->infected);
  EXPECT_TRUE(sameColor(head()->color, HumanController::kInfectedBlood));
  EXPECT_FALSE(limb("Head")->isImmortal) << "immortal only while it spreads";
}

TEST_F(SpreadsTest, AHealthyHumanDoesNotBite) {
  // Stands where the zombie stood in the test above and gets 20 frames where 3 were enough for a
  // bite, so the missing infection is down to the biter and not to distance or time.
  GameObject* other = Templates::spawn(scene, "Human2", {-0.2f, 50});
  settle();
  frames(20, 0.02f);
  for (HumanController* c : human->getComponentsInChildren<HumanController>(true)) EXPECT_EQ(c->onInfectMultiply, 0);
  (void)other;
}

// ---------------------------------------------------------------- bones

TEST_F(SpreadsTest, ABrokenBoneIsSetOnlyOnceItsAngleIsStrictlyInsideItsRangeMirroredByScale) {
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    // Each pass needs an unbroken arm and an unmirrored human. The limb is looked up after the
    // respawn because it belongs to the new human.
    respawnFloating();
    HumanController* c = limb("UpperArmL");
    if (mirrored) human->transform().setLocalScale({-1, 1, 1});
    c->BreakBone();
    ASSERT_TRUE(c->isBoneBreak);
    Time::setTimeScale(0);  // the limb holds still, so its angle can be put on the range's ends
    // Drops whole turns but keeps the sign: 370 becomes 10 and -370 becomes -10.
    float a = std::fmod(c->hinge->jointAngle(), 360.f);
    // the range (lo, hi) in the limb's measure is (bx, by) times the sign of the x scale
    auto setRange = [&](float lo, float hi) { c->boneLimits = mirrored ? Vec2{-hi, -lo} : Vec2{lo, hi}; };
    // Puts the angle exactly on the lower end. In the mirrored pass a range of (10, 100) is stored
    // as (-100, -10), negated and swapped so that the smaller number stays first.
    setRange(a, a + 90);
    c->HealBone();
    frames(3);
    EXPECT_TRUE(c->isBoneBreak) << "an angle on the range's end is not inside it";
    EXPECT_TRUE(c->boneIsHealing) << "the routine keeps trying";
    // One degree lower at the bottom puts the angle strictly inside, and the routine still running
    // from HealBone sets the bone on the next frame without a second call.
    setRange(a - 1, a + 90);
    frames(1);
    EXPECT_FALSE(c->isBoneBreak);
    EXPECT_FALSE(c->boneIsHealing);
    EXPECT_TRUE(c->hinge->useLimits());
    // The hinge reads the same in both passes, although boneLimits was stored negated in the
    // mirrored one.
    EXPECT_FLOAT_EQ(c->hinge->lowerAngle(), a - 1) << "the bone's range is back, measured from where it was set";
    EXPECT_FLOAT_EQ(c->hinge->upperAngle(), a + 90);
    Time::setTimeScale(1);
  }
}

TEST_F(SpreadsTest, TheEndOfAHealingSpreadSetsABrokenBoneThatIsBackInRange) {
  HumanController* c = limb("UpperArmL");
  c->BreakBone();
  Time::setTimeScale(0);
  float a = c->hinge->jointAngle();
  // Thirty degrees to either side leave the limb room to swing during the 0.44 s of ticks below.
  c->boneLimits = {a - 30, a + 30};
  Time::setTimeScale(1);
  c->HealPx({0, 0});
  // The spread ends at tick 43. HealBone is never called here, so the end of the spread has to
  // start the setting, and the extra frame gives that routine time to run.
  ticks(44);
  frames(1);
  EXPECT_FALSE(c->isBoneBreak);
}

// ---------------------------------------------------------------- acid and burns

TEST_F(SpreadsTest, AnAcidTouchCosts10HealthAnd24BloodATickFor40TicksAndTheHead100Integrity) {
  HumanController* c = limb("UpperLegL");
  auto* fx = c->gameObject().getComponent<Effects>();
  fx->Acid({0, 0});
  Texture before = copyOf(*pixel("UpperLegL")->texture);
  // Ticks are called directly instead of through frames, which makes their number exact and keeps
  // other processes out of the sums.
  fx->Tick();
  EXPECT_FLOAT_EQ(c->health, 90);
  EXPECT_FLOAT_EQ(c->blood, 76);
  EXPECT_FLOAT_EQ(head()->integrity, 1400);
  // Brings the total to 19 ticks. Progress starts at 0.1 and fits 0.5 a tick: 9.6 now, 10.1 after
  // the next, when the neighbours get the acid, and 20.1 at tick 40, when it ends.
  for (int i = 1; i < 19; ++i) fx->Tick();
  EXPECT_TRUE(limb("LowerLegL")->gameObject().getComponent<Effects>()->acidPositions.empty()) << "19 ticks";
  fx->Tick();
  auto* below = limb("LowerLegL")->gameObject().getComponent<Effects>();
  auto* above = limb("LowerBody")->gameObject().getComponent<Effects>();
  EXPECT_EQ(below->acidPositions.size(), 1u) << "passed on at progress 10.1";
  EXPECT_EQ(above->acidPositions.size(), 1u);
  EXPECT_FLOAT_EQ(below->acidMultiply, 0.1f);
  for (int i = 20; i < 39; ++i) fx->Tick();
  EXPECT_GT(fx->acidMultiply, 0) << "39 ticks";
  fx->Tick();
  EXPECT_EQ(fx->acidMultiply, 0) << "40 ticks";
  EXPECT_TRUE(fx->acidPositions.empty());
  // At 10 health and 24 blood a tick, 100 of each is gone by ticks 10 and 5; the remaining ticks
  // must not push them below 0.
  EXPECT_EQ(c->health, 0);
  EXPECT_EQ(c->blood, 0);
  EXPECT_GT(changed(before, *pixel("UpperLegL")->texture), 0) << "the acid eats into the picture";
}

TEST_F(SpreadsTest, AnImmortalLimbIsNotCorroded) {
  HumanController* c = limb("UpperLegL");
  c->MakeImmortal();
  auto* fx = c->gameObject().getComponent<Effects>();
  fx->Acid({0, 0});
  fx->Tick();
  EXPECT_FLOAT_EQ(c->health, 100);
  EXPECT_FALSE(c->isOnEffect);
}

TEST_F(SpreadsTest, AHotTouchBurnsForThreeTicks60Integrity6Blood6HealthAndCharsThePicture) {
  HumanController* c = limb("UpperBody");
  auto* fx = c->gameObject().getComponent<Effects>();
  Texture before = copyOf(*pixel("UpperBody")->texture);
  fx->Burn(c->transform().position2());
  // Two ticks more than the burn lasts, so one that failed to stop would cost more than the
  // amounts checked.
  for (int i = 0; i < 5; ++i) fx->Tick();
  EXPECT_FLOAT_EQ(head()->integrity, 1440);
  EXPECT_FLOAT_EQ(c->blood, 94);
  EXPECT_FLOAT_EQ(c->health, 94);
  EXPECT_FLOAT_EQ(fx->burnMultiply, Effects::kBurnIdle);
  EXPECT_TRUE(fx->burnPositions.empty());
  EXPECT_GT(changed(before, *pixel("UpperBody")->texture), 0);
}

TEST_F(SpreadsTest, TheEffectsTickRunsEveryTenthOfASecond) {
  HumanController* c = limb("UpperLegL");
  auto* fx = c->gameObject().getComponent<Effects>();
  fx->Acid({0, 0});
  // The checks fall at 0.08, 0.12 and 0.22 s, each 0.02 s away from a tick at 0.1 or 0.2 s, so
  // rounding in the summed frame times cannot shift a tick across them.
  frames(4, 0.02f);
  EXPECT_FLOAT_EQ(c->health, 100) << "0.08 s";
  frames(2, 0.02f);
  EXPECT_FLOAT_EQ(c->health, 90) << "0.12 s: the first tick";
  frames(5, 0.02f);
  EXPECT_FLOAT_EQ(c->health, 80) << "0.22 s: the second";
}
