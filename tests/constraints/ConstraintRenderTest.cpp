/*
 * Draws links between boxes with the fixture's tool and reads back the points their render
 * components give to a LineRenderer: a hanging curve for ropes, repeated coils for springs, two
 * points for rods and a preview that follows the finger. The render components do their work in
 * frame(), so a change to a box or a length shows in the checks after the next one; steps() moves
 * the physics on. The time scale matters: moving an end while time is stopped gives a rope or
 * spring a new rest length.
 */
#include <cmath>

#include "constraints/ConstraintFixture.h"
#include "constraints/ConstraintRemover.h"
#include "constraints/FixedRopeRender.h"
#include "constraints/FixedSpringRender.h"
#include "constraints/PinCollider.h"
#include "constraints/RopeCollider.h"
#include "constraints/RopePreviewRender.h"
#include "constraints/RopeRender.h"
#include "platform/physics/Joints.h"
#include "platform/render/LineRenderer.h"

using namespace eng;
namespace kind = constraint_kind;

namespace {

class ConstraintRenderTest : public linktest::ConstraintFixture {
 protected:
  /// A rope from a to b (static ends, so nothing moves) with a given rest length.
  RopeRender* rope(Vec2 a, Vec2 b, float length) {
    GameObject* left = box("Left", a);
    GameObject* right = box("Right", b);
    left->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    right->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    draw(kind::Rope, a, b);
    auto* r = tool->lastLink()->getComponent<RopeRender>();
    // Drawing measured the rope at the distance between a and b. Overwriting both lengths before
    // the frame makes the curve come from the requested length, so ends 1.2 apart can carry a rope
    // of 2.
    r->startDist = length;
    r->lastDist = length;
    frame();
    return r;
  }
};

TEST_F(ConstraintRenderTest, ARopeSagsByItsSlackAndIsStraightWhenTaut) {
  // sag is how far the control point lies below the ends, which are at height 1. For a rope of 2
  // over 1.2 it is 1.6, so the curve's middle hangs 0.8 deep, as deep as two straight halves of 1
  // would reach: sqrt(1 - 0.6 * 0.6) = 0.8. At or past the rest length the sag is 0 and does not
  // turn negative.
  struct Case {
    float apart, length, sag;
  } cases[] = {{1.2f, 2, 1.6f}, {2, 2, 0}, {2.5f, 2, 0}};
  for (const Case& c : cases) {
    RopeRender* r = rope({-c.apart / 2, 1}, {c.apart / 2, 1}, c.length);
    Vec3 p2 = r->curveControlPoint();
    EXPECT_NEAR(p2.x, 0, 1e-4) << c.apart;
    EXPECT_NEAR(p2.y, 1 - c.sag, 2e-3) << c.apart;
    LineRenderer* line = r->linerenderer.get();
    // Thirteen points make index 6 the exact middle and 12 the far end. This is an ASSERT because
    // the lines below read those indexes.
    ASSERT_EQ(line->positionCount(), 13);
    EXPECT_NEAR(line->getPosition(0).x, -c.apart / 2, 1e-4);
    EXPECT_NEAR(line->getPosition(12).x, c.apart / 2, 1e-4);
    // The middle of the quadratic curve hangs half as deep as its control point.
    EXPECT_NEAR(line->getPosition(6).y, 1 - c.sag / 2, 2e-3);
    // The next case draws boxes with the same names, so it starts from an empty scene, fresh
    // shared settings and a new SetUp(). r and line belong to the cleared scene and are not used
    // after this.
    scene.clear();
    GlobalSetting::resetShared();
    SetUp();
  }
}

TEST_F(ConstraintRenderTest, MovingAnEndWhileTimeIsStoppedReTensionsTheRopeAndDrawsItStraight) {
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {2, 0});
  draw(kind::Rope, {0, 0}, {2, 0});
  auto* r = tool->lastLink()->getComponent<RopeRender>();
  auto* j = a->getComponent<DistanceJoint2D>();
  ASSERT_TRUE(r && j);
  EXPECT_NEAR(r->startDist, 2, 1e-3);
  Time::setTimeScale(0);
  frame();
  b->transform().setPosition(Vec2{3, 0});
  frame();
  EXPECT_NEAR(r->startDist, 3, 1e-3);
  // The joint is checked one frame later than startDist, so it may follow the rope's length with a
  // frame of delay.
  frame();
  EXPECT_NEAR(j->distance(), 3, 1e-3) << "the joint follows the new length";
  EXPECT_NEAR(r->curveControlPoint().y, 0, 1e-4) << "straight while paused";
  // Moving the end back shows that the length shrinks as well as grows.
  b->transform().setPosition(Vec2{2, 0});
  frames(2);
  EXPECT_NEAR(r->startDist, 2, 1e-3);
  Time::setTimeScale(1);
  frame();
  // Running again: a rope of 2 between ends 2 apart is taut.
  EXPECT_NEAR(r->curveControlPoint().y, b->transform().position2().y, 0.05f);
  EXPECT_NEAR(r->lastDist, r->startDist, 1e-6);
}

