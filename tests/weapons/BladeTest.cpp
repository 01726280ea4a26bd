// Blades stick point-first into soft material, pass through what they are stuck in and wound it;
// the circular saw grinds limbs and breakables at their own rates; the light sword stays on.
#include <cmath>

#include "WeaponsFixture.h"
#include "weapons/BladeScript.h"
#include "weapons/CircularSaw.h"
#include "weapons/LightSaber.h"

using namespace eng;

namespace {

// Throws blades at floating blocks and reads the outcome from isStuckIn and from the joints on the
// blade: a stuck body is held by a slider joint, and both slider and friction joints must be gone
// once it is free.
class BladeTest : public WeaponsTest {
 protected:
  /// Blades and targets float: what is measured is the stab, not the fall.
  void SetUp() override {
    WeaponsTest::SetUp();
    // Set after the base set-up, so that nothing done there can override it.
    Physics2D::setGravity({0, 0});
  }
  /// A free-floating block of a material, `w` wide and 2 tall, its left face at x.
  GameObject* block(const std::string& material, float x, float w = 0.3f, bool kinematic = false) {
    GameObject* o = scene.create("Block " + material);
    o->transform().setPosition(Vec2{x + w / 2, 0});
    auto* rb = o->addComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    rb->setMass(5);
    if (kinematic) rb->setBodyType(BodyType::Kinematic);
    auto* box = o->addComponent<BoxCollider2D>();
    box->setSize({w, 2});
    box->setSharedMaterial(material);
    return o;
  }
  /// A blade template pointing along +x with its tip just short of x = 0, moving at `speed` in the
  /// direction `deg` degrees from its point, without gravity.
  BladeScript* throwBlade(const std::string& name, float deg, float speed = 6) {
    GameObject* k = Templates::spawn(scene, name, {0, 0});
    EXPECT_NE(k, nullptr) << name;
    auto* b = k->getComponent<BladeScript>();
    Vec2 d = b->stabDirection();
    // The reach of the blade: the distance from its origin to the rightmost edge of its colliders,
    // measured while it still points along +x. With a reach of 0.4 the origin goes to -0.45, which
    // puts the tip at -0.05.
    float tip = 0;
    for (Collider* c : k->getComponentsInChildren<Collider>())
      tip = std::max(tip, c->bounds().x + c->bounds().w - k->transform().position2().x);
    k->transform().setPosition(Vec2{-tip - 0.05f, 0});
    auto* rb = k->getComponent<Rigidbody2D>();
    rb->setGravityScale(0);
    // Only the motion is turned by deg; the blade itself keeps pointing along +x, so deg is the
    // angle between point and path.
    rb->setVelocity(d.rotated(deg) * speed);
    return b;
  }
};

TEST_F(BladeTest, StabsPointFirstWithinAboutSeventyEightDegreesOfItsMotion) {
  // d . u > 0.2, about 78 degrees: 76 degrees is cos 0.24 (sticks), 81 degrees cos 0.16 (does not).
  struct Case {
    const char* material;
    float deg;
    bool sticks;
  } cases[] = {{"DE_Wood", 0, true},    {"DE_Wood", 76, true},   {"DE_Wood", 81, false},
               {"DE_Wood", -76, true},  {"3H_Flesh", 30, true},  {"4K_Fruit", 0, true},
               {"8G_Metal", 0, false},  {"5F_Glass", 0, false},  {"FI_Concrete", 0, false}};
  for (const Case& c : cases) {
    scene.clear();
    // The scene has just been emptied, so the templates must be loaded into it again before a
    // blade can be spawned.
    Templates::loadDir(scene, assetsDir() + "/templates");
    GameObject* target = block(c.material, 0);
    BladeScript* knife = throwBlade("Knife", c.deg);
    // Head-on, the gap of 0.05 closes in under 0.01 s. At 76 degrees only 6 x 0.24 = 1.45 of the
    // speed points at the block, which still takes just 0.035 s.
    frames(20);
    ASSERT_TRUE(knife);
    bool stuck = knife->isStuckIn(target->getComponent<Rigidbody2D>());
    EXPECT_EQ(stuck, c.sticks) << c.material << " at " << c.deg;
    EXPECT_EQ(knife->gameObject().getComponents<SliderJoint2D>().size(), c.sticks ? 1u : 0u) << c.material;
  }
}

TEST_F(BladeTest, ABodyRunOntoARestingPointSticksButNotOneMovingAway) {
  for (float vx : {-6.f, 6.f}) {
    scene.clear();
    Templates::loadDir(scene, assetsDir() + "/templates");
    BladeScript* spear = throwBlade("Spear", 0, 0);
    // A kinematic spear is not pushed by the block, so the block's own motion is the only one
    // between them.
    spear->gameObject().getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    // The tip is at -0.05. The approaching block starts 0.35 ahead of it and comes on at 2 units
    // per second; the other already overlaps the tip and moves off it, so contact alone must not
    // make it stick.
    GameObject* target = block("DE_Wood", vx < 0 ? 0.3f : -0.1f);
    target->getComponent<Rigidbody2D>()->setVelocity({vx / 3, 0});
    frames(30);
    EXPECT_EQ(spear->isStuckIn(target->getComponent<Rigidbody2D>()), vx < 0) << vx;
  }
}

TEST_F(BladeTest, AStuckBodySlidesOnlyAlongTheBladeAndComesFreeWhenItLeavesThePoint) {
  GameObject* target = block("DE_Wood", 0);
  BladeScript* knife = throwBlade("Knife", 0);
  frames(20);
  auto* body = target->getComponent<Rigidbody2D>();
  ASSERT_TRUE(knife->isStuckIn(body));
  // The block is shoved across the blade, then along it: across, the knife comes along.
  auto* krb = knife->gameObject().getComponent<Rigidbody2D>();
  krb->setVelocity({});
  // The block's centre in the knife's own space: y is its offset across the blade and stays the
  // same as long as both move together.
  auto across = [&] { return knife->transform().inverseTransformPoint(target->transform().position2()).y; };
  float y0 = across();
  for (int i = 0; i < 30; ++i) {
    // Set again before each frame, since the joints and the knife's mass take speed from the
    // block.
    body->setVelocity({0, 3});
    frames(1);
  }
  EXPECT_NEAR(across(), y0, 0.03f) << "held across the blade";
  EXPECT_GT(knife->transform().position2().y, 0.3f) << "and the knife with it";
  // Pulled along +x, the way the point faces, which is the direction the slider leaves free. The
  // loop stops as soon as the block is released, or after 60 frames.
  for (int i = 0; i < 60 && knife->isStuckIn(body); ++i) {
    body->setVelocity({4, 0});
    frames(1);
  }
  EXPECT_FALSE(knife->isStuckIn(body)) << "pulled off the point";
  EXPECT_TRUE(knife->gameObject().getComponents<SliderJoint2D>().empty());
  EXPECT_TRUE(knife->gameObject().getComponents<FrictionJoint2D>().empty());
}

TEST_F(BladeTest, AKnifeInALimbWoundsItWhereTheSolidBladeTouches) {
  spawnFloatingHuman();
  settle();
  HumanController* chest = limb("MiddleBody");
  auto* rb = chest->gameObject().getComponent<Rigidbody2D>();
  Vec2 at = chest->transform().position2();
  GameObject* k = Templates::spawn(scene, "Knife", at - Vec2{0.45f, 0});
  auto* knife = k->getComponent<BladeScript>();
  k->getComponent<Rigidbody2D>()->setGravityScale(0);
  for (int i = 0; i < 20; ++i) {
    // The limb floats and may drift or be pushed away, so the knife's speed is renewed each frame
    // relative to the limb's, keeping it closing in at 6.
    k->getComponent<Rigidbody2D>()->setVelocity(Vec2{6, 0} + rb->velocity());
    frames(1);
    if (chest->woundCount > 0) break;
  }
  EXPECT_TRUE(knife->isStuckIn(rb));
  EXPECT_GE(chest->woundCount, 1);
  EXPECT_LT(chest->health, 100.f);
}

TEST_F(BladeTest, BodiesDestroyedWhileStuckLeaveNoJointsBehind) {
  GameObject* target = block("DE_Wood", 0);
  BladeScript* knife = throwBlade("Knife", 0);
  frames(20);
  // hitObjects holds one entry for the stuck body. It must disappear with the body, along with
  // both kinds of joint.
  ASSERT_EQ(knife->hitObjects.size(), 1u);
  scene.destroy(target);
  frames(2);
  EXPECT_TRUE(knife->hitObjects.empty());
  EXPECT_TRUE(knife->gameObject().getComponents<SliderJoint2D>().empty());
  EXPECT_TRUE(knife->gameObject().getComponents<FrictionJoint2D>().empty());
}

TEST_F(BladeTest, AMirroredKnifeStabsTheWayItsPointFaces) {
  GameObject* k = Templates::spawn(scene, "Knife", {0, 0});
  auto* knife = k->getComponent<BladeScript>();
  EXPECT_NEAR(knife->stabDirection().x, 1, 1e-4f);
  k->transform().setLocalScale({-1, 1, 1});
  EXPECT_NEAR(knife->stabDirection().x, -1, 1e-4f);
  k->transform().setRotation(90);
  // Mirroring turns the point from +x to -x, and a quarter turn to the left takes -x to -y.
  // Without the mirror the same turn would give +y.
  EXPECT_NEAR(knife->stabDirection().y, -1, 1e-4f) << "mirrored, then turned a quarter left";
}

// ---- circular saw ----

class SawTest : public BladeTest {
 protected:
  CircularSaw* saw() {
    GameObject* s = Templates::spawn(scene, "CircularSaw", {0, 0});
    EXPECT_NE(s, nullptr);
    // Kinematic, so the saw stays where it was spawned and contact does not push it.
    s->getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    return s->getComponent<CircularSaw>();
  }
};

TEST_F(SawTest, HitsALimbAtMostEveryFifthStepAndABreakableEveryStep) {
  spawnFloatingHuman();
  settle();
  HumanController* arm = limb("LowerArmL");
  arm->isImmortal = false;
  CircularSaw* s = saw();
  Collider* blade = s->bladeCollider.get();
  ASSERT_TRUE(blade);
  s->activationInput = 1;
  // Steps are called by hand here, so the test decides exactly how many pass between two contacts.
  // The first one makes the blade a trigger before any contact is fed to it.
  s->onStep();
  ASSERT_TRUE(blade->isTrigger()) << "a running blade is a trigger area";
  // Feed the blade by hand: the stay rule is what is measured, not how the limb got there.
  Collider* limbCol = arm->gameObject().getComponent<Collider>();
  int hits = 0;
  float last = arm->health;
  for (int step = 0; step < 20; ++step) {
    s->onStep();
    s->onTriggerStay(*limbCol);
    if (arm->health < last) ++hits;
    // Health is put back after each contact, so every hit shows as a fresh drop and the limb never
    // runs out.
    arm->health = last;
  }
  EXPECT_EQ(hits, 4) << "steps 0, 5, 10, 15";

  GameObject* crate = Templates::spawn(scene, "Crate", {5, 5});
  auto* br = crate->getComponent<Breakable>();
  // Enough health to outlast the test: three steps at 100 each leave 700.
  br->health = br->maxHealth = 1000;
  Collider* cc = crate->getComponent<Collider>();
  for (int step = 0; step < 3; ++step) {
    s->onStep();
    s->onTriggerStay(*cc);
  }
  EXPECT_FLOAT_EQ(br->health, 700);
  // Switched off, or on the no-collision layer, it harms nothing.
  s->activationInput = 0;
  s->onTriggerStay(*cc);
  // Switched on again first, so that the layer alone can be what prevents the damage.
  s->activationInput = 1;
  s->gameObject().setLayer(31);
  s->onTriggerStay(*cc);
  EXPECT_FLOAT_EQ(br->health, 700);
}

TEST_F(SawTest, ABloodlessLimbThrowsNoSpray) {
  spawnFloatingHuman();
  settle();
  for (float blood : {50.f, 0.f}) {
    HumanController* arm = limb("LowerArmR");
    arm->blood = blood;
    // A new saw for each round, so that the spray from the bleeding limb cannot be mistaken for
    // one from the bloodless limb.
    CircularSaw* s = saw();
    s->activationInput = 1;
    s->onStep();
    s->onTriggerStay(*arm->gameObject().getComponent<Collider>());
    EXPECT_EQ(s->localJuiceParticles.get() != nullptr, blood > 0) << blood;
    scene.destroy(&s->gameObject());
    settle();
  }
}

TEST_F(SawTest, TheBladeTurnsOnlyWhileRunningAndRunsDown) {
  CircularSaw* s = saw();
  Transform& bt = s->bladeCollider->transform();
  s->activationInput = 1;
  float a0 = bt.localRotation();
  s->onStep();
  // Adding 360 before the remainder handles an angle that wraps: from 350 to 15 the difference is
  // -335, which becomes 25.
  EXPECT_NEAR(std::fmod(bt.localRotation() - a0 + 360, 360.f), 25, 1e-3f);
  s->activationInput = 0;
  s->onStep();
  // One step without input takes 0.1 off the speed of 25, so the blade slows gradually instead of
  // stopping at once.
  EXPECT_NEAR(s->speed, 24.9f, 1e-4f);
  EXPECT_TRUE(s->bladeCollider->isTrigger()) << "once run, it stays a trigger area";
}

// ---- light sword ----

TEST_F(BladeTest, ALightSwordSwitchedOnStaysOn) {
  GameObject* o = Templates::spawn(scene, "LightSword", {0, 3});
  auto* sword = o->getComponent<LightSaber>();
  GameObject* blade = sword->blade.get();
  ASSERT_TRUE(blade);
  frames(2);
  EXPECT_FALSE(blade->activeSelf());
  // Activation arrives as a message by name, and the frame after it lets the sword act before the
  // blade is checked.
  o->sendMessage("Active");
  frames(1);
  EXPECT_TRUE(blade->activeSelf());
  o->sendMessage("Active");
  frames(1);
  // The flag and the blade object are checked separately, since either could be flipped without
  // the other.
  EXPECT_TRUE(sword->isActive);
  EXPECT_TRUE(blade->activeSelf()) << "a second activation does not switch it off";
}

}  // namespace
