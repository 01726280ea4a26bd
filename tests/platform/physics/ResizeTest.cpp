// Resizing a collider that touches nothing changes its shapes where they are: the world must go on
// exactly as if the collider had been made at the new size, broad-phase boxes included.
#include <vector>

#include "platform/physics/PhysicsInternal.h"  // the Box2D world, to look at its contacts
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {

class ColliderResizeTest : public PhysicsTest {};

struct ResizeCase {
  const char* name;
  bool circle;
  bool withBody;     // false: a collider alone, on a private static body
  bool secondShape;  // the body also holds another collider (a child's)
  float from, to;    // box edge or circle radius
};

/// Where things are after a ball falls onto a target that was made at `made` and set to `size`
/// after one frame, and a while of stepping.
std::vector<Vec2> runResized(const ResizeCase& rc, bool resize) {
  Time::reset();
  Scheduler::instance().clear();
  Scene scene;
  Engine engine{scene};
  scene.service<PhysicsWorld>();
  GameObject* ground = scene.create("Ground");
  ground->transform().setPosition(Vec2{0, -0.5f});
  ground->addComponent<BoxCollider2D>()->setSize({40, 1});

  GameObject* target = scene.create("Target");
  target->transform().setPosition(Vec2{0.2f, 3});
  if (rc.withBody) target->addComponent<Rigidbody2D>()->setMass(2);
  const float first = resize ? rc.from : rc.to;
  BoxCollider2D* box = nullptr;
  CircleCollider2D* round = nullptr;
  if (rc.circle) (round = target->addComponent<CircleCollider2D>())->setRadius(first);
  else (box = target->addComponent<BoxCollider2D>())->setSize({first, first});
  if (rc.secondShape) {
    GameObject* knob = scene.create("Knob", target);
    knob->transform().setLocalPosition(Vec3{0, 0.3f, 0});
    knob->addComponent<CircleCollider2D>()->setRadius(0.1f);
  }
  GameObject* ball = scene.create("Ball");
  ball->transform().setPosition(Vec2{0, 6});
  ball->addComponent<Rigidbody2D>()->setMass(1);
  ball->addComponent<CircleCollider2D>()->setRadius(0.3f);

  engine.frame(0.02f);
  if (resize) {
    if (rc.circle) round->setRadius(rc.to);
    else box->setSize({rc.to, rc.to});
  }
  for (int i = 0; i < 150; ++i) engine.frame(0.02f);
  std::vector<Vec2> out{target->transform().position2(), ball->transform().position2()};
  out.push_back(Vec2{target->transform().rotation(), ball->transform().rotation()});
  scene.clear();
  Scheduler::instance().clear();
  return out;
}

TEST_F(ColliderResizeTest, ResizedInPlaceBehavesAsMadeAtTheNewSize) {
  const ResizeCase cases[] = {
      {"box shrinks", false, true, false, 1.2f, 1.0f},
      {"box grows", false, true, false, 0.8f, 1.1f},
      {"circle shrinks", true, true, false, 0.6f, 0.45f},
      {"static box shrinks", false, false, false, 1.5f, 1.3f},
      {"static circle grows", true, false, false, 0.4f, 0.7f},
      {"body with a second collider", false, true, true, 1.2f, 1.0f},
  };
  for (const ResizeCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    std::vector<Vec2> resized = runResized(rc, true), made = runResized(rc, false);
    ASSERT_EQ(resized.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
      EXPECT_NEAR(resized[i].x, made[i].x, 1e-5f) << i;
      EXPECT_NEAR(resized[i].y, made[i].y, 1e-5f) << i;
    }
    // and the ball really rests on a fixed box's new top (it rolls off a round one)
    if (!rc.withBody && !rc.circle) {
      EXPECT_NEAR(resized[1].y, 3 + rc.to / 2 + 0.3f, 0.05f);
    }
  }
}

TEST_F(ColliderResizeTest, ShrunkenColliderLetsGoOfNeighboursInsideItsOldBox) {
  // Two floating boxes 0.05 apart: their broad-phase boxes overlap, so Box2D keeps a pair for
  // them, though they do not touch. Shrinking one a little must end that pair at the next step,
  // as it would for a collider made at the small size.
  GameObject* a = box("A", {0, 0}, {4, 4});
  GameObject* b = box("B", {2.1f, 0}, {0.1f, 0.1f});
  body(a)->setGravityScale(0);
  body(b)->setGravityScale(0);
  engine.steps(1);
  b2World& w = world().impl().world;
  ASSERT_EQ(w.GetContactCount(), 1);
  ASSERT_FALSE(w.GetContactList()->IsTouching());
  auto* shape = a->getComponent<BoxCollider2D>();
  shape->setSize({3.6f, 3.6f});
  EXPECT_EQ(shape->shapeCount(), 1);
  engine.steps(1);
  EXPECT_EQ(w.GetContactCount(), 0);
  EXPECT_FALSE(collider(a)->isTouching(*collider(b)));
  // Growing it back makes the pair again, still without touching.
  shape->setSize({4, 4});
  engine.steps(1);
  EXPECT_EQ(w.GetContactCount(), 1);
  EXPECT_EQ(body(a)->position().x, 0.f);
  EXPECT_EQ(body(a)->position().y, 0.f);
}

TEST_F(ColliderResizeTest, ResizedColliderAnswersQueriesAndKeepsItsMass) {
  GameObject* a = box("A", {0, 5}, {2, 2}, BodyType::Dynamic, 3);
  body(a)->setGravityScale(0);
  engine.steps(1);
  auto* shape = a->getComponent<BoxCollider2D>();
  shape->setSize({1, 1});
  EXPECT_FALSE(collider(a)->overlapPoint({0.8f, 5}));
  EXPECT_TRUE(collider(a)->overlapPoint({0.4f, 5}));
  Rect r = collider(a)->bounds();
  EXPECT_NEAR(r.x + r.w, 0.51f, 0.005f);
  EXPECT_FLOAT_EQ(body(a)->mass(), 3);
  EXPECT_EQ(Physics2D::overlapPoint(scene, {0.8f, 5}), nullptr);
  EXPECT_EQ(Physics2D::overlapPoint(scene, {0.4f, 5}), collider(a));
}

}  // namespace
