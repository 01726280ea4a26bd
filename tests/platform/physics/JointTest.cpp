// Joints: each kind doing its job, settings changed at run time, collision between joined
// bodies, breaking, and a connected body that goes away.
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
class JointTest : public PhysicsTest {};
}  // namespace

TEST_F(JointTest, ConnectedBodyDestroyedLeavesTheJointConnectedToNothing) {
  GameObject* hook = box("Hook", {0, 5}, {1, 1}, BodyType::Static);
  GameObject* lamp = box("Lamp", {0, 3});
  auto* hinge = lamp->addComponent<HingeJoint2D>();
  // On a lamp at (0, 3) this is the world point (0, 5), the hook's centre. The lamp hangs straight
  // below it and has no reason to swing.
  hinge->setAnchor({0, 2});
  hinge->setConnectedBody(body(hook));
  engine.steps(20);
  ASSERT_TRUE(hinge->isActive());
  EXPECT_NEAR(lamp->transform().position().y, 3, 0.01f) << "held up";
  scene.destroy(hook);
  engine.steps(1);
  Ref<HingeJoint2D> ref(hinge);
  ASSERT_TRUE(ref) << "the joint stays";
  EXPECT_EQ(hinge->connectedBody(), nullptr);
  // A null connected body alone would also describe a joint to the world; this flag tells the two
  // apart. Setting null explicitly, as at the end of the test, clears the loss and makes the joint
  // act again.
  EXPECT_TRUE(hinge->connectedBodyLost());
  EXPECT_FALSE(hinge->isActive()) << "connected to nothing, not to the world";
  float y0 = lamp->transform().position().y;
  // 25 steps are 0.5 s, in which a free fall covers about 1.2 units, just over the 1 asked for.
  engine.steps(25);
  EXPECT_LT(lamp->transform().position().y, y0 - 1) << "the lamp falls";
  EXPECT_EQ(hinge->reactionForce(), (Vec2{0, 0}));
  hinge->setConnectedBody(nullptr);  // to the world, on purpose
  EXPECT_TRUE(hinge->isActive());
}

TEST_F(JointTest, HingeLimitsSwitchAtRunTimeAndTheMotorTurns) {
  // A bar pinned at its left end to the world, hanging on its limits.
  GameObject* bar = box("Bar", {1, 0}, {2, 0.2f});
  body(bar)->setAngularDrag(0);
  auto* hinge = bar->addComponent<HingeJoint2D>();
  // Half the bar's length to the left of its centre at x 1, so the pivot is the world origin.
  // Gravity then turns the bar clockwise, towards negative angles.
  hinge->setAnchor({-1, 0});
  hinge->setLimits(-20, 20);
  hinge->setUseLimits(true);
  engine.steps(60);
  EXPECT_NEAR(hinge->jointAngle(), -20, 1) << "stopped at the lower limit";
  // The transform gives its rotation from 0 to 360, so the joint's -20 reads as 340 here.
  EXPECT_NEAR(bar->transform().rotation(), 340, 1);
  hinge->setUseLimits(false);
  engine.steps(30);
  EXPECT_LT(hinge->jointAngle(), -60) << "free once the limits are off";
  hinge->setLimits(-90, 90);
  hinge->setUseLimits(true);
  // With no weight to lift, the motor's speed can be compared exactly. 30 steps at 90 degrees per
  // second turn the bar about 54 degrees; from below -60 that ends short of the upper limit of 90.
  Physics2D::setGravity({0, 0});
  hinge->setMotor(90, 1000);
  hinge->setUseMotor(true);
  engine.steps(30);
  EXPECT_NEAR(hinge->jointSpeed(), 90, 1) << "degrees per second";
  EXPECT_NEAR(body(bar)->angularVelocity(), 90, 1);
}

