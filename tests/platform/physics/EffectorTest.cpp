// Force areas: a directional area and a radial one, each working through a trigger on its object.
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
class EffectorTest : public PhysicsTest {
 protected:
  GameObject* area(Vec2 pos, Vec2 size) {
    GameObject* g = scene.create("Area");
    g->transform().setPosition(pos);
    auto* c = g->addComponent<BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(true);
    return g;
  }
};
}  // namespace

TEST_F(EffectorTest, AreaPushesAlongItsAngleOnTheLayersItIsGiven) {
  GameObject* zone = area({0, 0}, {10, 10});
  zone->transform().setRotation(90);
  auto* fx = zone->addComponent<AreaEffector2D>();
  fx->setForceAngle(0);  // relative to the object: with it turned 90°, straight up
  fx->setForceMagnitude(2 * 9.8f);
  GameObject* lifted = ball("Lifted", {0, 0});
  GameObject* ignored = ball("Ignored", {2, 0});
  ignored->setLayer(6);
  fx->setColliderMask(kAllLayers & ~(1u << 6));
  engine.steps(50);
  EXPECT_NEAR(body(lifted)->velocity().y, 9.8f * 0.99f, 0.3f) << "twice its weight up: g net upwards";
  EXPECT_LT(body(ignored)->velocity().y, -9) << "masked out: it falls";
  fx->setUseGlobalAngle(true);
  fx->setForceMagnitude(0);
  body(lifted)->setVelocity({0, 0});
  engine.steps(5);
  EXPECT_LT(body(lifted)->velocity().y, 0) << "magnitude set every step: now nothing holds it";
}

TEST_F(EffectorTest, PointEffectorPushesAwayFromItsCentre) {
  Physics2D::setGravity({0, 0});
  GameObject* blast = scene.create("Blast");
  auto* c = blast->addComponent<CircleCollider2D>();
  c->setRadius(3);
  c->setTrigger(true);
  auto* fx = blast->addComponent<PointEffector2D>();
  fx->setForceMagnitude(50);
  GameObject* right = ball("Right", {1, 0});
  GameObject* below = ball("Below", {0, -1.5f});
  GameObject* outside = ball("Outside", {6, 0});
  engine.steps(5);
  EXPECT_GT(body(right)->velocity().x, 1);
  EXPECT_NEAR(body(right)->velocity().y, 0, 1e-4f);
  EXPECT_LT(body(below)->velocity().y, -1);
  EXPECT_EQ(body(outside)->velocity().x, 0);
  // one force per body per step, whatever the distance: both got the same push
  EXPECT_NEAR(body(right)->velocity().length(), body(below)->velocity().length(), 1e-3f);
}

TEST_F(EffectorTest, DragSlowsBodiesInsideByItsRatePerSecondAndSpinsThemDown) {
  Physics2D::setGravity({0, 0});
  GameObject* zone = area({0, 0}, {40, 40});
  auto* fx = zone->addComponent<AreaEffector2D>();
  fx->setDrag(2);
  fx->setAngularDrag(2);  // no push at all: the drag alone acts
  GameObject* inside = ball("Inside", {0, 0});
  GameObject* outside = ball("Outside", {30, 0});
  for (GameObject* b : {inside, outside}) {
    body(b)->setVelocity({4, 0});
    body(b)->setAngularVelocity(360);
  }
  engine.steps(50);  // 1 s: e^-2 of the speed is left, give or take the explicit steps
  EXPECT_NEAR(body(inside)->velocity().x, 4 * std::exp(-2.f), 0.1f);
  EXPECT_NEAR(body(inside)->angularVelocity(), 360 * std::exp(-2.f), 10.f);
  EXPECT_NEAR(body(outside)->velocity().x, 4, 1e-3f) << "outside the area nothing slows it";
  EXPECT_GT(body(outside)->angularVelocity(), 330) << "only its own small angular drag";
}

TEST_F(EffectorTest, AForcePerMassLiftsLightAndHeavyBodiesAlike) {
  GameObject* zone = area({0, 0}, {20, 20});
  auto* fx = zone->addComponent<AreaEffector2D>();
  fx->setUseGlobalAngle(true);
  fx->setForceAngle(90);
  fx->setForceMagnitude(2 * 9.8f);
  fx->setForcePerMass(true);
  GameObject* light = ball("Light", {-3, 0});
  GameObject* heavy = ball("Heavy", {3, 0});
  body(light)->setMass(0.2f);
  body(heavy)->setMass(40);
  engine.steps(50);
  EXPECT_NEAR(body(light)->velocity().y, 9.8f * 0.99f, 0.3f) << "twice its weight up: g net upwards";
  EXPECT_NEAR(body(heavy)->velocity().y, body(light)->velocity().y, 1e-3f);
  // The same magnitude as a plain force flings the light one and leaves the heavy one falling.
  fx->setForcePerMass(false);
  for (GameObject* b : {light, heavy}) body(b)->setVelocity({0, 0});
  engine.steps(5);
  EXPECT_GT(body(light)->velocity().y, 5);
  EXPECT_LT(body(heavy)->velocity().y, 0);
}
