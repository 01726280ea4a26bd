/*
 * Runs each powered device, and the vehicle that groups several of them, in a small scene for an
 * exact number of physics steps and compares the result with numbers worked out by hand. A test
 * builds its device from a plain body, sets the activation input directly or sends "Active", steps
 * the engine, then reads velocities, joint limits or input values back. The helper bodies have no
 * gravity or angular drag, so a single step changes velocity by force / mass x 0.02, or spin by
 * torque / inertia x 0.02. The wheel tests extend the common fixture with a mount, hinge and brake
 * joint. Steps matter throughout: devices act on their input during a step, so a check made before
 * one sees the old state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/ButtonF.h"
#include "mechanics/FlyControl.h"
#include "mechanics/Gyro.h"
#include "mechanics/Gyroscope.h"
#include "mechanics/MotorWheel.h"
#include "mechanics/Piston.h"
#include "mechanics/Propeller.h"
#include "mechanics/RotatingVentel.h"
#include "mechanics/Thruster.h"
#include "mechanics/Vehicle.h"
#include "mechanics/Wiring.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/Breakable.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

using namespace eng;

namespace {

// Degrees in one radian. Torque / inertia x time gives radians per second, while the bodies report
// their spin in degrees per second.
constexpr float kRad = 57.29578f;

class MotorsTest : public ::testing::Test {
 protected:
  // The clock, the scheduler and the random generator are shared by the whole process, so they are
  // put back before each test; otherwise exact step counts could depend on the test that ran
  // before.
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    Random::seed(5);
  }
  // The scene is emptied before the scheduler, so a callback queued while its objects go away is
  // dropped as well.
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
    Time::reset();
  }
  /// A free body without gravity or drag, with a box collider.
  Rigidbody2D* body(const std::string& name, Vec2 pos = {}, float mass = 1, GameObject* parent = nullptr) {
    // With a parent given, the object is destroyed together with it; setPosition then places it in
    // world space all the same.
    GameObject* o = scene.create(name, parent);
    o->transform().setPosition(pos);
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setAngularDrag(0);
    o->addComponent<BoxCollider2D>()->setSize({0.2f, 0.2f});
    // Set after the collider has been added, so this is the last value written and the expected
    // accelerations can divide by it.
    rb->setMass(mass);
    return rb;
  }
  void steps(int n) { engine.steps(n); }

  /// A piston: a fixed housing and a rod held by the distance joint, sliding straight up.
  Piston* piston(float scaleY = 1) {
    // The scale is set on the housing before the piston component is added. The rod starts exactly
    // one joint distance above it, 0.02 x scaleY, so the joint is already satisfied and the first
    // step causes no jump.
    GameObject* base = scene.create("Piston");
    base->transform().setLocalScale({1, scaleY, 1});
    auto* rb = base->addComponent<Rigidbody2D>();
    rb->setBodyType(BodyType::Static);
    Rigidbody2D* rod = body("Rod", {0, 0.02f * scaleY});
    auto* j = base->addComponent<DistanceJoint2D>();
    // Automatic distance is switched off first, so that connecting the rod does not replace the
    // distance set by hand.
    j->setAutoConfigureDistance(false);
    j->setDistance(0.02f * scaleY);
    j->setConnectedBody(rod);
    // The anchor is fixed at the rod's centre, which makes the rod's height equal to the joint
    // distance when the housing sits at the origin.
    j->setAutoConfigureConnectedAnchor(false);
    j->setConnectedAnchor({0, 0});
    auto* p = base->addComponent<Piston>();
    p->distJoint = j;
    p->rigbody = rb;
    p->partRigbody = rod;
    return p;
  }

  // Must stay above the engine, which is built from a reference to it and has to be destroyed
  // first.
  Scene scene;
  Engine engine{scene};
};

// The stroke runs from 0.02 to 0.26 at 0.01 a step, so (0.26 - 0.02) / 0.01 = 24 steps. Checking
// after 23 steps (0.25) and again after 24 (0.26) pins both the rate and the end point; the way
// back gives 0.03 and then 0.02.
TEST_F(MotorsTest, PistonStrokesFromStartToMaxIn24StepsAndBackAndTheRodFollows) {
  Piston* p = piston();
  DistanceJoint2D* j = p->distJoint.get();
  p->activationInput = 0.3f;  // the size of the input does not matter
  steps(23);
  EXPECT_NEAR(j->distance(), 0.25f, 1e-5f);
  steps(1);
  EXPECT_NEAR(j->distance(), 0.26f, 1e-5f);
  steps(10);
  EXPECT_NEAR(j->distance(), 0.26f, 1e-6f) << "held at its maximum";
  // The joint distance is written exactly, but the rod is moved by the physics solver, hence the
  // wider tolerance.
  EXPECT_NEAR(p->partRigbody->position().y, 0.26f, 0.01f) << "the rod is pushed out with the joint";

  p->activationInput = 0;
  steps(23);
  EXPECT_NEAR(j->distance(), 0.03f, 1e-5f);
  steps(1);
  EXPECT_NEAR(j->distance(), 0.02f, 1e-5f);
  steps(5);
  EXPECT_NEAR(j->distance(), 0.02f, 1e-6f);
  EXPECT_EQ(p->lastDist, j->distance());
}

// At height scale 2 the stroke runs from 0.04 to 0.52, and speed 2 doubles the rate again: 0.01 x
// 2 x 2 = 0.04 a step. That takes 12 steps, and 13 are run, so the stop at the maximum is covered
// too.
TEST_F(MotorsTest, PistonStrokeScalesWithItsHeightAndSpeed) {
  Piston* p = piston(2);
  p->input.speed = 2;
  p->activationInput = 1;
  steps(1);
  EXPECT_NEAR(p->distJoint->distance(), 0.04f + 0.04f, 1e-5f);
  steps(12);
  EXPECT_NEAR(p->distJoint->distance(), 0.52f, 1e-5f);
}

TEST_F(MotorsTest, APistonWhoseRodIsGoneGoesItself) {
  Piston* p = piston();
  // A Ref reads as null once its object is destroyed, where a plain pointer would dangle. The
  // second step leaves time for the piston's own removal after it has noticed the missing rod.
  Ref<GameObject> base = &p->gameObject();
  scene.destroy(&p->partRigbody->gameObject());
  steps(2);
  EXPECT_FALSE(base.get());
}

// The blade speed rises by 0.1 a step and falls by 0.03. From 5, 166 steps down leave 5 - 4.98 =
// 0.02, and the next one would pass zero, so the speed stops at exactly 0.
TEST_F(MotorsTest, PropellerPushesAlongItsAxisAndSpinsDownToZeroAtThe167thStep) {
  Rigidbody2D* rb = body("Propeller", {}, 2);
  rb->gameObject().transform().setLocalScale({-1, 2, 1});  // mirrored: it pushes to the left
  auto* p = rb->gameObject().addComponent<Propeller>();
  p->rigbody = rb;
  p->activationInput = 0.5f;
  steps(1);
  // force = input x force x scale x x scale y = 0.5 x 250 x -1 x 2 = -250 N on 2 kg for 0.02 s
  EXPECT_NEAR(rb->velocity().x, -250.f / 2 * 0.02f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);
  EXPECT_NEAR(p->input.speed, 0.1f, 1e-6f);
  // Without a cap, 61 steps at 0.1 would give 6.1.
  steps(60);
  EXPECT_EQ(p->input.speed, 5) << "capped at 5";

  p->activationInput = 0;
  // Gravity is off for this body, so a change in velocity during the spin-down could come only
  // from thrust.
  Vec2 v = rb->velocity();
  steps(166);
  EXPECT_GT(p->input.speed, 0) << "still turning at step 166";
  EXPECT_EQ(rb->velocity(), v) << "no thrust while off";
  steps(1);
  EXPECT_EQ(p->input.speed, 0) << "stopped at step 167";
}

// Two effects are told apart: the thrust on the propeller's own body, which works on both layers,
// and the wind of the blade's effector, which stays at 0 on the NoCollide layer.
TEST_F(MotorsTest, PropellerBladesBlowWhileSpinningDownButNotOnLayer31WhereItStillThrusts) {
  for (int layer : {layers::Default, layers::NoCollide}) {
    SCOPED_TRACE(layer);
    Rigidbody2D* rb = body("Propeller", {}, 1);
    rb->gameObject().setLayer(layer);
    auto* p = rb->gameObject().addComponent<Propeller>();
    p->rigbody = rb;
    GameObject* wind = scene.create("Wind", &rb->gameObject());
    wind->addComponent<BoxCollider2D>()->setTrigger(true);
    auto* eff = wind->addComponent<AreaEffector2D>();
    p->upBladeEffector = eff;
    p->activationInput = 1;
    steps(10);
    EXPECT_GT(rb->velocity().x, 0) << "its own thrust works on every layer";
    EXPECT_NEAR(eff->forceMagnitude(), layer == layers::NoCollide ? 0.f : 1000.f, 1e-2f);
    p->activationInput = 0;
    steps(10);
    // Ten steps of spin-up reach speed 1.0 and a wind of 1000. Ten steps off take away 10 x 0.03,
    // leaving 0.7 and so 700: the wind follows the blade speed and not the input.
    EXPECT_NEAR(eff->forceMagnitude(), layer == layers::NoCollide ? 0.f : 700.f, 1e-2f) << "still blowing";
    // The step after destroy completes the removal, so the next layer starts without the old body
    // in the way.
    scene.destroy(&rb->gameObject());
    steps(1);
  }
}

TEST_F(MotorsTest, PropellerBladesCutABreakableButNotOnLayer31) {
  for (int layer : {layers::Default, layers::NoCollide}) {
    SCOPED_TRACE(layer);
    Rigidbody2D* rb = body("Propeller", {}, 1);
    // A static body keeps the blade in place over the crate while the propeller runs.
    rb->setBodyType(BodyType::Static);
    rb->gameObject().setLayer(layer);
    auto* p = rb->gameObject().addComponent<Propeller>();
    GameObject* blade = scene.create("UpBlade", &rb->gameObject());
    blade->transform().setLocalPosition({0.5f, 0, 0});
    auto* bc = blade->addComponent<BoxCollider2D>();
    bc->setSize({0.1f, 0.6f});
    bc->setTrigger(true);
    p->upBlade = bc;
    // The blade covers x 0.45 to 0.55 and y -0.3 to 0.3, the crate x 0.4 to 0.6 and y 0 to 0.2, so
    // they overlap from the start and no movement is needed for a hit.
    Rigidbody2D* crate = body("Crate", {0.5f, 0.1f}, 1);
    crate->gameObject().addComponent<Properties>();
    auto* br = crate->gameObject().addComponent<Breakable>();
    br->health = 1000;
    p->activationInput = 1;
    steps(3);
    if (layer == layers::NoCollide) {
      EXPECT_EQ(br->health, 1000);
    } else {
      EXPECT_LT(br->health, 1000);
    }
    p->activationInput = 0;
    steps(1);
    // Health is read one step after switching off, so a cut made in that step does not count. The
    // blades have not run down yet, which shows that cutting depends on the input and not on the
    // remaining speed.
    float h = br->health;
    steps(2);
    EXPECT_EQ(br->health, h) << "switched-off blades cut nothing";
    scene.destroy(&rb->gameObject());
    scene.destroy(&crate->gameObject());
    steps(1);
  }
}

TEST_F(MotorsTest, ThrusterPushesAlongItsUpAxisScaledByInputAndHeatsItself) {
  Rigidbody2D* rb = body("Thruster", {}, 3);
  rb->gameObject().transform().setRotation(-90);  // its up axis points right
  // Mirroring must not turn the push round: the two scales enter as an absolute product, 0.5 here.
  rb->gameObject().transform().setLocalScale({-1, 0.5f, 1});
  auto* props = rb->gameObject().addComponent<Properties>();
  auto* t = rb->gameObject().addComponent<Thruster>();
  t->rigbody = rb;
  // The thruster picks up the Properties on its own object when it is added, so that component has
  // to be there first.
  EXPECT_EQ(t->localProperties.get(), props);
  float t0 = props->temperature;
  t->activationInput = 0.5f;
  steps(1);
  // 0.5 x 600 x |-1 x 0.5| = 150 N along its up axis (+x), on 3 kg for 0.02 s
  EXPECT_NEAR(rb->velocity().x, 150.f / 3 * 0.02f, 1e-3f);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
  EXPECT_NEAR(props->temperature, t0 + 0.1f, 1e-4f);
  t->activationInput = 0;
  Vec2 v = rb->velocity();
  steps(3);
  EXPECT_NEAR(rb->velocity().x, v.x, 1e-5f);
}

/// A wheel on a fixed mount with the brake's friction joint, as vehicles carry them.
struct Wheel {
  // These pointers are borrowed from the scene and must not be used after the mount has been
  // destroyed, because the wheel is its child and goes with it.
  MotorWheel* motor;
  Rigidbody2D* wheel;
  FrictionJoint2D* brake;
};

class MotorWheelTest : public MotorsTest {
 protected:
  Wheel wheel(float scaleX = 1) {
    GameObject* mountObj = scene.create("Mount");
    auto* mount = mountObj->addComponent<Rigidbody2D>();
    mount->setBodyType(BodyType::Static);
    GameObject* w = scene.create("Wheel", mountObj);
    w->transform().setLocalScale({scaleX, 1, 1});
    auto* rb = w->addComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setAngularDrag(0);
    w->addComponent<CircleCollider2D>()->setRadius(0.25f);
    rb->setMass(1);
    // Written after the collider and the mass, so that this round figure is what the expected
    // spins divide by.
    rb->setInertia(0.05f);
    auto* hinge = w->addComponent<HingeJoint2D>();
    hinge->setConnectedBody(mount);
    auto* brake = w->addComponent<FrictionJoint2D>();
    brake->setConnectedBody(mount);
    // With no force limit left the joint cannot hold the wheel against sliding; it only resists
    // turning, through the torque the motor sets.
    brake->setMaxForce(0);
    auto* m = w->addComponent<MotorWheel>();
    m->frictionJoint = brake;
    m->wheelRigbody = rb;
    return {m, rb, brake};
  }
};

TEST_F(MotorWheelTest, ItTurnsClockwiseByDefaultTheOtherWayReversedOrMirroredAndBothWaysScaledByInput) {
  struct Case {
    float scaleX;
    // -1 is the normal direction and 1 the reversed one. The last case shows that 0 drives like
    // -1.
    int isReversed;
    float input;
    // Positive is counter-clockwise. Reversing and mirroring each flip it, so both together give
    // clockwise again.
    float sign;
  } cases[] = {{1, -1, 1, -1}, {1, 1, 1, 1}, {-1, -1, 1, 1}, {-1, 1, 1, -1}, {1, 0, 0.5f, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << " reversed " << c.isReversed);
    Wheel w = wheel(c.scaleX);
    w.motor->input.isReversed = c.isReversed;
    w.motor->activationInput = c.input;
    steps(1);
    // torque 50 x input on inertia 0.05 for one step, in degrees per second
    EXPECT_NEAR(w.wheel->angularVelocity(), c.sign * 50 * c.input / 0.05f * 0.02f * kRad, 1.f);
    EXPECT_EQ(w.brake->maxTorque(), 0) << "the brake is released while driving";
    // Destroying the mount takes the wheel along, and the extra step finishes the removal before
    // the next case builds its own pair.
    scene.destroy(&w.motor->transform().parent()->gameObject());
    steps(1);
  }
}

TEST_F(MotorWheelTest, NoTorqueAboveTheSpeedLimitInTheDrivingDirectionMirroredToo) {
  for (float scaleX : {1.f, -1.f}) {
    SCOPED_TRACE(scaleX);
    Wheel w = wheel(scaleX);
    // Despite its name this is compared with the spin in degrees per second: at 700 the wheel is
    // over the limit of 600 and gets no torque.
    w.motor->input.maxTorque = 600;
    float driving = -scaleX;  // clockwise unmirrored
    w.wheel->setAngularVelocity(driving * 700);
    w.motor->activationInput = 1;
    steps(1);
    EXPECT_NEAR(w.wheel->angularVelocity(), driving * 700, 0.5f) << "faster than maxTorque: no torque";
    w.wheel->setAngularVelocity(-driving * 700);  // spinning the other way: driven back
    steps(1);
    // One step of torque 50 adds about 1146 degrees per second, so the wheel goes from -700 to
    // about 446 in the driving direction. The check asks only that it has clearly been turned
    // back.
    EXPECT_GT(w.wheel->angularVelocity() * driving, -700 + 100);
    steps(200);
    // Just below the limit the motor still gives a full step of torque, so the spin may overshoot
    // to 600 + 1146. The last 1 is tolerance.
    EXPECT_LT(std::fabs(w.wheel->angularVelocity()), 600 + 50 / 0.05f * 0.02f * kRad + 1) << "held near the limit";
    scene.destroy(&w.motor->transform().parent()->gameObject());
    steps(1);
  }
}

TEST_F(MotorWheelTest, OffTheBrakeHoldsWithTorque10OrTheWheelRollsFree) {
  Wheel w = wheel();
  steps(1);
  EXPECT_EQ(w.brake->maxTorque(), 10) << "brake engaged by default";
  // Fast enough that five steps of braking cannot stop the wheel: about 1146 of the 2000 are taken
  // off, so the joint works at its torque limit the whole time.
  w.wheel->setAngularVelocity(-2000);
  steps(5);
  // the friction joint takes at most 10 N m: 10 / 0.05 x 0.02 = 4 rad/s a step
  EXPECT_NEAR(w.wheel->angularVelocity(), -2000 + 5 * 4 * kRad, 2.f);
  w.motor->setBrake(false);
  EXPECT_FALSE(w.motor->brakeEngaged());
  steps(1);
  EXPECT_EQ(w.brake->maxTorque(), 0);
  float spin = w.wheel->angularVelocity();
  steps(5);
  EXPECT_NEAR(w.wheel->angularVelocity(), spin, 0.5f) << "rolls freely";
  // The static helpers start from the root object and find the wheel beneath it, the way a caller
  // holding only the mount would.
  EXPECT_TRUE(MotorWheel::setBrakes(w.motor->transform().root().gameObject(), true));
  EXPECT_EQ(MotorWheel::findUnder(w.motor->transform().root().gameObject()), w.motor);
  EXPECT_TRUE(w.motor->brakeEngaged());
  w.motor->reverse();
  EXPECT_EQ(w.motor->input.isReversed, 1);
  w.motor->reverse();
  EXPECT_EQ(w.motor->input.isReversed, -1);
}

TEST_F(MotorWheelTest, AWheelWhoseMountIsGoneGoesItself) {
  Wheel w = wheel();
  Ref<GameObject> wheelObj = &w.motor->gameObject();
  // The wheel is taken out of the mount first. As a child it would be destroyed along with it, and
  // the test would prove nothing about the wheel's own reaction.
  w.wheel->gameObject().transform().setParent(nullptr);
  scene.destroy(scene.find("Mount"));
  steps(2);
  EXPECT_FALSE(wheelObj.get());
}

TEST_F(MotorsTest, GyroscopeDampsSpinAndSteersWithTheAngleToGoTimesInput) {
  // The angle to go is taken the short way round: from 350 to 90 it is +100, times 0.5 gives 50;
  // from 90 to 350 it is -100 rather than +260.
  EXPECT_FLOAT_EQ(Gyroscope::steeringTorque(350, 90, 0.5f), 50);
  EXPECT_FLOAT_EQ(Gyroscope::steeringTorque(90, 350, 1), -100);
  EXPECT_FLOAT_EQ(Gyroscope::steeringTorque(0, 180, 1), 180);

  Rigidbody2D* rb = body("Gyroscope");
  rb->setInertia(1);
  rb->setRotation(350);
  auto* g = rb->gameObject().addComponent<Gyroscope>();
  g->rigbody = rb;
  g->input.targetRotation = 90;
  g->activationInput = 0.5f;
  steps(1);
  EXPECT_NEAR(rb->angularVelocity(), 50 * 0.02f * kRad, 0.05f) << "torque 50 on inertia 1";
  rb->setAngularVelocity(-400);
  g->activationInput = 0;
  steps(1);
  EXPECT_NEAR(rb->angularVelocity(), -400, 0.01f) << "off: no damping";
  g->activationInput = 1;
  // Read before the step, because the steering torque comes from the angle at its start.
  float rot = rb->rotation();
  steps(1);
  // Damping first cuts a spin of -400 to -20, the square root of its size with the sign kept, and
  // the steering torque of that step is added on top.
  EXPECT_NEAR(rb->angularVelocity(), -20 + mathf::deltaAngle(rot, 90) * 0.02f * kRad, 1.f) << "sqrt(400) = 20";
  steps(400);
  EXPECT_NEAR(mathf::deltaAngle(rb->gameObject().transform().rotation(), 90), 0, 2.f) << "settles on its target";
}

TEST_F(MotorsTest, GyroLockFreezesRotationWhileToggledAndKeepsItsBodyAwake) {
  Rigidbody2D* rb = body("Lock");
  auto* g = rb->gameObject().addComponent<Gyro>();
  EXPECT_EQ(g->rb.get(), rb);
  EXPECT_EQ(rb->sleepMode(), SleepMode::NeverSleep);
  // The message only flips the toggle; the body's rotation is frozen or released in the step that
  // follows.
  rb->gameObject().sendMessage("Active");
  EXPECT_TRUE(g->toggle);
  steps(1);
  EXPECT_TRUE(rb->freezeRotation());
  rb->gameObject().sendMessage("Active");
  steps(1);
  EXPECT_FALSE(rb->freezeRotation());
}

TEST_F(MotorsTest, RotatingPartTurnsPoint3DegreesAStep) {
  GameObject* fan = scene.create("Fan");
  fan->addComponent<RotatingVentel>();
  steps(10);
  EXPECT_NEAR(fan->transform().rotation(), 3, 1e-3f);
}

TEST_F(MotorsTest, FlyControlTurnsTowardTheFlightTheShortWayAndDampsSpin) {
  struct Case {
    Vec2 v;
    // facing is 1 for a plane pointing right and -1 for a mirrored one, whose flight angle is
    // turned by 180 degrees before comparing. want is 0.5 x mass x a speed factor (1 at speed 10,
    // 0.5 at 0.25) x (speed squared / 600 x angle to go - spin / 50), held to a size of at most
    // 100. In the last case 0.5 x 50 x (3600 / 600 x -90) = -13500 becomes -100.
    float mass, spin, rotation, facing, want;
  } cases[] = {
      {{0, 0}, 2, 100, 0, 1, 0},                      // at rest: no torque at all
      {{10, 0}, 2, 0, 10, 1, 0.5f * 2 * 1 * (100.f / 600 * -10)},  // nose 10 deg up, turned down
      {{10, 0}, 2, 0, 370, 1, 0.5f * 2 * (100.f / 600 * -10)},     // after a loop: the same 10 degrees
      {{-10, 0}, 2, 0, 5, -1, 0.5f * 2 * (100.f / 600 * -5)},      // mirrored, flying left
      {{-10, 0.5f}, 2, 0, 0, -1, 0.5f * 2 * (100.25f / 600 * mathf::deltaAngle(0, std::atan2(0.5f, -10) * kRad - 180))},
      {{0.25f, 0}, 4, 50, 0, 1, 0.5f * 4 * 0.5f * (50 / -50.f)},  // slow: the spin damping dominates
      {{60, 0}, 50, 0, 90, 1, -100},                               // clamped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " facing " << c.facing);
    EXPECT_NEAR(FlyControl::torque(c.v, c.mass, c.spin, c.rotation, c.facing), c.want, 1e-3f);
  }

  Rigidbody2D* rb = body("Plane", {}, 2);
  rb->setInertia(1);
  rb->setRotation(20);
  rb->setVelocity({10, 0});
  auto* f = rb->gameObject().addComponent<FlyControl>();
  f->forceMultiplier = 2;
  EXPECT_EQ(f->rigBody.get(), rb);
  steps(1);
  // The nose is 20 degrees above a level flight, so only the sign of the turn is checked.
  EXPECT_LT(rb->angularVelocity(), 0) << "the nose comes down toward the flight";
}

TEST_F(MotorsTest, AVehicleHandsWhatChangedOnOneDeviceToAllOfThem) {
  GameObject* car = scene.create("Car");
  car->addComponent<Rigidbody2D>()->setGravityScale(0);
  auto* veh = car->addComponent<Vehicle>();
  auto* rear = scene.create("Rear", car)->addComponent<MotorWheel>();
  auto* front = scene.create("Front", car)->addComponent<MotorWheel>();
  auto* jet = scene.create("Jet", car)->addComponent<Thruster>();
  // The first entry is the lead, the device that a search on the car's body returns.
  veh->motors = {rear, front, jet};
  EXPECT_EQ(Mechanic::findOn(*car), rear) << "wires and saves reach the lead";

  car->sendMessage("Active");  // a tap on the body
  // The lead is switched within the message itself; the other motors get the value in the next
  // step.
  EXPECT_EQ(rear->activationInput, 1);
  steps(1);
  EXPECT_EQ(front->activationInput, 1);
  EXPECT_EQ(jet->activationInput, 1);

  rear->setBrake(false);
  rear->reverse();
  steps(1);
  EXPECT_FALSE(front->brakeEngaged());
  EXPECT_EQ(front->input.isReversed, 1);
  // No step follows this call before the checks: unlike a change made on one wheel, it reaches the
  // wheels at once.
  veh->setBrakes(true);
  EXPECT_TRUE(veh->brakesEngaged());
  EXPECT_TRUE(front->brakeEngaged());

  front->setBrake(false);  // the brake toggle on the other wheel reaches the first one too
  steps(1);
  EXPECT_FALSE(rear->brakeEngaged());

  car->sendMessage("Active");
  steps(1);
  EXPECT_EQ(front->activationInput, 0);
  EXPECT_EQ(jet->activationInput, 0);

  // A switch wired to any of its devices drives the whole vehicle, on and off.
  GameObject* swObj = scene.create("Switch");
  auto* sw = swObj->addComponent<ButtonF>();
  // Wired to the second motor on purpose, to show that the signal also travels from a device that
  // is not the lead. The two steps after each press leave time for the wire and then for the
  // hand-over.
  ASSERT_TRUE(mechanics::wire(*sw, *front));
  sw->Active();
  steps(2);
  EXPECT_EQ(rear->activationInput, 1);
  EXPECT_EQ(jet->activationInput, 1);
  sw->Active();
  steps(2);
  EXPECT_EQ(rear->activationInput, 0);
  EXPECT_EQ(front->activationInput, 0);
}

// Propeller and Vehicle share one object here, so both get the "Active" message. If each of them
// toggled the input it would go 0, 1, 0; the check for 1 directly after the message catches that.
TEST_F(MotorsTest, AVehicleWhoseLeadSitsOnItsBodyIsSwitchedOnceByATap) {
  GameObject* plane = scene.create("Plane");
  auto* prop = plane->addComponent<Propeller>();
  auto* veh = plane->addComponent<Vehicle>();
  veh->motors = {prop};
  plane->sendMessage("Active");
  EXPECT_EQ(prop->activationInput, 1) << "not toggled twice";
}

}  // namespace
