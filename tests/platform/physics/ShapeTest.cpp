// Shapes: bad ones refused with a log line, polygon splitting, scale and mirroring, the
// closest point and bounds.
#include "platform/physics/PhysicsTestUtil.h"
#include "platform/physics/PolygonTools.h"

using namespace eng;
using namespace phystest;

namespace {
class ShapeTest : public PhysicsTest {};

// Sums signed areas on purpose: a clockwise piece would subtract, so the total matches the outline
// only if the pieces wind the right way.
float area(const std::vector<std::vector<Vec2>>& pieces) {
  float a = 0;
  for (auto& p : pieces) a += polygon::signedArea(p);
  return a;
}
// Checks that no corner turns right, by the cross product of each pair of successive edges. The
// small tolerance lets points on a straight edge pass despite rounding; the area test then turns
// down outlines with no area.
bool convexCCW(const std::vector<Vec2>& p) {
  for (size_t i = 0, n = p.size(); i < n; ++i)
    if (Vec2::cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]) < -1e-6f) return false;
  return polygon::signedArea(p) > 0;
}
}  // namespace

TEST_F(ShapeTest, BadShapesAreRefusedWithALogLine) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Each case makes its collider on a fresh object that already has a body, and returns it so its
  // shapes can be counted.
  struct Case {
    const char* name;
    std::function<Collider*(GameObject*)> make;
  } cases[] = {
      {"box of no width", [](GameObject* g) { auto* c = g->addComponent<BoxCollider2D>(); c->setSize({0, 1}); return c; }},
      {"circle of radius 0", [](GameObject* g) { auto* c = g->addComponent<CircleCollider2D>(); c->setRadius(0); return c; }},
      {"negative circle", [](GameObject* g) { auto* c = g->addComponent<CircleCollider2D>(); c->setRadius(-1); return c; }},
      {"flat capsule", [](GameObject* g) { auto* c = g->addComponent<CapsuleCollider2D>(); c->setSize({1, 0}); return c; }},
      {"two points", [](GameObject* g) { auto* c = g->addComponent<PolygonCollider2D>(); c->setPoints({{0, 0}, {1, 0}}); return c; }},
      {"points on a line", [](GameObject* g) {
         auto* c = g->addComponent<PolygonCollider2D>();
         // Four distinct points, but they enclose no area.
         c->setPoints({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
         return c;
       }},
      {"one point three times", [](GameObject* g) {
         auto* c = g->addComponent<PolygonCollider2D>();
         c->setPoints({{1, 1}, {1, 1}, {1, 1}});
         return c;
       }},
      {"welded by Box2D", [](GameObject* g) {
         auto* c = g->addComponent<PolygonCollider2D>();
         // The points are 0.001 apart, under the 0.0025 welding distance, so they merge and no
         // triangle is left.
         c->setPoints({{0, 0}, {0.001f, 0}, {0, 0.001f}});
         return c;
       }},
      {"crossing itself", [](GameObject* g) {
         auto* c = g->addComponent<PolygonCollider2D>();
         // The edge from (0, 0) to (1, 1) crosses the one from (1, 0) to (0, 1) at (0.5, 0.5). The
         // two halves wind opposite ways, so the signed area is 0 as well.
         c->setPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
         return c;
       }},
      {"not a number", [nan](GameObject* g) {
         auto* c = g->addComponent<PolygonCollider2D>();
         c->setPoints({{0, 0}, {nan, 0}, {0, 1}});
         return c;
       }},
      {"scaled to nothing", [](GameObject* g) {
         // The scale is set before the collider is added, so the box already has no width when it
         // is first built.
         g->transform().setLocalScale({0, 1, 1});
         return g->addComponent<BoxCollider2D>();
       }},
  };
  floor(-3);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, made before the collider, so a message from an earlier case
    // cannot satisfy this one.
    LogCapture log;
    GameObject* g = scene.create(c.name);
    g->addComponent<Rigidbody2D>();
    Collider* col = c.make(g);
    EXPECT_TRUE(log.contains("shape refused")) << "said so in the log";
    // Nothing usable may remain, not even the default shape a box or circle starts with.
    EXPECT_EQ(col->shapeCount(), 0);
    engine.steps(2);  // and the world carries on
    // The body has no shape but still moves; a position that is not finite would show that bad
    // numbers reached the simulation.
    EXPECT_TRUE(std::isfinite(g->transform().position().y));
  }
}

