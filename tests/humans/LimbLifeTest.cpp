// A limb's life over time: bleeding and the wound cap, an empty limb emptying its piece, tearing
// off, lost hinges, broken bones, cold, immortality and fire-proofing, the kill count, the head's
// vitals and drowning.
#include <cmath>

#include "HumanFixture.h"
#include "world/Splash.h"

using namespace eng;

namespace {

class LimbLifeTest : public HumanTest {
 protected:
  // The base must run first: it loads the templates that the spawn needs. The settle then runs the
  // start of the limbs before a test touches them.
  void SetUp() override {
    HumanTest::SetUp();
    spawnFloatingHuman();
    settle();
  }
  /// Pulls a limb until its tearing joint gives.
  void tearOff(const std::string& name) {
    // The limb must have a distance joint and hang from another limb, since becoming a direct
    // child of the root is the sign that it tore off. It gets ten frames for that and the loop
    // stops at the first success. A failed assertion leaves this helper only, not the test that
    // called it.
    HumanController* c = limb(name);
    c->distJoint->setBreakForce(1);
    body(name)->setVelocity({30, 0});
    for (int i = 0; i < 10 && c->gameObject().parent() != human; ++i) frames(1, 0.02f);
    ASSERT_EQ(c->gameObject().parent(), human) << name << " did not tear off";
  }
  // Counts effects that still emit, not effects that exist: a stopped one can remain a child of
  // the limb without being counted.
  int emitting(const HumanController& c) const {
    int n = 0;
    for (auto& ch : c.gameObject().children())
      if (ch->compareTag("Particle"))
        if (auto* ps = ch->getComponent<ParticleSystem>(); ps && ps->isEmitting()) ++n;
    return n;
  }
};

}  // namespace

// ---------------------------------------------------------------- bleeding

TEST_F(LimbLifeTest, OneOpenWoundDrainsNothingTwoOrThreeDrainOneFourDrainTwo) {
  // The drain goes by steps, not in proportion to the wounds. Over two seconds 2 or 3 wounds take
  // 100 down to 98, and 4 or 5 take it to 96.
  const struct {
    int wounds;
    float perSecond;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
  for (auto k : cases) {
    SCOPED_TRACE(k.wounds);
    HumanController* c = limb("UpperArmR");
    // The rows share one human, so blood is refilled for each. The count is set without making any
    // effects, which shows that the drain follows woundCount and not the particles.
    c->blood = 100;
    c->woundCount = k.wounds;
    frames(120, 1.f / 60);  // two seconds
    // At 2 per second one frame drains about 0.033, so the tolerance forgives a single frame more
    // or less but not a wrong rate.
    EXPECT_NEAR(c->blood, 100 - 2 * k.perSecond, 0.05f);
  }
}

// Three numbers with different caps: the wound count and the remembered positions stop at four,
// the bleeding effects at three. A fifth hit changes none of them.
TEST_F(LimbLifeTest, FourBulletsLeaveThreeBleedingEffectsFourPositionsAndFourWounds) {
  HumanController* c = limb("MiddleBody");
  for (int i = 0; i < 4; ++i) {
    // Health and the ticker are put back so that each hit meets the limb in the same state.
    c->health = 100;
    c->particleSpawnTicker = 0;
    // The four points lie at x = -0.03, -0.01, 0.01 and 0.03 in the limb's own coordinates, so no
    // two wounds coincide.
    c->Hit(c->transform().transformPoint({0.02f * i - 0.03f, 0}), 5, 0);
  }
  EXPECT_EQ(c->woundCount, 4);
  EXPECT_EQ(c->woundsPositions.size(), 4u);
  EXPECT_EQ(c->woundsGameObjects.size(), 3u);
  EXPECT_EQ(emitting(*c), 3) << "the oldest effect stopped emitting";
  c->Hit(c->transform().position2(), 5, 0);
  EXPECT_EQ(c->woundCount, 4) << "a limb under fire settles at four";
  EXPECT_EQ(c->woundsPositions.size(), 4u);
  EXPECT_EQ(emitting(*c), 3);
}

// Hit takes a world point and the limb stores a local one. The point goes out through
// transformPoint and must come back unchanged, which keeps a wound in place on a limb that moves.
TEST_F(LimbLifeTest, WoundPositionsAreKeptInTheLimbsOwnCoordinates) {
  HumanController* c = limb("UpperBody");
  Vec2 local{0.05f, -0.1f};
  c->Hit(c->transform().transformPoint(local), 5, 0);
  ASSERT_EQ(c->woundsPositions.size(), 1u);
  EXPECT_NEAR(c->woundsPositions[0].x, local.x, 1e-4);
  EXPECT_NEAR(c->woundsPositions[0].y, local.y, 1e-4);
  GameObject* fx = c->woundsGameObjects[0].get();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->parent(), &c->gameObject()) << "the bleeding effect goes with the limb";
  EXPECT_EQ(fx->tag, "Particle");
}

