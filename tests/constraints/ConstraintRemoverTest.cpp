/*
 * Checks how links end, change or get copied: when a joint breaks, an object is destroyed, a
 * length is edited or an object is cloned. A link is spread over a joint and a record on the first
 * object and a link object beneath it, so a removal has to clear all of them. Joints break in
 * physics steps and the clean-up comes in later frames, so the tests need both kinds of call.
 */
#include <cmath>

#include "constraints/ConstraintFixture.h"
#include "constraints/ConstraintRemover.h"
#include "constraints/FixedSpringRender.h"
#include "constraints/RopeRender.h"
#include "platform/physics/Joints.h"

using namespace eng;
namespace kind = constraint_kind;

namespace {

class ConstraintRemoverTest : public linktest::ConstraintFixture {};

TEST_F(ConstraintRemoverTest, ABreakableRopePulledAbove5000GoesTheNextFrameWithItsRecord) {
  GameObject* crate = box("Crate", {0, 0});
  draw(kind::BreakableRope, {0, 0}, {0, 2});
  Ref<GameObject> link(tool->lastLink());
  ASSERT_TRUE(link.get());
  auto* j = crate->getComponent<DistanceJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_FLOAT_EQ(j->breakForce(), 5000);
  // A light pull holds.
  crate->getComponent<Rigidbody2D>()->addForce({0, -2000});
  steps(1);
  frame();
  EXPECT_TRUE(link.get());
  EXPECT_EQ(props(crate).constraints.size(), 1u);
  // Yanked far harder than 5000: it breaks, and the link and record go.
  crate->getComponent<Rigidbody2D>()->setVelocity({0, -400});
  // Stopping a mass of 1 moving at 400 within one step of 0.02 s takes a force of about 20000,
  // four times the limit. The rope is already at full length, so it takes the pull at once.
  steps(1);
  frames(2);
  EXPECT_FALSE(link.get());
  EXPECT_TRUE(props(crate).constraints.empty());
  EXPECT_FALSE(crate->getComponent<DistanceJoint2D>());
}

TEST_F(ConstraintRemoverTest, DestroyingTheFarObjectOfASpringRemovesItsLinkJointAndRecord) {
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {2, 0});
  draw(kind::Spring, {0, 0}, {2, 0});
  Ref<GameObject> link(tool->lastLink());
  ASSERT_TRUE(link.get());
  ASSERT_EQ(props(a).constraints.size(), 1u);
  scene.destroy(b);
  frames(2);
  EXPECT_FALSE(link.get());
  EXPECT_TRUE(props(a).constraints.empty());
  EXPECT_FALSE(a->getComponent<SpringJoint2D>());
}

TEST_F(ConstraintRemoverTest, ASpringBetweenTwoCratesOscillatesAboutItsRestLength) {
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {2, 0});
  draw(kind::Spring, {0, 0}, {2, 0});
  auto* j = a->getComponent<SpringJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_FLOAT_EQ(j->frequency(), 6);
  b->getComponent<Rigidbody2D>()->setVelocity({12, 0});
  float lo = 10, hi = 0;
  int crossings = 0;
  float prev = 2;
  for (int i = 0; i < 100; ++i) {
    steps(1);
    frame();
    float d = (b->transform().position2() - a->transform().position2()).length();
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    // Negative only when the distance passed from one side of 2 to the other: 1.9 then 2.1 gives
    // -0.01. Distance is used because the pushed pair also drifts as a whole.
    if ((prev - 2) * (d - 2) < 0) ++crossings;
    prev = d;
  }
  EXPECT_GT(hi, 2.05f);
  EXPECT_LT(lo, 1.95f);
  EXPECT_GE(crossings, 4) << "it swings through its rest length again and again";
}

TEST_F(ConstraintRemoverTest, ARopeLengthChangedWhileTimeIsStoppedBecomesTheJointsDistance) {
  GameObject* crate = box("Crate", {0, 0});
  draw(kind::Rope, {0, 0}, {0, 2});
  auto* r = tool->lastLink()->getComponent<RopeRender>();
  auto* j = crate->getComponent<DistanceJoint2D>();
  ASSERT_TRUE(r && j);
  EXPECT_NEAR(j->distance(), 2, 1e-3);
  // With the time scale at 0 no physics step runs, so the new length has to reach the joint from
  // the frame update.
  Time::setTimeScale(0);
  r->startDist = 1.25f;
  frame();
  EXPECT_FLOAT_EQ(j->distance(), 1.25f);
  Time::setTimeScale(1);
}

TEST_F(ConstraintRemoverTest, ALinkClonedWithItsObjectReAnchorsToTheCopy) {
  GameObject* crate = box("Crate", {0, 0});
  draw(kind::Rope, {0, 0}, {1, 2});
  frames(2);
  GameObject* copy = scene.instantiate(*crate, Vec3{5, 1, 0}, 0);
  // The copy's remover is read before another frame runs, the joint two frames later. The rope
  // ends (1, 2) from the crate, so a copy at (5, 1) must hang from (6, 3).
  auto* rem = copy->getComponentInChildren<ConstraintRemover>();
  ASSERT_TRUE(rem);
  EXPECT_NEAR(rem->constraintLocalPos.x, 1, 1e-3) << "the far anchor in the crate's frame, noted by the copy";
  EXPECT_NEAR(rem->constraintLocalPos.y, 2, 1e-3);
  frames(2);
  auto* j = copy->getComponent<DistanceJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->connectedBody(), world->getComponent<Rigidbody2D>());
  Vec2 far = j->worldConnectedAnchor();
  EXPECT_NEAR(far.x, 6, 1e-3) << "the copy hangs from its own point, not the original's";
  EXPECT_NEAR(far.y, 3, 1e-3);
  auto* r = copy->getComponentInChildren<RopeRender>();
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->marker3().x, 6, 1e-3);
  EXPECT_NEAR(r->startDist, std::hypot(1.f, 2.f), 1e-3);
  // The original is untouched.
  EXPECT_NEAR(crate->getComponent<DistanceJoint2D>()->worldConnectedAnchor().x, 1, 1e-3);
}

TEST_F(ConstraintRemoverTest, DeletingTheFirstObjectTakesItsLinksAlong) {
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {2, 0});
  draw(kind::Rope, {0, 0}, {2, 0});
  Ref<GameObject> link(tool->lastLink());
  // The link is a child of the first object and goes with it, while the second object is left
  // alone.
  scene.destroy(a);
  frames(1);
  EXPECT_FALSE(link.get());
  EXPECT_FALSE(b->isDestroying());
}

}  // namespace
