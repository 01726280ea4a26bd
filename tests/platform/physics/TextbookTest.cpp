// The physics layer against what a textbook gives: free fall, a pendulum, friction on a slope,
// the tension of a hanging joint and where it breaks.
#include <cmath>

#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
class TextbookTest : public PhysicsTest {};
}  // namespace

TEST_F(TextbookTest, FreeFallFromRestCoversHalfGTSquared) {
  // The mass of 2 must not matter: the expected fall below has no mass in it.
  GameObject* b = ball("Stone", {0, 10}, 0.1f, 2);
  body(b)->setAngularDrag(0);
  // A step is 0.02 s, so 25 of them make half a second and the stone should have fallen 1.225,
  // checked to 1%.
  engine.steps(25);
  EXPECT_NEAR(10 - b->transform().position().y, 0.5f * 9.8f * 0.25f, 0.01f * 1.225f) << "after 0.5 s";
  engine.steps(25);
  float fallen = 10 - b->transform().position().y;
  EXPECT_NEAR(fallen, 4.9f, 0.049f) << "after 1 s";
  // Velocities live half a step behind positions (that is what makes the fall exact).
  EXPECT_NEAR(body(b)->velocity().y, -9.8f * (1 - 0.01f), 1e-3f) << "g t at t = 1 s - h / 2";
  EXPECT_FLOAT_EQ(b->transform().position().y, body(b)->position().y) << "the Transform follows the body";
}

TEST_F(TextbookTest, PendulumPeriodIsTwoPiRootLOverG) {
  const Vec2 pivot{0, 5};
  // The formula holds for small swings. At 4° the true period is only about 0.03% longer, far
  // inside the 2% allowed below.
  const float L = 1, swing = 4 * kDeg2Rad;
  GameObject* bob = ball("Bob", pivot + Vec2{std::sin(swing), -std::cos(swing)} * L, 0.02f, 1);
  body(bob)->setAngularDrag(0);
  auto* hinge = bob->addComponent<HingeJoint2D>();
  // The anchor is in the bob's own space. The bob is not rotated, so the plain difference to the
  // pivot is already local.
  hinge->setAnchor(pivot - bob->transform().position2());  // the bob hangs from the pivot
  ASSERT_TRUE(hinge->isActive());
  EXPECT_NEAR(hinge->worldConnectedAnchor().x, pivot.x, 1e-5f) << "connected to the world at the pivot";

  // Time the crossings of the vertical over six periods.
  std::vector<double> crossings;
  float prev = bob->transform().position().x - pivot.x;
  for (int i = 1; i <= 700; ++i) {
    engine.steps(1);
    float x = bob->transform().position().x - pivot.x;
    // Step i covers the time from 0.02 (i - 1) to 0.02 i, and the crossing is placed inside it by
    // a straight line: prev = 0.001 and x = -0.003 put it a quarter of the way in. The signs
    // differ, so prev - x cannot be 0.
    if ((prev < 0) != (x < 0)) crossings.push_back(0.02 * (i - 1) + 0.02 * prev / (prev - x));
    prev = x;
  }
  ASSERT_GE(crossings.size(), 12u);
  // Crossings are half a period apart, and n of them enclose n - 1 halves, hence the factor 2.
  // Using the first and last spreads the timing error over the whole run.
  double period = 2 * (crossings.back() - crossings.front()) / double(crossings.size() - 1);
  double expected = 2 * kPi * std::sqrt(L / 9.8);
  EXPECT_NEAR(period, expected, 0.02 * expected) << "expected 2.007 s";
  EXPECT_NEAR(Vec2::distance(bob->transform().position2(), pivot), L, 0.01f) << "the hinge holds the length";
}