TEST_F(ShapeTest, RefusedShapeComesBackWhenItBecomesUsable) {
  GameObject* g = scene.create("Pulse");
  auto* c = g->addComponent<BoxCollider2D>();
  LogCapture log;
  // One good frame, three at zero scale, one good again. The step after each change gives the
  // collider the chance to follow it, and the three bad frames in a row must count as one refusal.
  for (float s : {1.f, 0.f, 0.f, 0.f, 1.f}) {
    g->transform().setLocalScale({s, s, 1});
    engine.steps(1);
  }
  EXPECT_EQ(log.count("shape refused"), 1) << "a shape animated through zero says so once";
  EXPECT_EQ(c->shapeCount(), 1);
  EXPECT_EQ(Physics2D::overlapPoint({0.4f, 0.4f}), c);
}

TEST_F(ShapeTest, OtherRefusalsDoNotAbort) {
  LogCapture log;
  GameObject* a = box("A", {0, 0});
  auto* hinge = a->addComponent<HingeJoint2D>();
  // The call is refused as a whole: the lower limit stays at 0 instead of becoming 30.
  hinge->setLimits(30, -30);
  EXPECT_TRUE(log.contains("refused")) << "limits with lower above upper";
  EXPECT_FLOAT_EQ(hinge->lowerAngle(), 0);
  auto* self = a->addComponent<DistanceJoint2D>();
  // A joint needs two different bodies, so tying A to itself must leave the joint inactive rather
  // than stop the program.
  self->setConnectedBody(body(a));
  EXPECT_FALSE(self->isActive());
  EXPECT_TRUE(log.contains("own body"));
  EXPECT_EQ(Physics2D::raycast({0, 0}, {0, 0}).collider, collider(a)) << "a ray of no length is a point query";
  // A length of 0 with a real direction must act like the zero direction above. The origin is
  // inside A, which a ray with length would skip.
  EXPECT_EQ(Physics2D::raycast({0, 0}, {1, 0}, 0).collider, collider(a));
  EXPECT_TRUE(Physics2D::linecast({3, 3}, {3, 3}).collider == nullptr);
  body(a)->setVelocity({std::numeric_limits<float>::infinity(), 0});
  EXPECT_TRUE(log.contains("velocity must be finite"));
  // No expectation follows: getting through a step after the refused velocity is the check itself.
  engine.steps(1);
}

