// Contacts and triggers: who collides, what is reported, and when.
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
// Adds nothing to PhysicsTest. Gravity stays at the fixture's 9.8 downwards, so bodies fall unless
// a test switches it off, and the floor's top lies at y = 0.
class CollisionTest : public PhysicsTest {};
}  // namespace

TEST_F(CollisionTest, ABoxLandsOnTheFloorAndBothSidesHearTheContact) {
  GameObject* f = floor();
  GameObject* b = box("Crate", {0, 2}, {1, 1}, BodyType::Dynamic, 3);
  auto* pf = probe(f);
  auto* pb = probe(b);
  // Steps last 0.02 s, so this is 1.2 s. The fall of 1.5 takes about 0.55 s, or 28 steps, which
  // leaves just over 30 for the stay count below.
  engine.steps(60);
  EXPECT_EQ(pb->begin, 1);
  EXPECT_EQ(pf->begin, 1);
  EXPECT_GT(pb->stay, 30) << "stay every step while touching";
  EXPECT_EQ(pb->end, 0);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f) << "rests on the top of the floor";
  const Collision& c = pb->lastBegin;
  EXPECT_EQ(c.collider, collider(b));
  EXPECT_EQ(c.otherCollider, collider(f));
  EXPECT_EQ(c.rigidbody, body(b));
  EXPECT_EQ(c.otherRigidbody, nullptr) << "the floor has no Rigidbody2D";
  // Dropped from 1.5 above its rest height: approach speed sqrt(2 g 1.5) = 5.42 (to a step).
  EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.8f * 1.5f), 0.2f) << "other minus ours: the floor comes up";
  // An assert rather than an expect, because contacts are indexed and looped over further down.
  ASSERT_EQ(c.contacts.size(), 2u) << "a box face on a floor touches at two points";
  for (auto& p : c.contacts) {
    EXPECT_NEAR(p.normal.y, 1, 1e-4f) << "normal points from the floor towards the box";
    EXPECT_GT(p.normalImpulse, 0);
    EXPECT_EQ(p.collider, collider(b));
  }
  // Each side gets its own view of one contact: colliders swapped, normal and relative velocity
  // reversed.
  EXPECT_NEAR(pf->lastBegin.contacts[0].normal.y, -1, 1e-4f) << "and the other way for the floor";
  EXPECT_NEAR(pf->lastBegin.relativeVelocity.y, -c.relativeVelocity.y, 1e-5f);
  // Resting: the floor carries the weight, shared over the points.
  float impulse = 0;
  // At rest the contact must cancel one step of gravity: 3 * 9.8 * 0.02 = 0.588. How the two
  // points share it is not fixed, so the sum is checked.
  for (auto& p : pb->lastStay.contacts) impulse += p.normalImpulse;
  EXPECT_NEAR(impulse, 3 * 9.8f * 0.02f, 0.02f);
  EXPECT_TRUE(collider(b)->isTouching(*collider(f)));
}

TEST_F(CollisionTest, SleepingPairsKeepGettingStay) {
  GameObject* f = floor();
  GameObject* b = box("Crate", {0, 0.6f});
  auto* p = probe(b);
  // Three seconds at rest, long enough for the body to fall asleep. The assert guards the premise:
  // with an awake body the stay count would say nothing about sleeping pairs.
  engine.steps(150);
  ASSERT_FALSE(body(b)->isAwake()) << "a resting body falls asleep";
  int before = p->stay;
  engine.steps(10);
  EXPECT_EQ(p->stay, before + 10);
  EXPECT_EQ(p->end, 0);

  // The body is asleep when the mode changes, so the check below needs it to wake up as well as to
  // stay awake for another three seconds.
  body(b)->setSleepMode(SleepMode::NeverSleep);
  engine.steps(150);
  EXPECT_TRUE(body(b)->isAwake()) << "never-sleep keeps it awake";
  (void)f;
}

