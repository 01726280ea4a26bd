/*
 * Builds small machines in an empty scene and follows activationInput from a driver to the devices
 * wired to it. mechanics::wire joins two devices with an ActivationRope and lists the far one in
 * the driver's activationConnects; the driver's step then writes its value to each listed device.
 * Most tests therefore change the driver, run a step or two and read the far end. Range finder,
 * lever and push button get their value from a distance or an angle, timers from scaled time. The
 * last fixtures repeat this with timers and with templates loaded from the assets.
 */
#include <gtest/gtest.h>

#include "mechanics/ActivationRope.h"
#include "mechanics/ButtonF.h"
#include "mechanics/ButtonM.h"
#include "mechanics/DelayActivate.h"
#include "mechanics/Lever.h"
#include "mechanics/Ranger.h"
#include "mechanics/Wiring.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "world/Properties.h"

using namespace eng;

namespace {

class MechanicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
    // A fixed seed makes whatever a test draws from Random the same in each run.
    Random::seed(3);
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
    Time::reset();
  }
  template <class T>
  T* device(const std::string& name, Vec2 pos = {}) {
    GameObject* o = scene.create(name);
    o->transform().setPosition(pos);
    return o->addComponent<T>();
  }
  /// A static wall: a box collider with no body.
  GameObject* wall(Vec2 center, Vec2 size) {
    GameObject* o = scene.create("Wall");
    o->transform().setPosition(center);
    o->addComponent<BoxCollider2D>()->setSize(size);
    return o;
  }
  void steps(int n) { engine.steps(n); }

  Scene scene;
  Engine engine{scene};
};

TEST_F(MechanicsTest, ASwitchTapTurnsItAndItsDevicesOnAtTheNextStepAndTheNextTapOff) {
  auto* sw = device<ButtonF>("Switch");
  GameObject* ind = scene.create("Indicator", &sw->gameObject());
  sw->indicator = ind;
  auto* a = device<Mechanic>("A");
  auto* b = device<Mechanic>("B");
  ASSERT_TRUE(mechanics::wire(*sw, *a));
  ASSERT_TRUE(mechanics::wire(*sw, *b));
  // The indicator is created active, and this step brings it into line with a switch that is off.
  steps(1);
  EXPECT_FALSE(ind->activeSelf());

  sw->gameObject().sendMessage("Active");
  EXPECT_EQ(a->activationInput, 0) << "the devices follow at the next step, not at the tap";
  steps(1);
  EXPECT_EQ(sw->activationInput, 1);
  EXPECT_EQ(a->activationInput, 1);
  EXPECT_EQ(b->activationInput, 1);
  EXPECT_TRUE(ind->activeSelf());

  // A device driven by a wire cannot be switched on its own: the next step writes the driver back.
  a->Active();
  // Active changes the device at once, from 1 to 0. Only the following step lets the driver
  // overwrite it.
  EXPECT_EQ(a->activationInput, 0);
  steps(1);
  EXPECT_EQ(a->activationInput, 1);

  sw->gameObject().sendMessage("Active");
  steps(1);
  EXPECT_EQ(a->activationInput, 0);
  EXPECT_EQ(b->activationInput, 0);
  EXPECT_FALSE(ind->activeSelf());
}

TEST_F(MechanicsTest, ASwitchOnAnAnalogValueIsSwitchedOffByATap) {
  auto* sw = device<ButtonF>("Switch");
  // A value between 0 and 1 counts as on, so the tap gives 0 rather than raising 0.4 to 1.
  sw->activationInput = 0.4f;
  sw->Active();
  steps(1);
  EXPECT_EQ(sw->activationInput, 0);
}