// Emptiness spreads over several frames. After the first, the hand has emptied its parent and the
// head, while the right foot still has blood; ten more frames are enough to reach every limb.
TEST_F(LimbLifeTest, AnEmptyLimbEmptiesItsPieceOneLinkAFrame) {
  HumanController* hand = limb("LowerArmL");
  hand->blood = 0;
  frames(1);
  EXPECT_EQ(hand->health, 0);
  EXPECT_EQ(limb("UpperArmL")->blood, 0) << "its parent";
  EXPECT_EQ(limb("Head")->blood, 0) << "the top limb of its piece";
  EXPECT_GT(limb("FootR")->blood, 0) << "not yet the far end of the body";
  frames(10);
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    EXPECT_EQ(c->blood, 0) << c->gameObject().name;
    EXPECT_EQ(c->health, 0) << c->gameObject().name;
  }
}

// Burn may take blood below zero and does not correct it: starting from 3, it is negative right
// after the call. The next frame brings it back to 0, so code that reads blood in between must
// expect a negative value.
TEST_F(LimbLifeTest, BloodBelowZeroAfterABurnComesBackToZero) {
  HumanController* c = limb("FootL");
  c->blood = 3;
  c->Burn(0.3f);
  EXPECT_LT(c->blood, 0);
  frames(1);
  EXPECT_EQ(c->blood, 0);
}

// Unlike cold, which keeps the positions so that warmth can reopen the wounds, this clears them
// for good. The method is reached by its name as a string, so renaming it breaks the senders.
TEST_F(LimbLifeTest, StopBleedingForgetsTheWounds) {
  HumanController* c = limb("UpperLegL");
  c->Hit(c->transform().position2(), 5, 0);
  c->Hit(c->transform().position2(), 5, 0);
  c->gameObject().sendMessage("StopBleeding");
  EXPECT_TRUE(c->woundsStopped);
  EXPECT_EQ(c->woundCount, 0);
  EXPECT_TRUE(c->woundsPositions.empty());
  EXPECT_EQ(emitting(*c), 0);
}

// ---------------------------------------------------------------- leaving the body

TEST_F(LimbLifeTest, ALimbPulledHardTearsOffAtItsDistanceJoint) {
  HumanController* hand = limb("LowerArmR");
  HumanController* arm = limb("UpperArmR");
  tearOff("LowerArmR");
  GameObject* o = &hand->gameObject();
  EXPECT_EQ(o->parent(), human) << "a new piece under the root";
  // rootIndex tells which piece a limb belongs to: it is the place of that piece among the root's
  // children, and 0 is the main one.
  EXPECT_EQ(hand->rootIndex, o->transform().siblingIndex());
  // Down from 14: the head counts just the limbs still joined to it.
  EXPECT_EQ(head()->controllersCount, 13);
  EXPECT_FALSE(hand->hinge) << "the hinge goes too";
  EXPECT_EQ(hand->health, 0);
  EXPECT_EQ(arm->health, 0) << "with gore on, the limb it hung from dies too";
  EXPECT_EQ(hand->woundCount, 1);
  EXPECT_GE(hand->woundsGameObjects.size(), 1u) << "the stump bleeds";
  // Read after the tearing, which may cost integrity itself, so that the comparison covers the
  // next hit alone.
  float integrity = head()->integrity;
  hand->Hit(hand->transform().position2(), 100);
  EXPECT_FLOAT_EQ(head()->integrity, integrity) << "a torn limb no longer hurts the head";
}

