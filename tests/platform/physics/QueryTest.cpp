// Queries: points, circles, boxes, colliders and rays, with layer masks and triggers.
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
class QueryTest : public PhysicsTest {
 protected:
  // The order of calls matters to the tests: overlap queries are expected to list colliders in the
  // order they were made here.
  Collider* square(const char* name, Vec2 pos, Vec2 size = {1, 1}, int layer = 0, bool trigger = false) {
    GameObject* g = scene.create(name);
    g->transform().setPosition(pos);
    g->setLayer(layer);
    auto* c = g->addComponent<BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return c;
  }
};
}  // namespace

TEST_F(QueryTest, PointQueriesReportInCreationOrderWithMasksAndTriggers) {
  Collider* a = square("A", {0, 0}, {2, 2});
  Collider* b = square("B", {0.2f, 0}, {2, 2}, 4);
  Collider* c = square("C", {-0.2f, 0}, {2, 2}, 0, true);
  b->transform().setPosition(Vec2{0.3f, 0});  // moving does not change the order
  // After the move A spans x from -1 to 1, B from -0.7 to 1.3 and C from -1.2 to 0.8, so the
  // origin lies in all three and x = 1.2 only in B.
  EXPECT_EQ(Physics2D::overlapPointAll({0, 0}), (std::vector<Collider*>{a, b, c}));
  EXPECT_EQ(Physics2D::overlapPoint({0, 0}), a);
  // Clearing bit 4 of the mask drops B, the one collider on layer 4.
  EXPECT_EQ(Physics2D::overlapPointAll({0, 0}, ~(1u << 4)), (std::vector<Collider*>{a, c}));
  EXPECT_EQ(Physics2D::overlapPointAll({0, 0}, kAllLayers, false), (std::vector<Collider*>{a, b}));
  EXPECT_EQ(Physics2D::overlapPointAll({1.2f, 0}), (std::vector<Collider*>{b}));
  EXPECT_TRUE(Physics2D::overlapPointAll({5, 5}).empty());
  EXPECT_TRUE(a->overlapPoint({0.9f, 0.9f}));
}

TEST_F(QueryTest, CircleBoxAndColliderOverlaps) {
  Collider* a = square("A", {0, 0});
  Collider* b = square("B", {3, 0});
  Collider* t = square("T", {0, 3}, {1, 1}, 0, true);
  // A ends at x = 0.5 and B starts at 2.5, each 1 away from the centre at 1.5: radius 1.2 reaches
  // both, 0.9 neither.
  EXPECT_EQ(Physics2D::overlapCircleAll({1.5f, 0}, 1.2f), (std::vector<Collider*>{a, b}));
  EXPECT_EQ(Physics2D::overlapCircleAll({1.5f, 0}, 0.9f), (std::vector<Collider*>{}));
  // A thin box at (1.5, 1.5): upright it touches nothing; turned -45° its long side runs down
  // to A's corner, turned +45° it runs across to B and T.
  EXPECT_TRUE(Physics2D::overlapBoxAll({1.5f, 1.5f}, {0.2f, 2.5f}, 0).empty());
  // Half the length is 2.25, which is 1.59 along each axis at 45°, so the tips lie at about -0.09
  // and 3.09 in x and y.
  EXPECT_EQ(Physics2D::overlapBoxAll({1.5f, 1.5f}, {0.2f, 4.5f}, -45), (std::vector<Collider*>{a}));
  EXPECT_EQ(Physics2D::overlapBoxAll({1.5f, 1.5f}, {0.2f, 4.5f}, 45), (std::vector<Collider*>{b, t}));
  // This box spans y from -0.25 to 3.25, enough to enter A from above and T from below.
  EXPECT_EQ(Physics2D::overlapBoxAll({0, 1.5f}, {0.5f, 3.5f}, 0), (std::vector<Collider*>{a, t}));
  EXPECT_EQ(Physics2D::overlapBoxAll({0, 1.5f}, {0.5f, 3.5f}, 0, kAllLayers, false), (std::vector<Collider*>{a}));

  GameObject* probeObj = scene.create("Probe");
  probeObj->transform().setPosition(Vec2{0.5f, 1.5f});
  auto* pc = probeObj->addComponent<CircleCollider2D>();
  pc->setRadius(1.1f);  // 1 from A's top and from T's bottom, 2.2 from B
  // The collider that asks is not in its own result.
  EXPECT_EQ(Physics2D::overlapCollider(*pc), (std::vector<Collider*>{a, t}));
  ContactFilter2D noTriggers;
  noTriggers.useTriggers = false;
  EXPECT_EQ(Physics2D::overlapCollider(*pc, noTriggers), (std::vector<Collider*>{a}));
  ContactFilter2D layer5;
  layer5.layerMask = 1u << 5;
  EXPECT_TRUE(Physics2D::overlapCollider(*pc, layer5).empty());
}