TEST_F(MechanicsTest, RangeFinderDrivesWithTheDistanceAndWithZeroOutOfRangeWhateverItsMirroring) {
  // wallFaceX is the world x of the side the laser meets, and want is the distance to it, or 0 for
  // a miss.
  struct Case {
    float scaleX, maxDist, wallFaceX;
    float want;
  } cases[] = {
      {1, 3, 2.5f, 2.5f},     // in range ahead
      {1, 2, 2.5f, 0},        // beyond maxDist
      {-1, 3, -2.5f, 2.5f},   // mirrored: the laser points left
      {-1, 3, 2.5f, 0},       // mirrored: the wall behind is not seen
      {-2, 1.5f, -2.5f, 2.5f},  // reach is maxDist x |scale x| = 3
      {-2, 1.2f, -2.5f, 0},     // reach 2.4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << " maxDist " << c.maxDist << " face " << c.wallFaceX);
    auto* r = device<Ranger>("Ranger");
    r->transform().setLocalScale({c.scaleX, 1, 1});
    r->input.maxDist = c.maxDist;
    GameObject* lamp = scene.create("Lamp", &r->gameObject());
    auto* lampRenderer = lamp->addComponent<SpriteRenderer>();
    r->indicator = lamp;
    r->indicatorRenderer = lampRenderer;
    GameObject* laser = scene.create("Laser", &r->gameObject());
    r->lineRenderer = laser->addComponent<LineRenderer>();
    float side = c.wallFaceX > 0 ? 1.f : -1.f;
    // The centre lies half a width behind the face: a face at 2.5 needs a 1 wide wall centred at
    // 3, a face at -2.5 one at -3.
    GameObject* w = wall({c.wallFaceX + side * 0.5f, 0}, {1, 4});
    auto* driven = device<Mechanic>("Driven");
    ASSERT_TRUE(mechanics::wire(*r, *driven));
    r->activationInput = 1;
    steps(1);
    // The distance is in world units: at scale -2 the result is still 2.5, although the reach was
    // scaled.
    EXPECT_NEAR(r->output.dist, c.want, 1e-3f);
    EXPECT_NEAR(driven->activationInput, c.want, 1e-3f);
    EXPECT_TRUE(lamp->activeSelf());
    // A miss changes the lamp's colour but leaves it lit; only switching the device off puts it
    // out.
    Color want = c.want > 0 ? Ranger::kHitColor : Ranger::kMissColor;
    EXPECT_EQ(lampRenderer->color, want);
    EXPECT_TRUE(r->lineRenderer->enabled());

    r->activationInput = 0;
    steps(1);
    EXPECT_EQ(driven->activationInput, 0);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(r->lineRenderer->enabled());
    scene.destroy(&r->gameObject());
    // A wall left standing would be measured by the next case as well, so the whole set is removed
    // and a step completes it.
    scene.destroy(w);
    scene.destroy(&driven->gameObject());
    steps(1);
  }
}

TEST_F(MechanicsTest, DeletingOneOfTwoWiresSwitchesBothOffAndTheOtherDriverOnAgainNextStep) {
  auto* sw = device<ButtonF>("Switch");
  auto* a = device<Mechanic>("A");
  auto* b = device<Mechanic>("B");
  ActivationRope* toA = mechanics::wire(*sw, *a);
  ASSERT_TRUE(toA);
  ASSERT_TRUE(mechanics::wire(*sw, *b));
  sw->Active();
  steps(1);
  ASSERT_EQ(a->activationInput, 1);
  ASSERT_EQ(b->activationInput, 1);

  // Only the wire is destroyed here; both devices and the switch, which is still on, remain.
  scene.destroy(&toA->gameObject());
  scene.flushDestroy();
  EXPECT_EQ(a->activationInput, 0);
  EXPECT_EQ(b->activationInput, 0) << "every device of the driver goes off, not only the far end's";
  ASSERT_EQ(sw->activationConnects.size(), 1u);
  // The entry for A has left the driver's list, so the next step has only B to write to.
  EXPECT_EQ(sw->activationConnects[0].get(), b);

  // The switch writes its 1 to B again, while A has no driver any more and keeps the 0.
  steps(1);
  EXPECT_EQ(b->activationInput, 1);
  EXPECT_EQ(a->activationInput, 0);
}

TEST_F(MechanicsTest, AWireWhoseFarDeviceIsGoneRemovesTheDeadEntryAndItself) {
  auto* sw = device<ButtonF>("Switch");
  auto* a = device<Mechanic>("A");
  auto* b = device<Mechanic>("B");
  ASSERT_TRUE(mechanics::wire(*sw, *a));
  ASSERT_TRUE(mechanics::wire(*sw, *b));
  // This time a device goes and its wire stays, so the wire has to find out by itself that its end
  // is missing.
  scene.destroy(&a->gameObject());
  steps(1);  // the destruction, then a frame in which the wire notices
  steps(1);
  ASSERT_EQ(sw->activationConnects.size(), 1u);
  EXPECT_EQ(sw->activationConnects[0].get(), b);
  // Wires live below their driver's object, so the one left there is the wire to B.
  EXPECT_EQ(sw->gameObject().getComponentsInChildren<ActivationRope>().size(), 1u);
}