TEST_F(JointTest, HingeMotorSpeedChangedEveryStepKeepsTheLimitsAndSwitches) {
  // A posing limb changes only its motor's speed and torque each step: the limits and the motor
  // switch set before still hold, and a switch changed in between is handed over with the speed.
  Physics2D::setGravity({0, 0});
  GameObject* bar = box("Bar", {1, 0}, {2, 0.2f});
  body(bar)->setAngularDrag(0);
  auto* hinge = bar->addComponent<HingeJoint2D>();
  hinge->setAnchor({-1, 0});
  hinge->setLimits(-10, 10);
  hinge->setUseLimits(true);
  hinge->setUseMotor(true);
  engine.steps(1);
  // The speed climbs from 60 to 99 over 0.8 s, enough for more than 60 degrees of turn, so only
  // the limit can hold the bar at 10.
  for (int i = 0; i < 40; ++i) {
    hinge->setMotor(60 + float(i), 1000);
    engine.steps(1);
  }
  EXPECT_NEAR(hinge->jointAngle(), 10, 1) << "held at the upper limit while only the speed changed";
  hinge->setUseLimits(false);
  for (int i = 0; i < 10; ++i) {
    hinge->setMotor(90 + float(i), 1000);
    engine.steps(1);
  }
  EXPECT_NEAR(hinge->jointSpeed(), 99, 1) << "free of the limits, at the last speed";
  hinge->setUseMotor(false);
  // With the motor off this speed is only stored. Gravity and drag are both zero, so the bar keeps
  // its 99.
  hinge->setMotor(-90, 1000);
  engine.steps(5);
  EXPECT_NEAR(hinge->jointSpeed(), 99, 1) << "a motor switched off does not turn the bar back";
  hinge->setUseMotor(true);
  // The same values as already stored: switching the motor on must bring them into force even
  // though the speed does not change.
  hinge->setMotor(-90, 1000);
  engine.steps(5);
  EXPECT_NEAR(hinge->jointSpeed(), -90, 1);
}

TEST_F(JointTest, HingeAngleIsWithinHalfATurnAndRespectsTheReference) {
  GameObject* a = box("Upper", {0, 0}, {1, 1}, BodyType::Static);
  a->transform().setRotation(350);
  GameObject* b = box("Lower", {0, -1});
  b->transform().setRotation(10);
  auto* hinge = b->addComponent<HingeJoint2D>();
  hinge->setConnectedBody(body(a));
  // No step has run, so the angle comes from the rotations just set. The raw difference is -340,
  // and adding a full turn brings it within half a turn.
  EXPECT_NEAR(hinge->jointAngle(), 20, 1e-3f) << "10 - 350 is +20, not -340";
  hinge->setReferenceAngle(15);
  EXPECT_NEAR(hinge->jointAngle(), 5, 1e-3f);
}

TEST_F(JointTest, DistanceJointFixedOrRopeAndSpring) {
  struct Case {
    const char* name;
    std::function<Joint*(GameObject*)> make;
    float minAfter, maxAfter;  // distance of the body below the hook after 2 s
  } cases[] = {
      {"rod", [](GameObject* g) { return g->addComponent<DistanceJoint2D>(); }, 1.99f, 2.01f},
      {"rope slack then taut",
       [](GameObject* g) {
         auto* d = g->addComponent<DistanceJoint2D>();
         d->setMaxDistanceOnly(true);
         // The weight starts 2 below the hook, so the rope is slack for the first unit of fall and
         // then holds at 3.
         d->setDistance(3);
         return d;
       },
       2.99f, 3.01f},
      {"spring stretches under the weight",
       [](GameObject* g) {
         auto* s = g->addComponent<SpringJoint2D>();
         s->setFrequency(2);
         // A ratio of 1 is critical damping: the weight settles without swinging, so its distance
         // after 2 s is the resting one, about 2.06.
         s->setDampingRatio(1);
         return s;
       },
       2.05f, 2.2f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    scene.clear();
    GameObject* w = box("Weight", {0, 3}, {0.5f, 0.5f});
    Joint* j = c.make(w);
    // With no connected body this is a world point, 2 above the weight. The rod and the spring are
    // given no distance and take that starting gap as their length.
    j->setConnectedAnchor({0, 5});
    ASSERT_TRUE(j->isActive());
    engine.steps(100);
    float d = 5 - w->transform().position().y;
    EXPECT_GE(d, c.minAfter);
    EXPECT_LE(d, c.maxAfter);
  }
  // Spring at 2 Hz on 1 kg: k = m (2 pi f)^2 = 158; stretch m g / k = 0.062.
}

TEST_F(JointTest, FixedJointCarriesTheOtherBodyInItsPose) {
  Physics2D::setGravity({0, 0});
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {1.5f, 0});
  // Turned before the weld is made, so the 30 degrees belong to the pose it holds.
  b->transform().setRotation(30);
  auto* weld = b->addComponent<FixedJoint2D>();
  weld->setConnectedBody(body(a));
  body(a)->setVelocity({2, 0});
  body(a)->setAngularVelocity(45);
  engine.steps(50);
  Vec2 rel = b->transform().position2() - a->transform().position2();
  EXPECT_NEAR(rel.length(), 1.5f, 0.01f);
  EXPECT_NEAR(mathf::deltaAngle(a->transform().rotation(), b->transform().rotation()), 30, 0.5f);
  // Only A was given spin. Shared with B about their common centre, 45 degrees per second drops to
  // roughly 5, hence the low bound after 1 s.
  EXPECT_GT(a->transform().rotation(), 2) << "they turn together (the spin is shared with B)";
}

