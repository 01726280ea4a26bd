// A human on its feet: it stands and balances, holds its pose through its joints, walks when it
// leans, staggers when pushed, falls when pushed hard or shot, and sits.
#include <cmath>

#include "HumanFixture.h"

using namespace eng;

namespace {

// Posture is measured between bodies rather than against the world, so drifting sideways or
// turning as a whole does not change lean or pose error. Tests either let a spawned human run for
// frames, or set positions and flags by hand and call a single update.
class BalanceTest : public HumanTest {
 protected:
  float headY() const { return body("Head")->position().y; }
  // Signed: positive when the head is to the right of LowerBody in world x, whichever way the
  // human faces.
  float lean() const { return body("Head")->position().x - body("LowerBody")->position().x; }
  /// Runs the head's physics-step update alone (its forces use the step's length).
  void stepHead() {
    Time::beginStep();
    head()->onStep();
    Time::endStep();
  }
  /// The limb's angle to the main limb against its pose target, in degrees.
  float poseError(const std::string& name) const {
    HumanController* c = limb(name);
    float rel = body(name)->rotation() - body("UpperBody")->rotation();
    // deltaAngle wraps the difference, so a limb that has turned a full circle, say 365 degrees
    // against a target of 5, counts as no error.
    return std::fabs(mathf::deltaAngle(rel, c->restRotation));
  }
};

}  // namespace

TEST_F(BalanceTest, AHumanStandsAndBalancesOnItsFeet) {
  spawnHuman();
  frames(600);  // ten seconds
  EXPECT_GT(headY(), 1.45f) << "still standing";
  EXPECT_LT(std::fabs(lean()), 0.1f);
  EXPECT_TRUE(head()->balancing());
  EXPECT_TRUE(limbObject("FootL")->getComponent<IsOnGround>()->isGrounded);
  EXPECT_TRUE(limbObject("FootR")->getComponent<IsOnGround>()->isGrounded);
  for (HumanController* c : human->getComponentsInChildren<HumanController>()) {
    EXPECT_EQ(c->health, 100) << c->gameObject().name;
    EXPECT_FALSE(c->isBoneBreak) << c->gameObject().name;
  }
  // The head pushes up with at most 7716 x dt and damps its motion (2500 x dt per unit of speed).
  EXPECT_GT(head()->balanceForce.y, 100);
  // With a step of 0.02 the push is at most about 154. The extra 10 leaves room for damping, 50
  // per unit of speed at that step, while the head sinks at up to 0.2.
  EXPECT_LE(head()->balanceForce.y, 7716 * Time::fixedDeltaTime + 10);
}

TEST_F(BalanceTest, LimbsHoldTheirPoseThroughTheirJointsAndGoLimpWhenDead) {
  spawnHuman();
  frames(180);
  for (const char* n : {"UpperLegL", "LowerLegR", "FootL", "MiddleBody", "Head"}) {
    EXPECT_LT(poseError(n), 8) << n;
    // For the limb flagged isHead, the motor checked is the one on UpperBody's hinge.
    EXPECT_TRUE(limb(n)->isHead ? limb("UpperBody")->hinge->useMotor() : limb(n)->hinge->useMotor()) << n;
  }
  HumanController* arm = limb("UpperArmR");
  // Health is set directly instead of through Hit, so nothing but this limb's own health can
  // switch its motor off.
  arm->health = 0;
  frames(2);
  EXPECT_FALSE(arm->hinge->useMotor()) << "a dead limb holds no pose";
  EXPECT_TRUE(limb("LowerArmR")->hinge->useMotor()) << "the living hand below still does";
}

TEST_F(BalanceTest, TheAnimatorDrivesThePoseTargets) {
  spawnHuman();
  frames(30);
  // Read before Sit, because the playing clip moves restRotation and the later check needs the
  // standing value to compare with.
  float standing = limb("UpperLegL")->restRotation;
  human->getComponent<AnimationController>()->Sit();
  frames(120);
  EXPECT_GT(limb("UpperLegL")->restRotation, standing + 60) << "the thighs come up to sit";
  EXPECT_EQ(human->getComponent<AnimationController>()->animationIndex, 1);
  EXPECT_EQ(human->getComponent<Animator>()->currentClipName(0), "Sit");
  frames(1);
  EXPECT_FALSE(head()->balancing()) << "no balance while the Sit clip plays";
  human->getComponent<AnimationController>()->StopAnimation();
  frames(60);
  EXPECT_EQ(human->getComponent<Animator>()->currentClipName(0), "Stand");
}