TEST_F(ShapeTest, ConvexHullMatchesWhatBox2DAccepts) {
  std::vector<Vec2> hull;
  std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  ASSERT_TRUE(polygon::convexHull(square.data(), 4, hull));
  EXPECT_EQ(hull.size(), 4u);
  std::vector<Vec2> withInner{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
  // hull still holds the previous result here; a size of 4 and not 8 shows that the output is
  // replaced, not appended to.
  ASSERT_TRUE(polygon::convexHull(withInner.data(), 5, hull));
  EXPECT_EQ(hull.size(), 4u) << "an inner point is not on the hull";
  std::vector<Vec2> nine(9, Vec2{0, 0});
  // Nine points 40° apart on the unit circle are all corners of the hull, one more than the limit
  // of 8.
  for (int i = 0; i < 9; ++i) nine[i] = Vec2{1, 0}.rotated(40.f * i);
  std::string why;
  EXPECT_FALSE(polygon::convexHull(nine.data(), 9, hull, &why));
  EXPECT_NE(why.find("more than 8"), std::string::npos);
  // The second point is 0.002 from the first, inside the welding distance, so four points give a
  // triangle.
  std::vector<Vec2> close{{0, 0}, {0.002f, 0}, {1, 0}, {0, 1}};
  ASSERT_TRUE(polygon::convexHull(close.data(), 4, hull));
  EXPECT_EQ(hull.size(), 3u) << "points within 0.0025 are welded";
}

TEST_F(ShapeTest, OutlinesSplitIntoConvexPiecesOfAtMostEight) {
  struct Case {
    const char* name;
    std::vector<Vec2> outline;
    size_t maxPieces;
  };
  std::vector<Vec2> comb;  // 10 teeth: strongly concave, 40 points
  // The bottom edge runs left to right and the top comes back right to left, which makes the
  // outline counter-clockwise. The bottom points share one line, so straight corners are tested
  // along with the notches cut down to y = 1.
  for (int i = 0; i < 10; ++i) {
    comb.push_back({float(i), 0});
    comb.push_back({i + 0.5f, 0});
  }
  comb.push_back({10, 0});
  comb.push_back({10, 2});
  for (int i = 9; i >= 0; --i) {
    comb.push_back({i + 0.75f, 2});
    comb.push_back({i + 0.5f, 1});
    comb.push_back({i + 0.25f, 2});
  }
  comb.push_back({0, 2});
  std::vector<Vec2> circle;
  // Already convex, but over the limit of 8 points. Twenty points make 18 triangles and an
  // eight-point piece holds 6, so 3 pieces is the least possible and 4 is allowed.
  for (int i = 0; i < 20; ++i) circle.push_back(Vec2{1, 0}.rotated(18.f * i));
  // The single inward corner at (1, 1) means two convex pieces are enough.
  std::vector<Vec2> lcw{{0, 0}, {0, 3}, {1, 3}, {1, 1}, {3, 1}, {3, 0}};  // clockwise L
  Case cases[] = {{"comb", comb, 20}, {"twenty-point circle", circle, 4}, {"clockwise L", lcw, 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<Vec2>> pieces;
    ASSERT_TRUE(polygon::decompose(c.outline, pieces));
    EXPECT_LE(pieces.size(), c.maxPieces);
    for (auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_GE(p.size(), 3u);
      EXPECT_TRUE(convexCCW(p));
    }
    // The absolute value is needed for the clockwise L: its signed area is -5, while its
    // counter-clockwise pieces add up to +5.
    EXPECT_NEAR(area(pieces), std::fabs(polygon::signedArea(c.outline)), 1e-3f) << "pieces cover the outline";
  }
}

TEST_F(ShapeTest, MirroredAndScaledShapesFollowTheWorldScale) {
  GameObject* parent = scene.create("Parent");
  // A negative scale on one axis mirrors the shape and so reverses the winding of its points; the
  // collider has to cope with both.
  parent->transform().setLocalScale({-2, 1, 1});
  GameObject* g = scene.create("Wedge", parent);
  g->transform().setLocalPosition({1, 0, 0});
  auto* poly = g->addComponent<PolygonCollider2D>();
  poly->setPoints({{0, 0}, {1, 0}, {0, 1}});  // right triangle pointing +x locally
  // World: the object sits at x = -2 and its +x points to -x, twice as long.
  EXPECT_EQ(Physics2D::overlapPoint({-2.5f, 0.2f}), poly);
  // The wedge spans x from -4 to -2 in the world, so -1.5 would be inside only if the mirroring
  // were ignored.
  EXPECT_EQ(Physics2D::overlapPoint({-1.5f, 0.2f}), nullptr);
  Rect r = poly->bounds();
  // Bounds include a skin of 0.01 on each side: they start at -4.01 and are 2.02 wide.
  EXPECT_NEAR(r.x, -4 - 0.01f, 1e-3f);
  EXPECT_NEAR(r.w, 2 + 0.02f, 1e-3f);
  parent->transform().setLocalScale({1, 1, 1});
  // No step runs after the scale change, so the query itself must see it. The object is now at x =
  // 1 and the wedge spans 1 to 2.
  EXPECT_EQ(Physics2D::overlapPoint({1.5f, 0.2f}), poly) << "scale changes are followed";
  auto* circle = g->addComponent<CircleCollider2D>();
  g->transform().setLocalScale({0.5f, 3, 1});
  // The default diameter of 1 times the larger factor 3, not 0.5 and not an average.
  EXPECT_NEAR(circle->bounds().w, 3, 1e-3f) << "a circle takes the larger scale";
}

TEST_F(ShapeTest, ClosestPointLiesOnTheOutline) {
  GameObject* b = scene.create("Box");
  auto* bc = b->addComponent<BoxCollider2D>();
  GameObject* c = scene.create("Disc");
  c->transform().setPosition(Vec2{5, 0});
  auto* cc = c->addComponent<CircleCollider2D>();
  // The expected points rely on the default sizes, a 1 by 1 box and a disc of radius 0.5, since
  // neither collider is given one.
  struct Case {
    Collider* col;
    Vec2 from, expected;
  } cases[] = {
      {bc, {3, 0}, {0.5f, 0}},        // the outline, not Box2D's skin 0.01 outside it
      {bc, {2, 2}, {0.5f, 0.5f}},     // a corner
      {bc, {0.1f, 0.2f}, {0.1f, 0.2f}},  // inside: the point itself
      {cc, {5, 3}, {5, 0.5f}},
      {cc, {5.1f, 0}, {5.1f, 0}},
  };
  for (auto& k : cases) {
    Vec2 p = k.col->closestPoint(k.from);
    EXPECT_NEAR(p.x, k.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, k.expected.y, 1e-4f);
  }
}