TEST_F(CollisionTest, Layer31CollidesWithNothingNotEvenItself) {
  floor();
  GameObject* ghost = box("Ghost", {0, 2});
  ghost->setLayer(kNoCollisionLayer);
  // The shelf spans y 0 to 1 right under Ghost2, and both are on layer 31. This covers the layer
  // against itself, while Ghost above the floor covers it against layer 0.
  GameObject* shelf = box("Shelf", {3, 0.5f}, {2, 1}, BodyType::Static);
  shelf->setLayer(kNoCollisionLayer);
  GameObject* ghost2 = box("Ghost2", {3, 2});
  ghost2->setLayer(kNoCollisionLayer);
  GameObject* solid = box("Solid", {6, 2});
  auto* p1 = probe(ghost);
  auto* p2 = probe(ghost2);
  // In 1.2 s of free fall a body drops about 7, so one that starts at 2 and meets nothing ends
  // near -5, well past the -3 checked below.
  engine.steps(60);
  EXPECT_LT(ghost->transform().position().y, -3) << "falls through the floor";
  EXPECT_LT(ghost2->transform().position().y, -3) << "falls through another layer-31 object";
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.02f) << "layer 0 still lands";
  EXPECT_EQ(p1->begin + p2->begin, 0);
  EXPECT_FALSE(Physics2D::layersCollide(31, 31));
  EXPECT_TRUE(Physics2D::layersCollide(0, 5));
  // Passing false asks for the pair to collide again; for layer 31 the request has no effect.
  Physics2D::ignoreLayerCollision(0, 31, false);
  EXPECT_FALSE(Physics2D::layersCollide(0, 31)) << "layer 31 cannot be switched on";
}

TEST_F(CollisionTest, LayerMatrixAndLayerChangesAreFollowed) {
  floor();
  // The floor is on layer 0. The pair has no order: it is set as (0, 3) here and read as (3, 0) at
  // the end.
  Physics2D::ignoreLayerCollision(0, 3);
  GameObject* b = box("Crate", {0, 2});
  b->setLayer(3);
  engine.steps(40);
  EXPECT_LT(b->transform().position().y, 0.6f) << "layer 3 passes the floor";
  GameObject* c = box("Crate2", {4, 2});
  engine.steps(40);
  EXPECT_NEAR(c->transform().position().y, 0.5f, 0.02f);
  c->setLayer(3);  // moved to a layer the floor ignores while resting on it
  // The crate had been resting at 0.5 and now falls for 0.8 s, about 3.2, so it ends well below
  // -1. If it had stayed held by the old contact it would still be at 0.5.
  engine.steps(40);
  EXPECT_LT(c->transform().position().y, -1) << "a layer change takes effect at the next step";
  Physics2D::ignoreLayerCollision(0, 3, false);
  EXPECT_TRUE(Physics2D::layersCollide(3, 0));
}

TEST_F(CollisionTest, IgnoredPairPassesThroughAndCollidesAgainOnceAllowed) {
  GameObject* f = floor();
  GameObject* b = box("Crate", {0, 2});
  auto* p = probe(b);
  // Given as (crate, floor) and asked as (floor, crate) on the next line: the order of the two
  // does not matter.
  Physics2D::ignoreCollision(*collider(b), *collider(f));
  EXPECT_TRUE(Physics2D::isIgnoringCollision(*collider(f), *collider(b)));
  engine.steps(60);
  EXPECT_LT(b->transform().position().y, -2) << "passed through";
  EXPECT_EQ(p->begin, 0) << "an ignored pair is not a contact";
  Physics2D::ignoreCollision(*collider(b), *collider(f), false);
  // By now the crate is below the floor and falling at over 11 per second, so both its position
  // and its speed are reset to repeat the same drop.
  body(b)->setPosition({0, 2});
  body(b)->setVelocity({0, 0});
  engine.steps(60);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f) << "lands once the ignore is lifted";
  // The count covers both drops, so 1 means that the first, ignored one added nothing.
  EXPECT_EQ(p->begin, 1);
}