TEST_F(BalanceTest, WalkingOnSwingsTheLegsAtFullStiffness) {
  spawnHuman();
  frames(60);
  human->sendMessage("WalkPermanently");
  // Start beyond any real angle, so the first sample replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    // Taken relative to UpperBody, so a swaying torso alone does not pass for a leg swing.
    float a = body("UpperLegL")->rotation() - body("UpperBody")->rotation();
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  EXPECT_GT(hi - lo, 20) << "the legs swing";
  EXPECT_EQ(human->getComponent<AnimationController>()->animationIndex, 2);
  EXPECT_GT(headY(), 1.3f) << "and it stays on its feet";
}

TEST_F(BalanceTest, ALeanOf012WalksForwardAndOf017NoLonger) {
  spawnFloatingHuman();
  settle();
  auto* ac = human->getComponent<AnimationController>();
  auto* anim = human->getComponent<Animator>();
  // The feet touch nothing here, so the flags are set by hand. Only onFrame is called below, and
  // no physics step runs that could clear them.
  for (IsOnGround* g : human->getComponentsInChildren<IsOnGround>()) g->isGrounded = true;
  struct {
    // mirror is the head's x scale. The sign of lean times mirror picks the direction: -0.12 with
    // mirror -1 gives 0.12 and walks forward, while 0.12 with mirror -1 walks backward.
    float lean, mirror;
    bool walk, back;
  } cases[] = {{0.12f, 1, true, false}, {0.17f, 1, false, false}, {0.05f, 1, false, false},
               {-0.12f, 1, false, true}, {-0.12f, -1, true, false}, {0.12f, -1, false, true}};
  for (auto k : cases) {
    SCOPED_TRACE(testing::Message() << "lean " << k.lean << " mirror " << k.mirror);
    limbObject("Head")->transform().setLocalScale({k.mirror, 1, 1});
    Vec2 lower = body("LowerBody")->position();
    body("Head")->setPosition({lower.x + k.lean, lower.y + 0.7f});
    // Written back after the head has moved, so the offset between the two is exactly the lean
    // under test.
    body("LowerBody")->setPosition(lower);
    ac->onFrame();
    EXPECT_EQ(anim->getBool("Walk"), k.walk);
    EXPECT_EQ(anim->getBool("WalkBackward"), k.back);
    // Angle keeps the sign of the world lean and ignores mirror; it is only divided by the world y
    // scale of the human's first child.
    EXPECT_NEAR(anim->getFloat("Angle"), k.lean / human->transform().child(0)->lossyScale().y, 1e-3);
  }
  // The last case left the head mirrored at a lean of 0.12. Unmirrored, that pose would walk
  // forward, so the lifted foot is the only thing left to stop it.
  limbObject("Head")->transform().setLocalScale({1, 1, 1});
  limbObject("FootL")->getComponent<IsOnGround>()->isGrounded = false;
  ac->onFrame();
  EXPECT_FALSE(anim->getBool("Walk")) << "a foot off the ground: no walking";
  EXPECT_EQ(anim->getFloat("Angle"), 0);
}

TEST_F(BalanceTest, TheHeadIsPushedBackOnlyWhileItLeansALittle) {
  spawnFloatingHuman();
  settle();
  for (IsOnGround* g : human->getComponentsInChildren<IsOnGround>()) g->isGrounded = true;
  for (auto [lean, pushed] : {std::pair{0.12f, true}, {-0.12f, true}, {0.17f, false}, {0.005f, false}}) {
    SCOPED_TRACE(lean);
    Vec2 lower = body("LowerBody")->position();
    body("Head")->setPosition({lower.x + lean, lower.y + 0.7f});
    body("LowerBody")->setPosition(lower);
    // At zero velocity no damping mixes into the force, which leaves only the push due to the
    // lean.
    body("Head")->setVelocity({});
    stepHead();
    ASSERT_TRUE(head()->balancing());
    // A lean of 0.12 gives 0.02 x 1000 x 32 x 0.12 = 76.8 to the left. Both 0.17, too far over,
    // and 0.005, nearly upright, give exactly zero.
    if (pushed) { EXPECT_NEAR(head()->balanceForce.x, -(0.02f * 1000 * 32 * lean), 0.5f) << "back over the lower body"; }
    else EXPECT_EQ(head()->balanceForce.x, 0);
  }
}