TEST_F(QueryTest, RaysReportNearestOrAllByDistance) {
  Collider* near = square("Near", {3, 0});
  Collider* far = square("Far", {6, 0});
  Collider* trig = square("Zone", {4.5f, 0}, {1, 1}, 0, true);
  // Distances are in world units, not multiples of the direction: Near's left face is at 3 - 0.5 =
  // 2.5, and a direction of length 2 does not turn that into 1.25.
  RaycastHit2D h = Physics2D::raycast({0, 0}, {2, 0});  // direction need not be unit
  ASSERT_TRUE(h);
  EXPECT_EQ(h.collider, near);
  EXPECT_NEAR(h.point.x, 2.5f, 1e-4f) << "on the outline";
  EXPECT_NEAR(h.normal.x, -1, 1e-5f);
  EXPECT_NEAR(h.distance, 2.5f, 1e-4f);
  RaycastHit2D hd = Physics2D::raycast({0, 0}, {1, 0}, 10);
  // The fraction is of the ray's length: 2.5 / 10.
  EXPECT_NEAR(hd.fraction, 0.25f, 1e-5f);
  // Entry points are at 2.5, 4 and 5.5, so the zone comes second although it was made last: rays
  // sort by distance, not by creation.
  auto all = Physics2D::raycastAll({0, 0}, {1, 0}, 10);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, near);
  EXPECT_EQ(all[1].collider, trig);
  EXPECT_EQ(all[2].collider, far);
  EXPECT_LT(all[0].distance, all[1].distance);
  EXPECT_EQ(Physics2D::raycastAll({0, 0}, {1, 0}, 10, kAllLayers, false).size(), 2u);
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 2)) << "too short";
  EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 10, 1u << 3)) << "masked out";
  EXPECT_EQ(Physics2D::linecast({0, 0}, {7, 0}).collider, near);
  // Coming from the right, Far's face at 6.5 is met before the zone's at 5.
  EXPECT_EQ(Physics2D::linecast({10, 0}, {4, 0}).collider, far) << "from the other side";
  EXPECT_EQ(Physics2D::raycast({3, 0}, {1, 0}).collider, trig) << "a ray starting inside skips that collider";
  RaycastHit2D zero = Physics2D::raycast({6, 0.2f}, {0, 0});
  EXPECT_EQ(zero.collider, far) << "no length: a point query";
  EXPECT_EQ(zero.distance, 0);
}

TEST_F(QueryTest, CapsuleAndPolygonAnswerAsOneCollider) {
  GameObject* g = scene.create("Capsule");
  auto* cap = g->addComponent<CapsuleCollider2D>();
  cap->setSize({0.5f, 2});
  // The ray runs up the capsule's axis through its pieces, yet one hit is expected, at the lowest
  // point: half the height of 2 below the centre.
  auto hits = Physics2D::raycastAll({0, -5}, {0, 1}, 10);
  ASSERT_EQ(hits.size(), 1u) << "three pieces, one collider";
  EXPECT_NEAR(hits[0].point.y, -1, 1e-4f);
  EXPECT_EQ(Physics2D::overlapCircleAll({0, 0}, 3).size(), 1u);
}