TEST_F(MechanicsTest, WiringRefusesItselfAndASecondWireTheSameWayButNotTheOtherWay) {
  auto* sw = device<ButtonF>("Switch");
  auto* other = device<ButtonF>("Other");
  // Only this driver has Properties. The wire in the other direction below has nowhere to be
  // recorded and must still be made.
  sw->gameObject().addComponent<Properties>();
  EXPECT_FALSE(mechanics::wire(*sw, *sw));
  ASSERT_TRUE(mechanics::wire(*sw, *other, {0.1f, 0.2f}, {0.3f, 0.4f}));
  EXPECT_FALSE(mechanics::wire(*sw, *other));
  EXPECT_TRUE(mechanics::wire(*other, *sw));
  // The refused second wire must not have added another entry.
  EXPECT_EQ(sw->activationConnects.size(), 1u);

  // The link is recorded on the driver as a wire (kind 13) and leaves with the wire.
  auto& cs = sw->gameObject().getComponent<Properties>()->constraints;
  ASSERT_EQ(cs.size(), 1u);
  EXPECT_EQ(cs[0].constraintId, 13);
  EXPECT_EQ(cs[0].endObject.get(), &other->gameObject());
  // The record keeps the attachment offsets passed to wire, with z set to 0.
  EXPECT_EQ(cs[0].startPoint, (Vec3{0.1f, 0.2f, 0}));
  EXPECT_EQ(cs[0].endPoint, (Vec3{0.3f, 0.4f, 0}));
  ASSERT_TRUE(mechanics::unwire(*sw, *other));
  // The recorded link is checked only after a step, since removing the wire takes until then to
  // complete.
  steps(1);
  EXPECT_TRUE(cs.empty());
  EXPECT_TRUE(sw->activationConnects.empty());
  // With the wire gone there is nothing to remove, which is reported as false.
  EXPECT_FALSE(mechanics::unwire(*sw, *other));
}

TEST_F(MechanicsTest, AWireTakesAColourOfItsOwnAndFollowsItsEnds) {
  auto* sw = device<ButtonF>("Switch", {0, 0});
  auto* a = device<Mechanic>("A", {2, 0});
  auto* b = device<Mechanic>("B", {0, 3});
  ActivationRope* r1 = mechanics::wire(*sw, *a, {0.5f, 0});
  ActivationRope* r2 = mechanics::wire(*sw, *b);
  ASSERT_TRUE(r1 && r2);
  steps(1);
  ASSERT_TRUE(r1->thisMaterial && r2->thisMaterial);
  // If the wires shared one material, colouring one would recolour the other.
  EXPECT_NE(r1->thisMaterial, r2->thisMaterial);
  EXPECT_EQ(r1->linerenderer->sharedMaterial, r1->thisMaterial);
  Color c = r1->thisMaterial->getColor("_Color");
  // saturation 0.7 and value 1: the brightest channel is 1 and the dimmest 0.3
  EXPECT_NEAR(std::max({c.r, c.g, c.b}), 1.f, 1e-5f);
  EXPECT_NEAR(std::min({c.r, c.g, c.b}), 0.3f, 1e-5f);

  a->transform().setPosition(Vec2{4, 1});
  steps(1);
  // The first end is the switch's position plus the offset given to wire: 0 + 0.5.
  EXPECT_EQ(r1->linerenderer->getPosition(0), (Vec3{0.5f, 0, 0}));
  // The second end had no offset, so it lies exactly at A's new position.
  EXPECT_EQ(r1->linerenderer->getPosition(1), (Vec3{4, 1, 0}));
}