TEST_F(CollisionTest, PairSwitchedOffWhileTouchingEndsWhenTheShapesPart) {
  GameObject* f = floor();
  GameObject* b = box("Crate", {0, 0.55f});
  auto* p = probe(b);
  engine.steps(20);
  ASSERT_EQ(p->begin, 1);
  // When the end comes, the crate must already be clear of the floor (top 0, bottom -1).
  float topAtEnd = 99;
  // Records the top face, which is the centre plus half the box's height, at the moment the end
  // arrives. The starting 99 would fail the check below if no end came.
  p->onEnd = [&](const Collision&) { topAtEnd = b->transform().position().y + 0.5f; };
  float restY = b->transform().position().y;
  // Switching the pair off stops the push at once but not the report: the pair stays in contact
  // until the shapes have separated.
  Physics2D::ignoreCollision(*collider(b), *collider(f));
  engine.steps(1);
  EXPECT_EQ(p->end, 0) << "still overlapping: no end yet";
  EXPECT_LT(b->transform().position().y, restY) << "but it is already sinking through";
  // To clear the floor the crate's centre must sink from 0.5 to -1.5. Falling those 2 units takes
  // about 0.64 s, or 32 steps, so 60 leave room.
  engine.steps(60);
  EXPECT_EQ(p->end, 1);
  EXPECT_EQ(p->begin, 1) << "no new begin while passing through";
  EXPECT_LT(topAtEnd, -1 + 0.03f) << "end arrives when the shapes stop overlapping (skins included)";
  // By then the crate falls at about 6 per second, some 0.13 in a step, so an end that arrives a
  // step late still fits within 0.5.
  EXPECT_GT(topAtEnd, -1 - 0.5f) << "and not long after";
}

TEST_F(CollisionTest, TriggerEnterAndExitArriveOnceOnBothSides) {
  for (bool ballIsTrigger : {false, true}) {
    SCOPED_TRACE(ballIsTrigger ? "trigger meets trigger" : "body through a trigger");
    // Empties the scene between the two rounds, so that counts and overlaps of the first cannot
    // reach the second.
    scene.clear();
    GameObject* zone = scene.create("Water");
    auto* zc = zone->addComponent<BoxCollider2D>();
    // The zone sits at the origin, so it spans y -1 to 1. It has no Rigidbody2D; the moving ball
    // alone is enough for the pair to be reported.
    zc->setSize({4, 2});
    zc->setTrigger(true);
    GameObject* b = ball("Ball", {0, 3});
    collider(b)->setTrigger(ballIsTrigger);
    auto* pz = probe(zone);
    auto* pb = probe(b);
    engine.steps(80);
    EXPECT_LT(b->transform().position().y, -3) << "a trigger does not hold anything up";
    EXPECT_EQ(pz->enter, 1);
    EXPECT_EQ(pz->exit, 1);
    EXPECT_EQ(pb->enter, 1);
    EXPECT_EQ(pb->exit, 1);
    EXPECT_GT(pz->triggerStay, 3);
    // Both sides hear the same pair in the same steps, so their stay counts must agree whatever
    // the number is.
    EXPECT_EQ(pz->triggerStay, pb->triggerStay);
    EXPECT_EQ(pz->lastTriggerOther, collider(b));
    EXPECT_EQ(pb->lastTriggerOther, zc);
    EXPECT_EQ(pz->begin + pb->begin, 0) << "no contact hooks for triggers";
  }
}

TEST_F(CollisionTest, TriggerSwitchedAtRunTime) {
  GameObject* f = floor();
  GameObject* b = box("Crate", {0, 0.55f});
  auto* p = probe(b);
  engine.steps(10);
  ASSERT_EQ(p->begin, 1);
  collider(f)->setTrigger(true);
  // A single step has to deliver both reports: the end of the solid pair and the enter of the
  // trigger pair, though the shapes have not parted.
  engine.steps(1);
  EXPECT_EQ(p->end, 1) << "the solid pair ends";
  EXPECT_EQ(p->enter, 1) << "and begins again as a trigger";
  engine.steps(60);
  EXPECT_LT(b->transform().position().y, -2) << "a trigger holds nothing up";
  EXPECT_EQ(p->exit, 1);
}