TEST_F(JointTest, SliderMovesOnlyAlongItsLine) {
  GameObject* s = box("Slider", {0, 0});
  auto* j = s->addComponent<SliderJoint2D>();
  j->setAngle(0);  // a horizontal rail in the world
  j->setMotor(2, 1000);
  j->setUseMotor(true);
  engine.steps(50);
  EXPECT_NEAR(s->transform().position().y, 0, 0.01f) << "gravity cannot pull it off the rail";
  EXPECT_NEAR(s->transform().position().x, 2, 0.05f) << "the motor drives it at 2 units/s";
  j->setLimits(-1, 2.5f);
  j->setUseLimits(true);
  // The motor is still on and would carry the slider from 2 to 4 in this second; the limit stops
  // it at 2.5.
  engine.steps(50);
  EXPECT_NEAR(j->jointTranslation(), 2.5f, 0.02f) << "stopped at the upper limit";
}

TEST_F(JointTest, FrictionJointBrakesWithTheForceSetAtRunTime) {
  Physics2D::setGravity({0, 0});
  GameObject* puck = box("Puck", {0, 0});
  auto* f = puck->addComponent<FrictionJoint2D>();
  f->setMaxForce(0);
  f->setMaxTorque(0);
  body(puck)->setVelocity({3, 0});
  engine.steps(10);
  EXPECT_NEAR(body(puck)->velocity().x, 3, 1e-3f) << "no force: it slides on";
  f->setMaxForce(5);  // 5 N on 1 kg: 5 m/s^2 of braking
  // 0.2 s at 5 m/s^2 takes 1 off the speed of 3. The remaining 2 needs another 0.4 s, or 20 steps,
  // so the 50 that follow also show that the brake stops the puck without driving it backwards.
  engine.steps(10);
  EXPECT_NEAR(body(puck)->velocity().x, 2, 0.05f);
  engine.steps(50);
  EXPECT_NEAR(body(puck)->velocity().x, 0, 1e-3f);
}

TEST_F(JointTest, TargetJointPullsTheAnchorToTheTarget) {
  GameObject* g = box("Grabbed", {0, 0});
  auto* t = g->addComponent<TargetJoint2D>();
  t->setAnchor({0.5f, 0});
  t->setFrequency(5);
  t->setDampingRatio(1);
  t->setMaxForce(1000);
  EXPECT_NEAR(t->target().x, 0.5f, 1e-5f) << "the target starts at the anchor";
  t->setTarget({3, 2});
  engine.steps(150);
  EXPECT_NEAR(t->worldAnchor().x, 3, 0.05f);
  // The pull is a spring, so the anchor hangs slightly low: g / (2 pi 5)^2 is about 0.01, well
  // inside the tolerance.
  EXPECT_NEAR(t->worldAnchor().y, 2, 0.05f) << "holds against gravity";
  GameObject* s = box("Frozen", {5, 0}, {1, 1}, BodyType::Static);
  // Capturing starts before the component is added, because the refusal is logged while the joint
  // is being set up.
  LogCapture log;
  auto* ts = s->addComponent<TargetJoint2D>();
  EXPECT_FALSE(ts->isActive());
  EXPECT_TRUE(log.contains("dynamic body"));
}

