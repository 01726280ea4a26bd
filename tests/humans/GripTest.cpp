// The hand's grip: what a hand takes, where it holds it, dropping with the pass-through, fire, and
// a held gun fired by its activation input.
#include "HumanFixture.h"
#include "weapons/Gun.h"

using namespace eng;

namespace {

class GripTest : public HumanTest {
 protected:
  void SetUp() override {
    HumanTest::SetUp();
    spawnFloatingHuman();
    settle();
  }
  // Looked up on each call, so it stays right after respawnFloating() has replaced the human.
  HumanController* hand() { return limb("LowerArmL"); }
  /// A takeable box of a mass at a world point (floating: no gravity, so it stays put).
  GameObject* item(Vec2 at, float mass, bool takeable = true) {
    GameObject* o = scene.create("Item");
    o->transform().setPosition(at);
    auto* b = o->addComponent<Rigidbody2D>();
    b->setGravityScale(0);
    auto* c = o->addComponent<BoxCollider2D>();
    c->setSize({0.1f, 0.1f});
    auto* p = o->addComponent<Properties>();
    p->canBeTaken = takeable;
    b->setMass(mass);
    settle();
    // Set a second time so that the requested mass holds whatever the components did to it while
    // settling.
    b->setMass(mass);
    return o;
  }
  Vec2 palm() { return hand()->grabTransform->transform().position2(); }
  // The torso's collider stands for the whole human here; the other limbs are not asked.
  bool collides(GameObject& o) {
    auto* c = o.getComponent<Collider>();
    auto* h = limbObject("UpperBody")->getComponent<Collider>();
    return !Physics2D::isIgnoringCollision(*c, *h);
  }
};

}  // namespace