TEST_F(TextbookTest, FrictionHoldsOnASlopeAndIceSlides) {
  const float slope = 20;  // tan 20° = 0.364
  struct Case {
    const char* material;
    float friction;
    bool slides;
  } cases[] = {{"DRough", 0.6f, false}, {"5Ice", 0.02f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.material);
    // Both cases share one fixture, so the ramp and crate of the previous case must go first.
    scene.clear();
    PhysicsMaterials::add({c.material, c.friction, 0});
    GameObject* ramp = scene.create("Ramp");
    ramp->transform().setRotation(slope);
    auto* rc = ramp->addComponent<BoxCollider2D>();
    rc->setSize({30, 1});
    rc->setSharedMaterial(c.material);
    Vec2 up = Vec2{0, 1}.rotated(slope), along = Vec2{1, 0}.rotated(slope);
    // Half the ramp's thickness plus half the crate is 1, so the crate starts just touching the
    // surface, turned to lie flat on it.
    GameObject* b = box("Crate", up * 1.0f, {1, 1});
    b->transform().setRotation(slope);
    collider(b)->setSharedMaterial(c.material);
    // The code is expected to be the first character of the material's name, here 'D' or '5'.
    EXPECT_EQ(collider(b)->sharedMaterial()->materialCode(), c.material[0]);
    engine.steps(5);  // settle onto the ramp
    Vec2 start = b->transform().position2();
    // along points up the slope, so a crate sliding down has a negative u and a negative moved;
    // both are negated below.
    float u = Vec2::dot(body(b)->velocity(), along);
    engine.steps(50);
    float moved = Vec2::dot(b->transform().position2() - start, along);
    if (!c.slides) {
      EXPECT_NEAR(moved, 0, 0.01f) << "static friction beats the pull down the slope";
    } else {
      // Both sides have the same material, so the mixed friction is that material's.
      float a = 9.8f * (std::sin(slope * kDeg2Rad) - c.friction * std::cos(slope * kDeg2Rad));
      // For ice a is 9.8 * (0.342 - 0.02 * 0.940), about 3.17, so one second adds about 1.58 to
      // what the starting speed covers.
      float expected = -u + 0.5f * a;  // s = u t + a t^2 / 2 over 1 s, down the slope
      EXPECT_LT(moved, 0) << "it slides down";
      EXPECT_NEAR(-moved, expected, 0.05f * expected);
    }
  }
}

TEST_F(TextbookTest, HangingBoxPullsItsWeightAndBreaksJustUnderIt) {
  const float m = 2, weight = m * 9.8f;
  struct Case {
    // The weight is 19.6, so the finite limits are about 19.8 and 19.4: one just holds the box and
    // the other just fails.
    float breakForce;
    bool breaks;
  } cases[] = {{std::numeric_limits<float>::infinity(), false}, {weight * 1.01f, false}, {weight * 0.99f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.breakForce);
    scene.clear();
    GameObject* b = box("Weight", {0, 3.5f}, {1, 1}, BodyType::Dynamic, m);
    auto* rope = b->addComponent<DistanceJoint2D>();
    // The anchor is the middle of the box's top, at y = 3.5 + 0.5 = 4, which leaves a distance of
    // 1 to the hook at 5.
    rope->setAnchor({0, 0.5f});
    rope->setConnectedAnchor({0, 5});  // the hook, in the world
    rope->setBreakForce(c.breakForce);
    auto* p = probe(b);
    ASSERT_TRUE(rope->isActive());
    EXPECT_NEAR(rope->distance(), 1, 1e-5f) << "distance taken from the pose";
    // rope is a plain pointer and must not be used once the joint has broken. The Ref becomes
    // empty then, so it is tested before rope is read again.
    Ref<DistanceJoint2D> ref(rope);
    engine.steps(60);
    if (c.breaks) {
      EXPECT_EQ(p->breaks, 1) << "reported once to the joint's object";
      EXPECT_FALSE(ref) << "a broken joint is destroyed";
      EXPECT_LT(b->transform().position().y, 3) << "and the box falls";
    } else {
      ASSERT_TRUE(ref);
      EXPECT_EQ(p->breaks, 0);
      EXPECT_NEAR(rope->reactionForce().length(), weight, 0.01f * weight);
      EXPECT_GT(rope->reactionForce().y, 0) << "the joint pulls the box up";
      EXPECT_NEAR(b->transform().position().y, 3.5f, 0.01f);
    }
  }
}