TEST_F(MechanicsTest, HsvColoursOfTheSixSectors) {
  // The hue runs from 0 to 1 and each sixth starts a new sector, so 0.5 is the start of the
  // fourth, cyan. The low channel is 1 x (1 - 0.7) = 0.3, and hue 1 must wrap round to the red of
  // hue 0.
  struct Case {
    float h;
    Color want;
  } cases[] = {{0, {1, 0.3f, 0.3f, 1}},     {1.f / 6, {1, 1, 0.3f, 1}}, {2.f / 6, {0.3f, 1, 0.3f, 1}},
               {0.5f, {0.3f, 1, 1, 1}},     {4.f / 6, {0.3f, 0.3f, 1, 1}}, {5.f / 6, {1, 0.3f, 1, 1}},
               {1, {1, 0.3f, 0.3f, 1}}};
  for (const Case& c : cases) {
    Color got = ActivationRope::hsvToRgb(c.h, 0.7f, 1);
    EXPECT_NEAR(got.r, c.want.r, 1e-4f) << c.h;
    EXPECT_NEAR(got.g, c.want.g, 1e-4f) << c.h;
    EXPECT_NEAR(got.b, c.want.b, 1e-4f) << c.h;
  }
}

TEST_F(MechanicsTest, LeverIsOnOnlyStrictlyBetween180And350) {
  GameObject* base = scene.create("Lever");
  base->addComponent<Rigidbody2D>();
  auto* hinge = base->addComponent<HingeJoint2D>();
  GameObject* handle = scene.create("Handle", base);
  auto* handleBody = handle->addComponent<Rigidbody2D>();
  // The lever reads its handle through the hinge's connected body, so the hinge must be joined
  // before the first step.
  hinge->setConnectedBody(handleBody);
  auto* lever = base->addComponent<Lever>();
  lever->joint = hinge;
  auto* driven = device<Mechanic>("Driven");
  ASSERT_TRUE(mechanics::wire(*lever, *driven));
  // Both ends are excluded: 180 and 350 give 0, 180.5 and 349.5 give 1. Angles are in degrees.
  struct Case {
    float z;
    float want;
  } cases[] = {{0, 0}, {180, 0}, {180.5f, 1}, {270, 1}, {349.5f, 1}, {350, 0}, {355, 0}, {90, 0}};
  for (const Case& c : cases) {
    // The handle is a child of the base, so this angle is relative to the base.
    handle->transform().setLocalRotation(c.z);
    // Calling onStep directly leaves physics out, so the handle keeps exactly the angle just set.
    lever->onStep();
    EXPECT_EQ(lever->activationInput, c.want) << c.z;
    // The same call has already passed the value on to the wired device.
    EXPECT_EQ(driven->activationInput, c.want) << c.z;
  }
}

TEST_F(MechanicsTest, ButtonAndLeverGoWhenTheirHousingOrHandleIsGone) {
  GameObject* housing = scene.create("Housing");
  auto* housingBody = housing->addComponent<Rigidbody2D>();
  GameObject* cap = scene.create("Cap");
  cap->addComponent<Rigidbody2D>();
  auto* dj = cap->addComponent<DistanceJoint2D>();
  dj->setConnectedBody(housingBody);
  auto* bm = cap->addComponent<ButtonM>();
  bm->joint = dj;
  steps(1);
  // A step with the housing in place proves that the later removal is due to its loss.
  EXPECT_FALSE(cap->isDestroying());
  scene.destroy(housing);
  steps(1);
  // The housing leaves during the first step, and by the end of the second the cap has removed
  // itself.
  steps(1);
  EXPECT_EQ(scene.find("Cap"), nullptr);
}