TEST_F(CollisionTest, ConcaveLAndCapsuleCollideOnTheirOutlines) {
  // An L whose notch (x 1..3, y 1..3) would be filled by its convex hull.
  GameObject* l = scene.create("L");
  auto* poly = l->addComponent<PolygonCollider2D>();
  poly->setPoints({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  EXPECT_EQ(poly->shapeCount(), 2) << "split into two convex pieces";
  EXPECT_EQ(Physics2D::overlapPoint({2, 2}), nullptr) << "the notch is empty";
  EXPECT_EQ(Physics2D::overlapPoint({0.5f, 2.5f}), poly);
  EXPECT_EQ(Physics2D::overlapPoint({2.5f, 0.5f}), poly);

  GameObject* cap = scene.create("Capsule");
  // The capsule is 0.5 wide, so at x = 2 it spans 1.75 to 2.25 and falls into the notch without
  // touching the upright of the L.
  cap->transform().setPosition(Vec2{2, 4});
  cap->addComponent<Rigidbody2D>();
  auto* cc = cap->addComponent<CapsuleCollider2D>();
  cc->setSize({0.5f, 1});
  EXPECT_TRUE(cc->isVertical());
  EXPECT_EQ(cc->shapeCount(), 3) << "a box and two round ends";
  // The upper round end has its centre at (2, 4.25) and a radius of 0.25. This point is 0.24 off
  // in both x and y, a distance of 0.34, so it is outside. The next point is off in y alone and is
  // inside.
  EXPECT_EQ(Physics2D::overlapPoint({2.24f, 4.49f}), nullptr) << "outside the round end, inside its box";
  EXPECT_EQ(Physics2D::overlapPoint({2, 4.49f}), cc);
  EXPECT_EQ(Physics2D::overlapPoint({2.24f, 4}), cc);

  // Two seconds for a fall of 2.5. A hull would have closed the notch with an edge from (3, 1) to
  // (1, 3) and caught the capsule near y = 2.
  engine.steps(100);
  // Resting on the floor of the notch (y = 1): centre at 1 + 0.5 (+ the polygon's 0.01 skin).
  EXPECT_NEAR(cap->transform().position().y, 1.51f, 0.02f) << "it fell into the notch, past the hull";
  EXPECT_NEAR(cap->transform().position().x, 2, 0.05f);
}

TEST_F(CollisionTest, HorizontalCapsuleLiesOnItsSide) {
  floor();
  GameObject* cap = scene.create("Log");
  cap->transform().setPosition(Vec2{0, 2});
  cap->addComponent<Rigidbody2D>();
  auto* cc = cap->addComponent<CapsuleCollider2D>();
  // Wider than tall, so the round ends sit left and right, and it rests at half its height, 0.25,
  // plus the skin.
  cc->setSize({2, 0.5f});
  EXPECT_FALSE(cc->isVertical());
  engine.steps(80);
  EXPECT_NEAR(cap->transform().position().y, 0.25f + 0.01f, 0.02f);
  Rect r = cc->bounds();
  EXPECT_NEAR(r.w, 2, 0.03f);
  EXPECT_NEAR(r.h, 0.5f, 0.03f);
}

TEST_F(CollisionTest, ScaleChangesKeepTheContact) {
  GameObject* f = floor();
  GameObject* b = box("Crate", {0, 0.55f});
  auto* p = probe(b);
  auto* pf = probe(f);
  engine.steps(10);
  ASSERT_EQ(p->begin, 1);
  // Grows the box in steps of 0.025 up to 1.5 times its size while it stands on the floor. The
  // shape changes with each scale, and the running contact must carry over without an end or a new
  // begin.
  for (int i = 1; i <= 20; ++i) {
    b->transform().setLocalScale({1 + 0.025f * i, 1 + 0.025f * i, 1});
    engine.steps(1);
  }
  // The same size as the last round of the loop, but with x flipped, so the sign alone is new.
  b->transform().setLocalScale({-1.5f, 1.5f, 1});  // mirrored
  engine.steps(20);
  EXPECT_EQ(p->begin, 1) << "no extra begin";
  EXPECT_EQ(p->end, 0);
  EXPECT_EQ(pf->begin, 1);
  EXPECT_NEAR(b->transform().position().y, 0.75f, 0.03f) << "the bigger box stands taller";
  Rect r = collider(b)->bounds();
  // The skin is 0.01 on each side, hence 0.02 on the full width.
  EXPECT_NEAR(r.w, 1.5f + 0.02f, 0.01f) << "the shape took the scale (plus the skin)";
}

TEST_F(CollisionTest, DestroyingAnObjectInContactEndsItForTheSurvivor) {
  // Four ways for the crate to leave a contact: destroyed or deactivated between steps, or
  // destroyed or its collider disabled from inside the begin hook, while the report is still being
  // delivered.
  enum class How { Destroy, DestroyInHook, DisableInHook, Deactivate };
  for (How how : {How::Destroy, How::DestroyInHook, How::DisableInHook, How::Deactivate}) {
    SCOPED_TRACE(int(how));
    scene.clear();
    GameObject* f = floor();
    GameObject* b = box("Crate", {0, 1});
    auto* pf = probe(f);
    // Turns false once the crate is destroyed, so the test can check that without touching the raw
    // pointer b, which would be dangling by then.
    Ref<GameObject> bref(b);
    if (how == How::DestroyInHook) pf->onBegin = [&](const Collision& c) { scene.destroy(&c.otherCollider->gameObject()); };
    if (how == How::DisableInHook) pf->onBegin = [&](const Collision& c) { c.otherCollider->setEnabled(false); };
    // The crate falls 0.5 in about 0.32 s, or 16 steps, so the contact and any action in the hook
    // happen within these 20.
    engine.steps(20);
    ASSERT_EQ(pf->begin, 1);
    if (how == How::Destroy) scene.destroy(b);
    if (how == How::Deactivate) b->setActive(false);
    engine.steps(3);
    EXPECT_EQ(pf->end, 1) << "the floor hears the end once";
    if (how == How::Destroy || how == How::DestroyInHook) {
      EXPECT_FALSE(bref);
      EXPECT_EQ(pf->lastEnd.otherCollider, nullptr) << "the gone side is null";
    } else {
      // Disabled or deactivated, the collider still exists, so the end report can name it.
      EXPECT_EQ(pf->lastEnd.otherCollider, collider(b));
    }
    EXPECT_TRUE(pf->lastEnd.contacts.empty());
    EXPECT_EQ(Physics2D::overlapPoint({0, 0.5f}), nullptr) << "nothing is left where the crate was";
  }
}

TEST_F(CollisionTest, ChildCollidersReportToTheirObjectAndTheBodysObject) {
  floor();
  GameObject* cart = scene.create("Cart");
  cart->transform().setPosition(Vec2{0, 2});
  cart->addComponent<Rigidbody2D>();
  GameObject* wheel = scene.create("Wheel", cart);
  // The wheel's centre is 0.3 below the cart's and its radius is 0.3, so at rest they stand at 0.3
  // and 0.6.
  wheel->transform().setLocalPosition({0, -0.3f, 0});
  auto* wc = wheel->addComponent<CircleCollider2D>();
  wc->setRadius(0.3f);
  EXPECT_EQ(wc->attachedRigidbody(), body(cart)) << "a child without a body shapes its parent's";
  auto* pc = probe(cart);
  auto* pw = probe(wheel);
  engine.steps(60);
  EXPECT_EQ(pc->begin, 1);
  EXPECT_EQ(pw->begin, 1);
  // The probe on the cart gets the wheel's collider as its own side, so a hook on the body's
  // object can tell which child was hit.
  EXPECT_EQ(pc->lastBegin.collider, wc) << "the body's object hears about its child collider";
  EXPECT_NEAR(cart->transform().position().y, 0.6f, 0.02f);
  EXPECT_NEAR(wheel->transform().position().y, 0.3f, 0.02f) << "children follow through the hierarchy";
}

TEST_F(CollisionTest, ContinuousCollisionStopsFastBodiesOnlyWhereAsked) {
  for (auto mode : {CollisionDetectionMode::Discrete, CollisionDetectionMode::Continuous}) {
    SCOPED_TRACE(int(mode));
    scene.clear();
    Physics2D::setGravity({0, 0});
    GameObject* wall = box("Wall", {5, 0}, {0.05f, 4}, BodyType::Dynamic, 1000);
    GameObject* shot = ball("Shot", {0, 0}, 0.05f, 0.01f);
    body(shot)->setCollisionDetection(mode);
    // At 90 per second the shot moves 1.8 a step: 0, 1.8, 3.6, 5.4. No stop overlaps the thin wall
    // at 5, so checking the stops alone misses it, and the path between them has to be swept.
    body(shot)->setVelocity({90, 0});
    engine.steps(10);
    bool tunnelled = shot->transform().position().x > 5.5f;
    EXPECT_EQ(tunnelled, mode == CollisionDetectionMode::Discrete);
    (void)wall;
  }
}

// The points of a report are worked out when a hook first reads them, as they were when the report
// was made: an earlier hook moving the body or ending the pair changes nothing a later one reads.
TEST_F(CollisionTest, ContactPointsAreThoseOfTheReportWhateverEarlierHooksDid) {
  // Move and SwitchOtherOff disturb the pair before the second probe reads its report. CopyFirst
  // checks that a copied Collision keeps its points after the hook has returned.
  enum class Act { Move, SwitchOtherOff, CopyFirst };
  for (Act act : {Act::Move, Act::SwitchOtherOff, Act::CopyFirst}) {
    SCOPED_TRACE(int(act));
    GameObject* f = floor();
    GameObject* b = box("Crate", {0, 0.6f});
    body(b)->setSleepMode(SleepMode::NeverSleep);
    engine.steps(30);
    // Added once the crate has settled, so their counts start at 0 and the single step below gives
    // one stay. The order matters too: first acts before second hears.
    auto* first = b->addComponent<PhysProbe>();
    auto* second = b->addComponent<PhysProbe>();
    bool done = false;
    Collision copied;
    first->onStay = [&](const Collision& c) {
      if (done) return;
      done = true;
      if (act == Act::CopyFirst) copied = c;  // a copy holds the points
      // Far from the floor, so points worked out from the new pose would miss the bounds checked
      // below.
      if (act == Act::Move) body(b)->setPosition({50, 50});
      if (act == Act::SwitchOtherOff) collider(f)->setEnabled(false);
    };
    engine.steps(1);
    const Collision& c = act == Act::CopyFirst ? copied : second->lastStay;
    ASSERT_EQ(second->stay, 1);
    ASSERT_EQ(c.contacts.size(), 2u);
    for (const ContactPoint2D& p : c.contacts) {
      EXPECT_NEAR(p.point.y, 0, 0.02f) << "on the floor's top";
      EXPECT_LE(std::fabs(p.point.x), 0.53f) << "under the box (its corners, or the floor clipped to its sides)";
      EXPECT_NEAR(p.normal.y, 1, 1e-4f);
      EXPECT_EQ(p.collider, collider(b));
      EXPECT_EQ(p.otherCollider, collider(f));
    }
    // The hook on the crate holds references to this round's local variables, so the crate has to
    // be gone, step included, before they leave scope.
    scene.destroy(f);
    scene.destroy(b);
    engine.steps(1);
  }
}

TEST_F(CollisionTest, StayListenersComingAndGoingDuringStaysAreFollowed) {
  // A body whose collider is on a child: the child's object hears first, then the body's.
  floor();
  GameObject* cart = scene.create("Cart");
  cart->transform().setPosition(Vec2{0, 0.35f});
  cart->addComponent<Rigidbody2D>()->setSleepMode(SleepMode::NeverSleep);
  GameObject* wheel = scene.create("Wheel", cart);
  wheel->addComponent<CircleCollider2D>()->setRadius(0.3f);
  engine.steps(30);
  auto* first = wheel->addComponent<PhysProbe>();
  auto* doomed = wheel->addComponent<PhysProbe>();
  PhysProbe *lateHere = nullptr, *lateOnBody = nullptr;
  first->onStay = [&](const Collision&) {
    // Without this guard the hook would add two more probes with each stay.
    if (lateHere) return;
    lateHere = wheel->addComponent<PhysProbe>();
    lateOnBody = cart->addComponent<PhysProbe>();
  };
  engine.steps(1);
  ASSERT_NE(lateHere, nullptr);
  // Still present during that step, so it hears the stay; it is destroyed afterwards to show that
  // a listener which leaves does not disturb the others.
  EXPECT_EQ(doomed->stay, 1);
  EXPECT_EQ(lateHere->stay, 0) << "the wheel's listeners were gathered before its hooks ran";
  EXPECT_EQ(lateOnBody->stay, 1) << "the cart's are gathered after the wheel's hooks: the newcomer hears";
  scene.destroy(doomed);
  // Three more stays for each probe left: 1 + 3 = 4 for first, 0 + 3 = 3 for lateHere and 1 + 3 =
  // 4 for lateOnBody.
  engine.steps(3);
  EXPECT_EQ(first->stay, 4);
  EXPECT_EQ(lateHere->stay, 3);
  EXPECT_EQ(lateOnBody->stay, 4);
}