TEST_F(BalanceTest, ABodyMissingLimbsDampsItsHeadLess) {
  spawnFloatingHuman();
  settle();
  for (IsOnGround* g : human->getComponentsInChildren<IsOnGround>()) g->isGrounded = true;
  auto vertical = [&](int count) {
    head()->controllersCount = count;
    body("Head")->setVelocity({0, 1});
    stepHead();
    return head()->balanceForce.y;
  };
  // Only the count differs between the two calls, so subtracting cancels the upward push and
  // leaves the change in damping, about 37.
  float full = vertical(14), missing = vertical(10);
  // The damping term dt x (vy x -2500) x (count / 14)^4: -50 for a full body, about -13 for 10.
  EXPECT_NEAR(missing - full, 50 * (1 - std::pow(10.f / 14, 4.f)), 0.5f);
}

TEST_F(BalanceTest, AFootCountsAsGroundedForTenStepsAfterItsLastTouchWhileItLives) {
  spawnFloatingHuman();
  settle();
  IsOnGround* g = limbObject("FootL")->getComponent<IsOnGround>();
  // A full ticker stands in for a touch: ten steps still report ground and the eleventh does not.
  g->ticker = IsOnGround::kGrace;
  for (int i = 0; i < 10; ++i) {
    g->onStep();
    ASSERT_TRUE(g->isGrounded) << "step " << i;
  }
  g->onStep();
  EXPECT_FALSE(g->isGrounded);
  // Refilled, so that only the foot's death can explain the false that follows.
  g->ticker = IsOnGround::kGrace;
  limb("FootL")->health = 0;
  g->onStep();
  EXPECT_FALSE(g->isGrounded) << "a dead foot feels nothing";
}

TEST_F(BalanceTest, AFlashStopsTheBalanceAndAHealBringsItBack) {
  spawnHuman();
  frames(60);
  limbObject("Head")->sendMessage("Flash");
  EXPECT_TRUE(head()->isFlashed);
  EXPECT_TRUE(pixel("Head")->texture->getPixel32(int(pixel("Head")->targetPixel.x), int(pixel("Head")->targetPixel.y)) ==
              (Color32{255, 255, 255, 255}))
      << "the eye is blinded";
  frames(2);
  EXPECT_FALSE(head()->balancing());
  frames(240);
  EXPECT_LT(headY(), 1.0f) << "it collapses";
  limb("Head")->Regen({});
  EXPECT_FALSE(head()->isFlashed);
  frames(120);
  EXPECT_TRUE(head()->balancing());
}

TEST_F(BalanceTest, APushedHumanStaggersAndCatchesItselfAHardShoveThrowsItDown) {
  spawnHuman();
  frames(60);
  float x0 = body("FootL")->position().x;
  body("UpperBody")->setVelocity({8, 0});
  body("Head")->setVelocity({8, 0});
  float most = 0;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    // The peak is kept because the human has straightened up again by the end of the loop.
    most = std::max(most, lean());
  }
  EXPECT_GT(most, 0.12f) << "the shove leans it over";
  EXPECT_GT(std::fabs(body("FootL")->position().x - x0) + std::fabs(body("FootR")->position().x - x0), 0.1f)
      << "it steps to catch itself";
  EXPECT_GT(headY(), 1.4f) << "and stands again";

  body("UpperBody")->setVelocity({20, 0});
  body("Head")->setVelocity({20, 0});
  // It may get up again afterwards; what counts is that it went down.
  float lowest = headY();
  for (int i = 0; i < 240; ++i) {
    frames(1);
    lowest = std::min(lowest, headY());
  }
  EXPECT_LT(lowest, 0.5f) << "a hard shove throws it down";
}

TEST_F(BalanceTest, AShotHumanGoesLimpAndFalls) {
  spawnHuman();
  frames(60);
  HumanController* h = limb("Head");
  // 400 is far above the 100 health of an unhurt limb. Unlike the dead arm above, which loses only
  // its own motor, a killed head must release every hinge in the body.
  h->Hit(h->transform().position2(), 400, 0);
  frames(2);
  for (HingeJoint2D* j : human->getComponentsInChildren<HingeJoint2D>()) EXPECT_FALSE(j->useMotor()) << j->gameObject().name;
  frames(240);
  EXPECT_LT(headY(), 0.7f);
}