TEST_F(LimbLifeTest, ALimbWhoseHingeIsGoneDiesAndLeavesAWoundOnTheStump) {
  HumanController* shin = limb("LowerLegL");
  HumanController* thigh = limb("UpperLegL");
  // Only the hinge is removed, not the distance joint: losing the hinge alone must be enough to
  // cut off the shin and everything below it.
  scene.destroy(shin->hinge.get());
  frames(1);
  frames(1);
  EXPECT_EQ(shin->health, 0);
  EXPECT_EQ(limb("FootL")->health, 0) << "its subtree dies";
  EXPECT_EQ(thigh->woundCount, 1) << "a bleeding wound on the stump";
  // The stump pays 200/3 of its health, so the thigh is left with about 33.3 and survives.
  EXPECT_NEAR(thigh->health, 100 - 200.f / 3, 0.01f);
  EXPECT_EQ(shin->gameObject().parent(), human);
  EXPECT_NE(shin->rootIndex, 0);
  // The foot still hangs from the shin, so both carry the index of the same new piece.
  EXPECT_EQ(limb("FootL")->rootIndex, shin->rootIndex);
  int woundsAfter = thigh->woundCount;
  // Five more frames with the hinge still missing: if the rule ran again, the stump would collect
  // further wounds.
  frames(5);
  EXPECT_EQ(thigh->woundCount, woundsAfter) << "the rule runs once";
}

TEST_F(LimbLifeTest, ALimbOfAPieceWithoutTheMainLimbHoldsNoPose) {
  HumanController* arm = limb("UpperArmL");
  HumanController* hand = limb("LowerArmL");
  tearOff("UpperArmL");
  ASSERT_NE(arm->rootIndex, 0);
  // Tearing off leaves a limb at zero health. Both are refilled so that being cut off, and not
  // being dead, is what switches the motor off.
  arm->health = 100;
  hand->health = 100;
  frames(3);
  ASSERT_TRUE(hand->hinge) << "the hand still hangs from its arm";
  EXPECT_FALSE(hand->hinge->useMotor()) << "cut off from the main limb: no pose";
  EXPECT_TRUE(limb("LowerArmR")->hinge->useMotor()) << "the other hand still holds its pose";
}

// ---------------------------------------------------------------- bones

TEST_F(LimbLifeTest, ABoneBreaksWhenBentMoreThan15DegreesPastItsLimit) {
  frames(1);
  // The rule is strict: exactly 15 degrees past the limit holds, 16 breaks.
  for (float past : {15.f, 16.f}) {
    SCOPED_TRACE(past);
    // A break lasts and costs integrity, so each case needs an unhurt human.
    respawnFloating();
    HumanController* c = limb("UpperArmL");
    HingeJoint2D* h = c->hinge.get();
    float a = h->jointAngle();
    // The limits move, not the limb. With the joint at 0 and past = 16 the range becomes -100 to
    // -16, which leaves the joint 16 degrees above its upper end.
    h->setLimits(a - 100, a - past);
    // A frame of zero length runs the check without giving physics time to push the joint back
    // inside its new limits.
    engine.frame(0);
    EXPECT_EQ(c->isBoneBreak, past > 15);
    EXPECT_EQ(h->useLimits(), past <= 15);
    EXPECT_EQ(c->health, past > 15 ? 0.f : 100.f);
    // A broken bone costs the head 300 integrity: 1500 becomes 1200.
    EXPECT_FLOAT_EQ(head()->integrity, past > 15 ? 1200.f : 1500.f);
  }
}