TEST_F(JointTest, JoinedBodiesCollideOnlyWhenAsked) {
  floor();
  GameObject* low = box("Low", {0, 0.5f}, {1, 1}, BodyType::Static);
  GameObject* high = box("High", {0.2f, 2});
  auto* j = high->addComponent<DistanceJoint2D>();
  j->setConnectedBody(body(low));
  j->setMaxDistanceOnly(true);
  // The rope is far longer than the fall, so it stays slack and only the collision setting decides
  // where the box ends up.
  j->setDistance(10);
  engine.steps(40);
  EXPECT_LT(high->transform().position().y, 0.9f) << "joined bodies pass through each other by default";
  // Lifted clear before collision is switched on; otherwise the two would start out overlapping
  // and be pushed apart instead of landing.
  body(high)->setPosition({0.2f, 2});
  body(high)->setVelocity({0, 0});
  j->setEnableCollision(true);
  engine.steps(60);
  EXPECT_NEAR(high->transform().position().y, 1.5f, 0.03f) << "and land on each other when switched on";
  // The boxes are in contact now, so the switch has to end an existing contact as well as prevent
  // new ones.
  j->setEnableCollision(false);
  engine.steps(40);
  EXPECT_LT(high->transform().position().y, 1.4f) << "switched off while touching: it sinks through";
}

TEST_F(JointTest, BreakTorqueBreaksAndTheJointIsGoneAfterTheStep) {
  GameObject* bar = box("Bar", {1, 0}, {2, 0.2f}, BodyType::Dynamic, 2);
  auto* weld = bar->addComponent<FixedJoint2D>();
  weld->setAnchor({-1, 0});  // holding a 2 kg bar at its end: 2 x 9.8 x 1 = 19.6 N·m
  weld->setBreakTorque(15);
  auto* p = probe(bar);
  Ref<FixedJoint2D> ref(weld);
  engine.steps(3);
  EXPECT_EQ(p->breaks, 1);
  // Only the address is compared: the joint is already destroyed here, so weld must not be
  // dereferenced.
  EXPECT_EQ(p->lastBroken, weld);
  EXPECT_FALSE(ref);
  engine.steps(10);
  EXPECT_EQ(p->breaks, 1) << "reported once";
  EXPECT_LT(bar->transform().position().y, -0.2f) << "and falls free";
}

TEST_F(JointTest, ClonedRagdollKeepsItsJointsInsideTheCopy) {
  GameObject* root = scene.create("Ragdoll");
  GameObject* torso = scene.create("Torso", root);
  torso->addComponent<Rigidbody2D>();
  torso->addComponent<BoxCollider2D>();
  GameObject* arm = scene.create("Arm", root);
  arm->transform().setLocalPosition({1, 0, 0});
  arm->addComponent<Rigidbody2D>();
  arm->addComponent<BoxCollider2D>();
  auto* hinge = arm->addComponent<HingeJoint2D>();
  hinge->setAnchor({-0.5f, 0});
  hinge->setConnectedBody(body(torso));
  GameObject* copy = scene.instantiate(*root, Vec3{10, 0, 0}, 0);
  auto* copyHinge = copy->transform().find("Arm")->gameObject().getComponent<HingeJoint2D>();
  ASSERT_NE(copyHinge, hinge);
  // The reference to the torso has to be redirected to the copied torso; left as it was, the new
  // arm would hang on the original ragdoll.
  EXPECT_EQ(copyHinge->connectedBody(), body(&copy->transform().find("Torso")->gameObject()));
  EXPECT_TRUE(copyHinge->isActive());
  // The arm sits at x 1 with its anchor at -0.5, so the original joint is at 0.5, and the copy,
  // placed 10 further on, has it at 10.5.
  EXPECT_NEAR(copyHinge->worldConnectedAnchor().x, 10.5f, 1e-4f) << "anchored where the copy is";
}