TEST_F(GripTest, AHandTakesTheNearestLightTakeableObjectWithinTwoUnits) {
  // Both limits are exclusive: a mass of exactly 3.5 or a distance of exactly 2 is already
  // refused.
  struct Case {
    const char* what;
    float mass, distance;
    bool takeable, taken;
  } cases[] = {
      {"light and near", 1, 0.5f, true, true},
      {"mass exactly 3.5", 3.5f, 0.5f, true, false},
      {"exactly 2 units away", 1, 2.0f, true, false},
      {"not takeable", 1, 0.5f, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    respawnFloating();
    Vec2 at = hand()->transform().position2() + Vec2{k.distance, 0};
    GameObject* o = item(at, k.mass, k.takeable);
    hand()->Active();
    EXPECT_EQ(hand()->takenObj.get() == o, k.taken);
    if (!k.taken) {
      EXPECT_FALSE(hand()->takenObj) << "the hand stays empty";
      // Compared exactly, because a refused object must not be shifted even slightly towards the
      // palm.
      EXPECT_EQ(o->transform().position2().x, at.x) << "and moves nothing";
    }
    // Respawning replaces only the human, so an item left behind could be taken in the next row.
    scene.destroy(o);
  }
}

TEST_F(GripTest, AHeldObjectsGripPointSitsInThePalmHeldByTwoHinges) {
  GameObject* o = item(hand()->transform().position2() + Vec2{0.6f, 0.2f}, 1);
  // The grip point is a child set off from the item's centre, so the test can tell whether the
  // hand aligns this point or the centre.
  GameObject* grip = scene.create("Grip", o);
  grip->transform().setLocalPosition({-0.03f, -0.02f, 0});
  o->getComponent<Properties>()->grabTransform = grip;
  hand()->Active();
  ASSERT_EQ(hand()->takenObj.get(), o);
  EXPECT_NEAR((grip->transform().position2() - palm()).length(), 0, 1e-3f) << "grip point in the palm";
  // Body and transform must move together when the object is placed, or the next physics step
  // would work from the old position.
  EXPECT_NEAR(o->getComponent<Rigidbody2D>()->position().x, o->transform().position2().x, 1e-4f) << "the body went with it";
  ASSERT_TRUE(hand()->takenHinge1 && hand()->takenHinge2);
  EXPECT_EQ(hand()->takenHinge1->connectedBody(), o->getComponent<Rigidbody2D>());
  EXPECT_EQ(o->getComponent<Properties>()->takenBy.get(), &hand()->gameObject());
  // The small error left after placing is subtracted, so the check after 30 frames (0.6 seconds)
  // measures only drift.
  Vec2 offset = grip->transform().position2() - palm();
  frames(30, 0.02f);
  EXPECT_NEAR((grip->transform().position2() - palm() - offset).length(), 0, 0.02f) << "held where it was placed";
}

TEST_F(GripTest, DroppingLetsTheObjectPassThroughUntilItIsClearThenTheyCollideAgain) {
  GameObject* o = item(hand()->transform().position2() + Vec2{0.3f, 0}, 1);
  hand()->Active();
  ASSERT_EQ(hand()->takenObj.get(), o);
  EXPECT_FALSE(collides(*o)) << "held: no collisions with the human";
  // Dropped right inside the body: it must not burst out of it.
  o->getComponent<Rigidbody2D>()->setPosition(limbObject("UpperBody")->transform().position2());
  // The same call that took the object drops it, since Active() switches on whether the hand is
  // full.
  hand()->Active();
  EXPECT_FALSE(hand()->takenObj);
  EXPECT_FALSE(o->getComponent<Properties>()->takenBy);
  EXPECT_FALSE(hand()->takenHinge1);
  settle();
  EXPECT_FALSE(collides(*o)) << "still inside: still passing through";
  // The hand remembers the dropped object here until it is clear of the body, and only then are
  // collisions restored.
  EXPECT_EQ(hand()->lastTakenObjects.size(), 1u);
  o->getComponent<Rigidbody2D>()->setPosition(limbObject("UpperBody")->transform().position2() + Vec2{3, 0});
  frames(2, 0.02f);
  EXPECT_TRUE(collides(*o)) << "clear of the body: they collide again";
  EXPECT_TRUE(hand()->lastTakenObjects.empty());
  // The hand is empty again, so this call tries to grip instead of dropping.
  hand()->Active();
  EXPECT_FALSE(hand()->takenObj) << "3 units away: out of reach";
}

TEST_F(GripTest, ABurningObjectSetsTheHandOnFireOnlyHandsGrip) {
  GameObject* o = item(hand()->transform().position2() + Vec2{0.3f, 0}, 1);
  auto* fire = Templates::find("Fire");
  ASSERT_NE(fire, nullptr);
  // The effect template must be in place before Ignite() is called.
  GlobalSetting::fireEffect = fire;
  o->getComponent<Properties>()->Ignite();
  ASSERT_TRUE(o->getComponent<Properties>()->isOnFire);
  // Tried first, while the object is still free, so that the refusal is due to the limb and not to
  // the object being held.
  limb("UpperArmL")->Active();
  EXPECT_FALSE(limb("UpperArmL")->takenObj) << "not a hand";
  hand()->Active();
  EXPECT_TRUE(hand()->properties->isOnFire);
}

TEST_F(GripTest, AHeldGunFiresWhenItsActivationInputRises) {
  GameObject* gun = Templates::spawn(scene, "Pistol", hand()->transform().position2() + Vec2{0.4f, 0});
  ASSERT_NE(gun, nullptr);
  settle();
  // Sent as a message by name, which reaches the same Active() that the other tests call directly.
  hand()->gameObject().sendMessage("Active");
  ASSERT_EQ(hand()->takenObj.get(), gun);
  // The shot needs the input to rise, here from its resting value to 1, and the frames after it
  // let the gun notice.
  gun->getComponent<Gun>()->activationInput = 1;  // a wire or the player's trigger
  frames(3, 0.02f);
  int bullets = 0;
  // Bullets are recognised by their tag anywhere in the scene, so it does not matter under which
  // object the gun creates them.
  for (auto& r : scene.roots()) r->walk([&](GameObject& o) { bullets += o.compareTag("Bullet"); }, true);
  EXPECT_GT(bullets, 0) << "the held gun fires";
  EXPECT_EQ(hand()->takenObj.get(), gun) << "and stays in the hand";
}