TEST_F(LimbLifeTest, BonesDoNotBreakWhileTimeStands) {
  HumanController* c = limb("UpperArmL");
  HingeJoint2D* h = c->hinge.get();
  // 40 degrees past the upper limit, far over the 15 allowed, so stopped time is the only thing
  // that can hold the break back.
  h->setLimits(h->jointAngle() - 100, h->jointAngle() - 40);
  Time::setTimeScale(0);
  engine.frame(1.f / 60);
  EXPECT_FALSE(c->isBoneBreak);
  Time::setTimeScale(1);
  // Still no time passes here, yet the bone breaks: the check looks at the time scale, not at the
  // length of the frame.
  engine.frame(0);
  EXPECT_TRUE(c->isBoneBreak);
}

TEST_F(LimbLifeTest, BoneLimitsAreMirroredForAMirroredHuman) {
  HumanController* c = limb("LowerLegR");
  Vec2 bone = c->boneLimits;
  // The mirrored range is the negated one with its ends swapped, so a range of -10 to 90 would
  // become -90 to 10. Negating without swapping would put the lower angle above the upper.
  ASSERT_LT(bone.x, bone.y);
  EXPECT_FLOAT_EQ(c->hinge->lowerAngle(), bone.x);
  EXPECT_FLOAT_EQ(c->hinge->upperAngle(), bone.y);
  human->transform().setLocalScale({-1, 1, 1});
  c->ResolveBones();
  EXPECT_FLOAT_EQ(c->hinge->lowerAngle(), -bone.y);
  EXPECT_FLOAT_EQ(c->hinge->upperAngle(), -bone.x);
}

// ---------------------------------------------------------------- cold

TEST_F(LimbLifeTest, ColdStopsTheBleedingAndStiffensTheJointWarmthReopensTheWounds) {
  HumanController* c = limb("UpperLegR");
  auto* props = c->gameObject().getComponent<Properties>();
  c->Hit(c->transform().position2(), 5, 0);
  c->Hit(c->transform().position2(), 5, 0);
  props->temperature = -10;
  frames(1);
  EXPECT_TRUE(c->woundsStopped);
  // Cold drops the count and the effects but keeps the positions, and from these the warm limb
  // makes its two wounds again.
  EXPECT_EQ(c->woundCount, 0);
  EXPECT_TRUE(c->woundsGameObjects.empty());
  EXPECT_EQ(c->woundsPositions.size(), 2u) << "the wounds are remembered";
  ASSERT_TRUE(c->frictionJoint);
  EXPECT_EQ(c->frictionJoint->connectedBody(), c->hinge->connectedBody());
  props->temperature = -20;
  frames(1);
  // At -20 degrees the torque is about 5. The temperature is read back from the limb because it
  // may have changed during the frame.
  EXPECT_NEAR(c->frictionJoint->maxTorque(), 0.25f * -props->temperature, 0.3f) << "colder is stiffer";
  props->temperature = 10;
  frames(1);
  EXPECT_FALSE(c->woundsStopped);
  EXPECT_EQ(c->woundCount, 2);
  EXPECT_EQ(emitting(*c), 2);
  // The friction joint is looked at one frame later than the wounds.
  frames(1);
  EXPECT_FALSE(c->frictionJoint);
}

// Each physics step takes as much integrity as the head has degrees below zero, but at most 1. At
// -0.5 one step costs 0.5; at -40 ten steps cost 10, not 400. It calls steps and not frames
// because the loss is counted per step.
TEST_F(LimbLifeTest, AFrozenHeadLosesUpToOneIntegrityAStep) {
  auto* props = limbObject("Head")->getComponent<Properties>();
  props->temperature = -0.5f;
  engine.steps(1);
  EXPECT_NEAR(head()->integrity, 1499.5f, 0.2f);
  props->temperature = -40;
  float before = head()->integrity;
  engine.steps(10);
  EXPECT_NEAR(head()->integrity, before - 10, 0.5f);
}

// ---------------------------------------------------------------- immortal, fire-proof, breath