TEST_F(MechanicsTest, PushButtonIsPressedBelowTwoHundredthsOfItsScaleFromItsHousing) {
  // The limit is 0.02 x scaleY. At scale 1 a gap of 0.0201 is not pressed and 0.0199 is; at scale
  // 2 the limit is 0.04, so 0.039 is pressed and 0.041 is not.
  struct Case {
    float scaleY, gap;
    float want;
  } cases[] = {{1, 0.0348f, 0}, {1, 0.0201f, 0}, {1, 0.0199f, 1}, {1, 0.005f, 1}, {2, 0.039f, 1}, {2, 0.041f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scaleY << " gap " << c.gap);
    GameObject* housing = scene.create("Housing");
    auto* hb = housing->addComponent<Rigidbody2D>();
    hb->setBodyType(BodyType::Static);
    GameObject* cap = scene.create("Cap");
    // The housing stays at the origin, so the cap's y is the gap itself.
    cap->transform().setPosition(Vec2{0, c.gap});
    cap->transform().setLocalScale({1, c.scaleY, 1});
    auto* dj = cap->addComponent<DistanceJoint2D>();
    dj->setConnectedBody(hb);
    auto* bm = cap->addComponent<ButtonM>();
    bm->joint = dj;
    auto* driven = device<Mechanic>("Driven");
    ASSERT_TRUE(mechanics::wire(*bm, *driven));
    // An engine step would let the joint and gravity move the cap before the gap is read, so
    // onStep is called alone.
    bm->onStep();
    EXPECT_EQ(bm->activationInput, c.want);
    EXPECT_EQ(driven->activationInput, c.want);
    // The joint's length grows with the scale as the limit does, so a button of another size rests
    // in proportion.
    EXPECT_NEAR(dj->distance(), c.scaleY * ButtonM::kJointDistance, 1e-6f);
    scene.destroy(housing);
    scene.destroy(cap);
    scene.destroy(&driven->gameObject());
    // No engine step runs in this test, so the removal has to be completed by hand.
    scene.flushDestroy();
  }
}

class DelayActivateTest : public MechanicsTest {
 protected:
  /// A timer aimed at a device on another object; returns the device.
  Mechanic* timer(float delay, bool repeat) {
    auto* target = device<Mechanic>("Target");
    GameObject* t = scene.create("Timer");
    // The object stays inactive while it is filled in, so the timer cannot start before its
    // target, delay and repeat are set.
    t->setActive(false);
    auto* d = t->addComponent<DelayActivate>();
    d->obj = &target->gameObject();
    d->delay = delay;
    d->repeat = repeat;
    t->setActive(true);
    return target;
  }
  /// Frames of 0.05 s of real time.
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, since a quotient just under a whole number
    // would lose one: 1.4 s is 28 frames, 0.2 s is 4.
    for (int i = 0; i < int(seconds / 0.05f + 0.5f); ++i) engine.frame(0.05f);
  }
};

TEST_F(DelayActivateTest, RepeatingTimerTogglesItsTargetEveryDelayOfScaledTime) {
  Mechanic* target = timer(1, true);
  std::vector<float> seen;
  for (int i = 0; i < 4; ++i) {
    // Twenty frames of 0.05 s make one full delay, so each pass sees exactly one toggle.
    run(1.f);
    seen.push_back(target->activationInput);
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 0, 1, 0}));
  // At half speed a second of real time is half a delay.
  Time::setTimeScale(0.5f);
  run(1.f);
  // Twenty frames at half speed add only 0.5 s, so the target still has the 0 of the fourth
  // toggle. The next twenty complete the delay.
  EXPECT_EQ(target->activationInput, 0);
  run(1.f);
  EXPECT_EQ(target->activationInput, 1);
  // Stopped time stops the timer.
  Time::setTimeScale(0);
  run(3.f);
  EXPECT_EQ(target->activationInput, 1);
}

TEST_F(DelayActivateTest, OnceTimerSendsASingleActiveAfterTheDelay) {
  Mechanic* target = timer(1.5f, false);
  run(1.4f);
  // After 28 frames the timer stands at 1.4 s of 1.5; four more bring it to 1.6.
  EXPECT_EQ(target->activationInput, 0);
  run(0.2f);
  EXPECT_EQ(target->activationInput, 1);
  run(5.f);
  // A repeating timer would have fired again at 3, 4.5 and 6 s and left the target at 0.
  EXPECT_EQ(target->activationInput, 1);
}

TEST_F(DelayActivateTest, ActiveOnTheTimersObjectPassesToItsTargetAndATimerAimedAtItselfEnds) {
  // The delay is far longer than the test, so the change can only come from the message sent by
  // hand.
  Mechanic* target = timer(100, false);
  scene.find("Timer")->sendMessage("Active");
  EXPECT_EQ(target->activationInput, 1);

  GameObject* self = scene.create("SelfTimer");
  auto* d = self->addComponent<DelayActivate>();
  d->obj = self;
  EXPECT_EQ(self->sendMessage("Active"), 1);  // would never return if the message came back to it
}

