/*
 * Checks the collider-editing functions on one static object and on plain rectangles and point
 * lists. Shape changes and removals go by position in the object's collider list, which has to
 * show the result at once, while the object's own components are read after a frame. Resizing goes
 * through an EditRect: handle drags and typed numbers both produce one, and applyRect writes it to
 * the collider. The colour test works on static settings, so it depends on the reset done around
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "modbuilder/ColliderEdit.h"
#include "modbuilder/ModMenuGlobalSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"

using namespace eng;
using namespace modbuilder;

namespace {

class ColliderEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixed seed makes draws from Random repeat from run to run. The shared settings are
    // static, so without the reset a test would start with the colours an earlier one had added.
    Random::seed(3);
    ModMenuGlobalSettings::resetShared();
    item = scene.create("Item");
    item->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
  }
  void TearDown() override {
    scene.clear();
    ModMenuGlobalSettings::resetShared();
  }
  void frame() { engine.frame(1.f / 60); }
  // Declared before the engine that is built on it. Members are destroyed in reverse order, so the
  // scene outlives the engine.
  Scene scene;
  Engine engine{scene};
  GameObject* item = nullptr;
};

TEST_F(ColliderEditTest, SwitchingAShapeKeepsTheMaterialAndThePlaceInTheList) {
  auto* a = static_cast<BoxCollider2D*>(addCollider(*item, kBox));
  a->setSharedMaterial("8G_Metal");
  a->setOffset({0.2f, -0.1f});
  auto* b = addCollider(*item, kCircle);
  b->setSharedMaterial("AA_Rubber");
  auto* c = addCollider(*item, kPolygon);
  c->setSharedMaterial("1A_Cloth");
  // The replacement has to take over the old collider's material, offset and place 0, ahead of the
  // two added later. The list is read below before any frame has run.
  Collider* made = changeColliderType(*item, 0, kCircle);
  ASSERT_TRUE(made);
  auto list = collidersOf(*item);
  ASSERT_EQ(list.size(), 3u) << "the old one is out of the list at once";
  EXPECT_EQ(list[0], made);
  EXPECT_EQ(shapeOf(*list[0]), kCircle);
  EXPECT_EQ(list[0]->materialName(), "8G_Metal");
  EXPECT_EQ(list[0]->offset(), (Vec2{0.2f, -0.1f}));
  EXPECT_EQ(shapeOf(*list[1]), kCircle);
  EXPECT_EQ(list[1]->materialName(), "AA_Rubber");
  EXPECT_EQ(shapeOf(*list[2]), kPolygon);
  EXPECT_EQ(list[2]->materialName(), "1A_Cloth");
  frame();
  // After the frame the object itself holds exactly these, in this order.
  std::vector<Collider*> own;
  for (const auto& comp : item->components())
    if (auto* col = dynamic_cast<Collider*>(comp.get())) own.push_back(col);
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(shapeOf(*own[0]), kCircle);
  EXPECT_EQ(own[0]->materialName(), "8G_Metal");
  EXPECT_EQ(own[2]->materialName(), "1A_Cloth");
  // The same shape again changes nothing; a place outside the list is refused.
  EXPECT_EQ(changeColliderType(*item, 1, kCircle), collidersOf(*item)[1]);
  // Three colliders have places 0 to 2, so 3 is the first one outside. After the removal below,
  // the same is true of place 2.
  EXPECT_EQ(changeColliderType(*item, 3, kBox), nullptr);
  EXPECT_TRUE(removeCollider(*item, 1));
  ASSERT_EQ(collidersOf(*item).size(), 2u);
  EXPECT_EQ(collidersOf(*item)[1]->materialName(), "1A_Cloth");
  EXPECT_FALSE(removeCollider(*item, 2));
}

TEST_F(ColliderEditTest, HandlesStopAtTheSmallestSizeOfTheirShape) {
  struct Case {
    int shape;
    Handle handle;
    Vec2 move;
    float side;
  } cases[] = {
      {kBox, kTopRight, {-500, -500}, 5},
      {kBox, kBottomLeft, {500, 500}, 5},
      {kCircle, kRight, {-500, 0}, 20},
      {kCircle, kTop, {0, -500}, 20},
      {kCapsule, kLeft, {500, 0}, 20},
      {kCapsule, kBottom, {0, 500}, 20},
  };
  for (const Case& c : cases) {
    // Each move goes 500 inward on a side of 100, which would leave -400, so only the limit shows
    // in the result: 5 for a box, 20 for a circle or capsule.
    EditRect r{{10, 10}, {100, 100}};
    EditRect out = dragHandle(r, c.shape, c.handle, c.move);
    if (c.shape == kCapsule) {
      // Only the handle's own dimension shrinks.
      bool horizontal = c.handle == kLeft || c.handle == kRight;
      EXPECT_FLOAT_EQ(horizontal ? out.size.x : out.size.y, c.side) << c.shape << " " << c.handle;
      EXPECT_FLOAT_EQ(horizontal ? out.size.y : out.size.x, 100);
    } else {
      EXPECT_FLOAT_EQ(out.size.x, c.side) << c.shape << " " << c.handle;
      EXPECT_FLOAT_EQ(out.size.y, c.side) << c.shape << " " << c.handle;
    }
  }
}

TEST_F(ColliderEditTest, ACornerDragKeepsTheOppositeCornerAndACircleSideKeepsItSquare) {
  EditRect r{{0, 0}, {100, 60}};
  // The corners start at (-50, -30) and (50, 30). Growing by (20, 10) with the bottom-left corner
  // fixed moves the centre by half of that, to (10, 5).
  EditRect tr = dragHandle(r, kBox, kTopRight, {20, 10});
  EXPECT_EQ(tr.size, (Vec2{120, 70}));
  EXPECT_EQ(tr.centre - tr.size * 0.5f, (Vec2{-50, -30})) << "the bottom-left corner stays";
  EditRect bl = dragHandle(r, kBox, kBottomLeft, {-20, -10});
  EXPECT_EQ(bl.size, (Vec2{120, 70}));
  EXPECT_EQ(bl.centre + bl.size * 0.5f, (Vec2{50, 30})) << "the top-right corner stays";
  // The left handle uses the -30 and ignores the 7. Both sides grow to 130, and the centre moves
  // to (-15, 0) to hold the right side at 50.
  EditRect c = dragHandle({{0, 0}, {100, 100}}, kCircle, kLeft, {-30, 7});
  EXPECT_EQ(c.size, (Vec2{130, 130}));
  EXPECT_FLOAT_EQ(c.centre.x + c.size.x / 2, 50) << "the right side stays";
  EXPECT_FLOAT_EQ(c.centre.y, 0);
}

TEST_F(ColliderEditTest, TypedNumbersAndRectanglesGiveTheColliderItsShape) {
  auto* circle = static_cast<CircleCollider2D*>(addCollider(*item, kCircle));
  applyRect(*circle, typedRect(kCircle, 0.5f, -0.25f, 1, 0));
  EXPECT_FLOAT_EQ(circle->radius(), 1);
  EXPECT_EQ(circle->offset(), (Vec2{0.5f, -0.25f}));
  // A radius of 1 gives a side of 200, so the rectangle spans the diameter at 100 rectangle units
  // to one collider unit.
  EXPECT_EQ(rectOf(*circle).size, (Vec2{200, 200}));
  auto* capsule = static_cast<CapsuleCollider2D*>(addCollider(*item, kCapsule));
  applyRect(*capsule, typedRect(kCapsule, 0, 0, 2, 2));
  // Equal sides give a horizontal capsule; a height of 2 over a width of 1 turns it vertical.
  EXPECT_TRUE(capsule->isVertical() == false && capsule->size() == (Vec2{2, 2}));
  applyRect(*capsule, typedRect(kCapsule, 0, 0, 1, 2));
  EXPECT_TRUE(capsule->isVertical());
  auto* box = static_cast<BoxCollider2D*>(addCollider(*item, kBox));
  // A width of 0.01 is 1 rectangle unit, below the box limit of 5, so it becomes 5 / 100 = 0.05.
  applyRect(*box, typedRect(kBox, 0, 0, 0.01f, 3));
  EXPECT_FLOAT_EQ(box->size().x, 0.05f) << "typed sizes obey the smallest side too";
  EXPECT_FLOAT_EQ(box->size().y, 3);
}

TEST_F(ColliderEditTest, PolygonPointsGoOnTheNearestEdgeAndNeverFewerThanThree) {
  // The result is the index the new point would take. For (5, 0.01) the bottom line is 0.01 away
  // and gives 1. Measured to the segments, the right edge at distance 4 would be slightly nearer
  // than the bottom one and give 2.
  std::vector<Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Near the middle of the closing edge (last point to first): appended after the last point.
  EXPECT_EQ(insertionIndex(square, {-0.05f, 0.5f}), 4);
  // Near the edge between points 1 and 2: becomes point 2.
  EXPECT_EQ(insertionIndex(square, {1.05f, 0.5f}), 2);
  // The infinite line counts, not the segment: far beyond point 1 along the bottom edge.
  EXPECT_EQ(insertionIndex(square, {5, 0.01f}), 1);
  // A tie keeps the earlier candidate: the point at the centre is equally near every edge.
  EXPECT_EQ(insertionIndex(square, {0.5f, 0.5f}), 4);
  std::vector<Vec2> pts = square;
  EXPECT_EQ(insertPoint(pts, {0.5f, -0.1f}), 1);
  EXPECT_EQ(pts[1], (Vec2{0.5f, -0.1f}));
  std::vector<Vec2> tri{{0, 0}, {1, 0}, {0, 1}};
  EXPECT_FALSE(removePoint(tri, 0));
  EXPECT_EQ(tri.size(), 3u);
  EXPECT_TRUE(removePoint(pts, 1));
  EXPECT_EQ(pts, square);
  EXPECT_FALSE(removePoint(pts, 7));
}

TEST_F(ColliderEditTest, EveryColliderPositionGetsItsOwnRandomColourOnce) {
  for (int i = 0; i < 3; ++i) ModMenuGlobalSettings::colliderColor(i);
  ASSERT_EQ(ModMenuGlobalSettings::colliderColors.size(), 3u);
  std::set<float> reds;
  for (const Color& c : ModMenuGlobalSettings::colliderColors) {
    // With value 1 and saturation 0.7 the largest channel is 1 and the smallest 0.3, whatever the
    // hue.
    float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_FLOAT_EQ(hi, 1) << "value 1";
    EXPECT_NEAR((hi - lo) / hi, 0.7f, 1e-5) << "saturation 0.7";
    // Many hues share a red of 1, so the weighted sum brings green and blue into the comparison.
    reds.insert(c.r * 7 + c.g * 3 + c.b);
  }
  EXPECT_EQ(reds.size(), 3u) << "three different colours";
  Color first = ModMenuGlobalSettings::colliderColors[0];
  ModMenuGlobalSettings::colliderColor(1);
  EXPECT_EQ(ModMenuGlobalSettings::colliderColors.size(), 3u) << "the list only grows when it is short";
  EXPECT_EQ(ModMenuGlobalSettings::colliderColor(0), first);
  EXPECT_EQ(ModMenuGlobalSettings::hsv(0, 0.7f, 1), (Color{1, 0.3f, 0.3f, 1}));
}

}  // namespace