TEST_F(LimbLifeTest, AnImmortalPieceTakesNoDamageAndIsHeldFull) {
  HumanController* arm = limb("UpperArmL");
  // Sent to a single arm, but the whole piece must answer.
  arm->gameObject().sendMessage("MakeImmortal");
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    EXPECT_TRUE(c->isImmortal) << c->gameObject().name;
    EXPECT_FALSE(c->gameObject().getComponent<Properties>()->canBurn);
    if (c->distJoint) { EXPECT_TRUE(std::isinf(c->distJoint->breakForce())); }
  }
  Vec2 p = arm->transform().position2();
  // Every way to deal damage is tried, since each has to respect immortality by itself.
  arm->Hit(p, 500);
  arm->Hit(p, 500, 0);
  arm->Hit(p, 500, 0, false);
  arm->HitCustomColor(p, 500, {});
  arm->Burn(0.3f);
  EXPECT_EQ(arm->health, 100);
  EXPECT_EQ(arm->woundCount, 0);
  EXPECT_FLOAT_EQ(head()->integrity, 1500);
  // Contact damage does get through. What protects the limb here is the refill on the next frame,
  // so health below 100 is possible for a moment even on an immortal limb.
  arm->hitPower = 15;
  arm->ContactEntry(p);
  EXPECT_LT(arm->health, 100) << "a hard knock shows for one frame";
  frames(1);
  EXPECT_EQ(arm->health, 100);
}

TEST_F(LimbLifeTest, ImmortalityReachesOnlyTheLimbsPiece) {
  HumanController* hand = limb("LowerArmL");
  tearOff("LowerArmL");
  hand->health = 100;
  hand->MakeImmortal();
  EXPECT_TRUE(hand->isImmortal);
  EXPECT_FALSE(limb("UpperBody")->isImmortal);
  EXPECT_TRUE(limb("UpperBody")->gameObject().getComponent<Properties>()->canBurn);
}

TEST_F(LimbLifeTest, UnderWaterBreathWorksFromTheHeadsPieceOnly) {
  // Setting the index by hand makes the foot count as part of another piece without tearing it
  // off. The right foot keeps its index, so the same call from there reaches the head.
  limb("FootL")->rootIndex = 2;
  limb("FootL")->UnderWaterBreath();
  EXPECT_FALSE(head()->canBreathUnderWater);
  limb("FootR")->gameObject().sendMessage("UnderWaterBreath");
  EXPECT_TRUE(head()->canBreathUnderWater);
}

// ---------------------------------------------------------------- the human as a whole

TEST_F(LimbLifeTest, KilledHealedAndKilledAgainCountsTwoKills) {
  // Must exist before the hit, or the line about the kill would be missed.
  LogCapture log;
  HumanController* h = limb("Head");
  h->Hit(h->transform().position2(), 400, 0);
  frames(1);
  frames(1);
  EXPECT_EQ(humans::killCount(), 1);
  EXPECT_TRUE(log.contains("Kill count: 1"));
  h->gameObject().sendMessage("Regen", Vec2{});
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) EXPECT_EQ(c->health, 100);
  // A frame alive between the two deaths, so that the second fall to zero is a new one.
  frames(1);
  h->Hit(h->transform().position2(), 400, 0);
  frames(2);
  EXPECT_EQ(humans::killCount(), 2);
}

// The bleed empties the head and copies its health into lastHealth in the same frame: the death
// must still be counted and logged.
TEST_F(LimbLifeTest, AHeadThatBleedsOutOrIsEmptiedByALimbCountsAKill) {
  const char* emptied[] = {"Head", "UpperBody"};
  int kills = humans::killCount();
  for (const char* name : emptied) {
    SCOPED_TRACE(name);
    LogCapture log;
    // Both rounds use the same human, so it is brought back to life, and the frame after this loop
    // lets it be seen alive.
    for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
      c->health = 100;
      c->blood = 100;
    }
    frames(1);
    HumanController* h = limb(name);
    // Four wounds drain 2 per second, about 0.033 a frame, so 0.01 is gone in the first one. The
    // remaining frames let the emptiness travel from the upper body to the head.
    h->blood = 0.01f;
    h->woundCount = 4;
    frames(10);
    EXPECT_EQ(limb("Head")->health, 0);
    // The expected count rises by exactly one each round, so a death counted twice fails as well.
    EXPECT_EQ(humans::killCount(), ++kills);
    EXPECT_TRUE(log.contains("Kill count: " + std::to_string(kills)));
    // Otherwise the refilled limb would go on bleeding in the next round.
    h->woundCount = 0;
  }
}