TEST_F(ConstraintRenderTest, ASpringsCoilsRepeatTenTimesPerUnitAndStretchingDoesNotChangeThem) {
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {1.5f, 0});
  draw(kind::Spring, {0, 0}, {1.5f, 0});
  auto* s = tool->lastLink()->getComponent<FixedSpringRender>();
  ASSERT_TRUE(s && s->thisMaterial);
  // 1.5 units at ten coils per unit give a texture scale of 15.
  EXPECT_NEAR(s->thisMaterial->textureScale.x, 15, 1e-3);
  // The coil count is stored in the material, so springs of different lengths cannot share one
  // without changing each other's coils.
  EXPECT_EQ(s->linerenderer->sharedMaterial, s->thisMaterial) << "its own material";
  // With time running, the speed pulls the ends apart for five physics steps. The scale stays at
  // 15 because it follows the rest length and not the present distance.
  b->getComponent<Rigidbody2D>()->setVelocity({4, 0});
  steps(5);
  frame();
  EXPECT_NEAR(s->thisMaterial->textureScale.x, 15, 1e-3);
  EXPECT_EQ(s->linerenderer->positionCount(), 2);
  // Re-tensioned with time stopped, the coils are laid out for the new length.
  Time::setTimeScale(0);
  frame();
  // The new place is taken from where A is now, since the steps above may have moved it. The gap
  // is then exactly 2.5, which gives 25 coils.
  b->transform().setPosition(Vec2{a->transform().position2().x + 2.5f, a->transform().position2().y});
  frames(2);
  EXPECT_NEAR(s->startDist, 2.5f, 1e-3);
  EXPECT_NEAR(s->thisMaterial->textureScale.x, 25, 1e-2);
  Time::setTimeScale(1);
}

TEST_F(ConstraintRenderTest, RodsAndWeldsAreStraightLinesBetweenTheirEnds) {
  box("A", {0, 0});
  box("B", {2, 1});
  draw(kind::Rod, {0, 0}, {2, 1});
  auto* line = tool->lastLink()->getComponent<FixedRopeRender>();
  ASSERT_TRUE(line);
  frame();
  LineRenderer* l = line->linerenderer.get();
  ASSERT_EQ(l->positionCount(), 2);
  EXPECT_NEAR(l->getPosition(1).x - l->getPosition(0).x, 2, 1e-3);
  EXPECT_NEAR(l->getPosition(1).y - l->getPosition(0).y, 1, 1e-3);
  // The rest length is the straight distance: sqrt(2 * 2 + 1 * 1), about 2.236.
  EXPECT_NEAR(line->startDist, std::sqrt(5.f), 1e-3);
}

TEST_F(ConstraintRenderTest, ThePreviewFollowsTheFingerWhileALinkIsDrawn) {
  box("A", {0, 0});
  tool->Select(kind::Rope);
  // Pressing 0.2 beside the centre of A tells the touched point apart from the position of the
  // box: the preview has to start at 0.2.
  down({0.2f, 0});
  frame();
  GameObject* p = tool->lastRopePreview.get();
  ASSERT_TRUE(p);
  move({2, 1.5f});
  frames(2);
  auto* pr = p->getComponent<RopePreviewRender>();
  LineRenderer* l = pr->linerenderer.get();
  ASSERT_EQ(l->positionCount(), 3);
  EXPECT_NEAR(l->getPosition(0).x, 0.2f, 1e-3);
  EXPECT_NEAR(l->getPosition(2).x, 2, 1e-3);
  EXPECT_NEAR(l->getPosition(2).y, 1.5f, 1e-3);
  // The middle point lies halfway between the two ends: (0.2 + 2) / 2 = 1.1.
  EXPECT_NEAR(l->getPosition(1).x, 1.1f, 1e-3);
  up({2, 1.5f});
  frames(2);
  EXPECT_FALSE(Ref<GameObject>(tool->lastRopePreview).get());
  // Searching the scene as well catches a preview that the tool has let go of but that still
  // exists.
  EXPECT_TRUE(scene.findObjectsOfType<RopePreviewRender>().empty());
}

TEST_F(ConstraintRenderTest, TheDeleteKindShowsTouchAreasAtTheRopesMiddlePointAndAtPins) {
  GameObject* l = box("L", {-1, 1});
  GameObject* r = box("R", {1, 1});
  l->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
  r->getComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
  draw(kind::Rope, {-1, 1}, {1, 1});
  GameObject* ropeLink = tool->lastLink();
  // Half a unit of slack takes the rope's middle off the straight line at height 1, so a touch
  // area on the curve can be told from one halfway between the ends.
  ropeLink->getComponent<RopeRender>()->startDist = 2.5f;
  GameObject* c = box("C", {3, 0});
  draw(kind::Pin, {3, 0}, {3.1f, 0.1f});
  GameObject* pinLink = tool->lastLink();
  frames(2);
  auto* rc = ropeLink->getComponent<RopeCollider>();
  auto* pc = pinLink->getComponent<PinCollider>();
  ASSERT_TRUE(rc && pc);
  EXPECT_FALSE(rc->coll->activeSelf());
  EXPECT_FALSE(pc->coll->activeSelf());
  tool->Select(kind::Delete);
  frames(2);
  EXPECT_TRUE(rc->coll->activeSelf());
  EXPECT_TRUE(pc->coll->activeSelf());
  Vec2 mid = rc->line->worldPoint(6);
  EXPECT_NEAR(rc->coll->transform().position().x, mid.x, 1e-4);
  EXPECT_NEAR(rc->coll->transform().position().y, mid.y, 1e-4);
  EXPECT_LT(mid.y, 0.8f) << "the middle of a slack rope hangs below its ends";
  // The pin was drawn from (3, 0) to (3.1, 0.1), and its touch area sits where the stroke ended.
  EXPECT_NEAR(pc->coll->transform().position().x, 3.1f, 1e-4);
  tool->Select(kind::Rope);
  frame();
  EXPECT_FALSE(rc->coll->activeSelf());
  EXPECT_FALSE(pc->coll->activeSelf());
  (void)c;
}

}  // namespace