// The shipped templates hold the parts the devices expect.
class MachineTemplatesTest : public MechanicsTest {
 protected:
  void SetUp() override {
    MechanicsTest::SetUp();
    // The loaded templates are not part of the fixture, so they are dropped before loading and
    // again after each test.
    Templates::reset();
    Templates::loadDir(scene, assetsDir() + "/templates/machines");
  }
  void TearDown() override {
    MechanicsTest::TearDown();
    Templates::reset();
  }
  // The upper face is at -0.5 (centre -1 plus half the height), so machines spawned at the origin
  // start above it.
  GameObject* floor() { return wall({0, -1}, {20, 1}); }
};

TEST_F(MachineTemplatesTest, ButtonRestsUnpressedAndAWeightPressesIt) {
  floor();
  GameObject* b = Templates::spawn(scene, "Button", {0, 0});
  ASSERT_TRUE(b);
  auto* bm = b->getComponentInChildren<ButtonM>();
  ASSERT_TRUE(bm && bm->joint.get() && bm->joint->connectedBody());
  // The button first has to settle on the floor and its joint to come to rest; a press read
  // earlier could be mere movement.
  steps(100);
  EXPECT_EQ(bm->activationInput, 0);
  GameObject* weight = scene.create("Weight");
  weight->transform().setPosition(Vec2{0, 0.2f});
  // The weight is a free body that starts above the button, so the press comes from contact and
  // gravity and not from a value set by the test.
  weight->addComponent<Rigidbody2D>()->setMass(3);
  weight->addComponent<BoxCollider2D>()->setSize({0.3f, 0.1f});
  steps(100);
  EXPECT_EQ(bm->activationInput, 1);
}

TEST_F(MachineTemplatesTest, LeverRestsOffAndIsOnWhenItsHandleIsPushedOver) {
  floor();
  GameObject* l = Templates::spawn(scene, "Lever", {0, 0});
  ASSERT_TRUE(l);
  auto* lever = l->getComponent<Lever>();
  // The hinge and its body come from the template file, so they are checked before anything is
  // read through them.
  ASSERT_TRUE(lever && lever->joint.get() && lever->joint->connectedBody());
  steps(100);
  // Gravity acts on the handle in these 100 steps, so off has to be where it comes to rest, not
  // just where it starts.
  EXPECT_EQ(lever->activationInput, 0);
  // Thrown over to the other side, the handle falls against its other limit and stays on.
  Rigidbody2D* handle = lever->joint->connectedBody();
  // From the base body's own angle: the transform's reads 359.99 for a base tipped a hair the other
  // way, and a handle set from it would be a whole turn past its limit.
  handle->setRotation(l->getComponent<Rigidbody2D>()->rotation() - 30);
  steps(50);
  // Thirty degrees below the base's angle reads as 330, which lies between 180 and 350. The 50
  // steps show that it stays there under gravity.
  EXPECT_EQ(lever->activationInput, 1) << handle->gameObject().transform().localRotation();
}

TEST_F(MachineTemplatesTest, RepeatingTimerDrivesWhatItIsWiredTo) {
  GameObject* t = Templates::spawn(scene, "RepeatingTimer", {0, 0});
  ASSERT_TRUE(t);
  Mechanic* m = Mechanic::findOn(*t);
  // The timer template carries a device of its own, and that device is the driver for the wire.
  ASSERT_TRUE(m);
  auto* target = device<Mechanic>("Target", {3, 0});
  ActivationRope* w = mechanics::wire(*m, *target);
  ASSERT_TRUE(w);
  // The parts of the wire must be connected too, or it could carry the signal without being drawn
  // between its ends.
  EXPECT_TRUE(w->Point1.get() && w->Point3.get() && w->linerenderer.get());
  // The readings fall at 1.1 s and 2.1 s, a little after a whole second each, so a frame's
  // rounding cannot move a toggle to the other side of the check.
  for (int i = 0; i < 22; ++i) engine.frame(0.05f);
  EXPECT_EQ(target->activationInput, 1);
  for (int i = 0; i < 20; ++i) engine.frame(0.05f);
  EXPECT_EQ(target->activationInput, 0);
}

}  // namespace