// Hits on the upper body reach the head's integrity because both are in one piece; on a torn limb
// the loop would never end. Health is then set to 50 everywhere, so the zeros can come only from
// the lost integrity.
TEST_F(LimbLifeTest, AHeadWithNoIntegrityLeftKillsTheHuman) {
  HumanController* h = limb("UpperBody");
  while (head()->integrity > 0) h->HitCustomColor(h->transform().position2() + Vec2{0, 0.1f}, 60, {});
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) c->health = 50;
  frames(1);
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) EXPECT_EQ(c->health, 0) << c->gameObject().name;
}

TEST_F(LimbLifeTest, ADeadLimbHangingFromTheHeadDrainsIt) {
  limb("UpperBody")->health = 0;
  frames(60);
  // The drain is 10 health per second, and 60 frames make one second.
  EXPECT_NEAR(limb("Head")->health, 90, 0.3f);
}

TEST_F(LimbLifeTest, AHeadWithoutHealthLosesItsIntegrityQuickly) {
  limb("Head")->health = 0;
  frames(60);
  // 1000 integrity per second. One frame is worth about 17, which the tolerance of 20 covers.
  EXPECT_NEAR(head()->integrity, 500, 20);
}

// Oxygen falls by 5 per second, so 100 lasts 20 seconds. Then integrity falls by 250 per second,
// so 1500 lasts 6 more. Every limb dies when it reaches zero, not when the breath runs out.
TEST_F(LimbLifeTest, WithTheMouthUnderWaterTheHumanDrownsInAbout26Seconds) {
  Splash* mouth = head()->mouth.get();
  ASSERT_NE(mouth, nullptr);
  mouth->isUnderWater = true;
  frames(100, 0.1f);  // 10 s
  EXPECT_NEAR(head()->oxygen, 50, 0.5f);
  EXPECT_TRUE(human->getComponent<Animator>()->getBool("IsDrowning"));
  frames(100, 0.1f);  // 20 s: out of breath
  EXPECT_LE(head()->oxygen, 0.01f);
  EXPECT_GT(limb("Head")->health, 0);
  frames(50, 0.1f);  // 25 s: integrity 1500 - 5 s x 250
  EXPECT_NEAR(head()->integrity, 250, 30);
  EXPECT_GT(limb("Head")->health, 0);
  frames(20, 0.1f);
  EXPECT_EQ(head()->integrity, 0);
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) EXPECT_EQ(c->health, 0);
}

TEST_F(LimbLifeTest, OutOfTheWaterBreathComesBackAndADiverNeverDrowns) {
  Splash* mouth = head()->mouth.get();
  mouth->isUnderWater = true;
  frames(40, 0.1f);
  EXPECT_NEAR(head()->oxygen, 80, 0.5f);
  mouth->isUnderWater = false;
  frames(5, 0.1f);
  // Breath returns at 30 per second, six times as fast as it is lost: half a second lifts 80 to
  // 95.
  EXPECT_NEAR(head()->oxygen, 95, 0.5f);
  EXPECT_FALSE(human->getComponent<Animator>()->getBool("IsDrowning"));
  head()->canBreathUnderWater = true;
  mouth->isUnderWater = true;
  frames(400, 0.1f);
  // It was 95 before these 40 seconds, so a diver does not merely keep its oxygen under water but
  // regains it.
  EXPECT_EQ(head()->oxygen, 100);
  EXPECT_EQ(head()->integrity, 1500);
}
