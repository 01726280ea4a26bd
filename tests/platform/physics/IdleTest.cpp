// Idle objects: an object whose body stands still and whose components all rest leaves the hook
// lists, and everything that can act on it brings it back before its components would notice.
#include "platform/core/Idle.h"
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace idletest {

/// Counts its hooks; rests unless busy.
class Resting : public Component {
  COMPONENT(Resting, Component)
 public:
  // The tests note these counts, run frames and compare: a count that did not grow means the
  // object was off that hook list.
  int frames = 0, steps = 0;
  // Read only by restingRests. Setting it tells no one, so a parked object stays parked until
  // something else wakes it.
  bool busy = false;
  void onFrame() { ++frames; }
  void onStep() { ++steps; }
  // Gives sendMessage("Ping") a receiver. Ping does nothing itself, so a change seen after the
  // message comes from the waking alone.
  static void describe(TypeInfo& t) { t.message("Ping", &Resting::Ping); }
  void Ping() {}
};
REGISTER_COMPONENT(Resting)

/// Has a frame hook and no rest test: its object never parks.
class Restless : public Component {
  COMPONENT(Restless, Component)
 public:
  int frames = 0;
  void onFrame() { ++frames; }
};
REGISTER_COMPONENT(Restless)

/// Runs first in every frame and does what it is told to (wakes another object by a message).
class Waker : public Component {
  COMPONENT(Waker, Component)
 public:
  Ref<GameObject> target;
  bool fire = false;
  // One shot: the flag is cleared even when the target is gone, so a single order cannot wake the
  // target again in a later frame.
  void onFrame() {
    if (fire && target) target->sendMessage("Ping");
    fire = false;
  }
  // Lower values come earlier in the frame walk, which puts this hook ahead of Resting's.
  static void describe(TypeInfo& t) { t.priority = -50; }
};
REGISTER_COMPONENT(Waker)

float g_watched = 0;

namespace {
bool restingRests(const Component& c) { return !static_cast<const Resting&>(c).busy; }
// The comma expression makes both registrations while this constant is initialised, before a test
// runs. The cast in restingRests holds because the function is registered for Resting's type only.
[[maybe_unused]] const bool registered =
    (Idle::rests(Resting::staticType(), &restingRests), Idle::watch(+[] { return g_watched; }), true);
}  // namespace

}  // namespace idletest

using idletest::Resting;

namespace {

class IdleTest : public PhysicsTest {
 protected:
  // Each frame is given exactly one fixed step of time, so a count of frames can also be read as
  // simulated time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(Time::fixedDeltaTime);
  }
  /// A frozen crate with a Resting component, parked after two frames.
  GameObject* frozen(Vec2 at = {0, 5}) {
    GameObject* g = box("Frozen", at, {1, 1}, BodyType::Static);
    g->addComponent<Resting>();
    return g;
  }
  // This typed lookup leaves a parked object parked; otherwise reading a counter would itself
  // cause the next hook call. The lookup by TypeInfo is different: it is one of the waking cases
  // below.
  static Resting* resting(GameObject* g) { return g->getComponent<Resting>(); }
};

TEST_F(IdleTest, FrozenObjectAtRestLeavesTheHookListsAndOneThatCannotRestStays) {
  GameObject* still = frozen({0, 5});
  GameObject* restless = frozen({3, 5});
  restless->addComponent<idletest::Restless>();
  GameObject* moving = box("Moving", {6, 5});
  moving->addComponent<Resting>();
  frames(2);
  EXPECT_TRUE(Idle::parked(*still));
  EXPECT_FALSE(Idle::parked(*restless)) << "a component with no rest test keeps its object running";
  EXPECT_FALSE(Idle::parked(*moving)) << "a falling body is not idle";
  int f = resting(still)->frames, s = resting(still)->steps;
  int rf = resting(restless)->frames, mf = resting(moving)->frames;
  frames(50);
  EXPECT_EQ(resting(still)->frames, f);
  EXPECT_EQ(resting(still)->steps, s);
  EXPECT_EQ(resting(restless)->frames, rf + 50);
  EXPECT_EQ(resting(moving)->frames, mf + 50) << "the moving one ran every frame";

  // Busy again (a change no report shows) while parked: it stays parked until something acts.
  resting(still)->busy = true;
  // The rest test is not asked again while the object is parked, so the busy flag has no effect in
  // this frame.
  frames(1);
  EXPECT_EQ(resting(still)->frames, f);
  still->sendMessage("Ping");
  frames(3);
  EXPECT_EQ(resting(still)->frames, f + 3) << "woken and busy: it runs";
  EXPECT_FALSE(Idle::parked(*still));
  resting(still)->busy = false;
  // The hook still runs in this frame; the rest test then finds the object at rest and parks it at
  // the end.
  frames(1);
  EXPECT_TRUE(Idle::parked(*still)) << "at rest again: parked at the end of the frame";
}

TEST_F(IdleTest, EverythingThatActsOnAParkedObjectWakesItForItsNextHooks) {
  GameObject* g = frozen({0, 5});
  GameObject* other = frozen({20, 5});
  // Without gravity the unfrozen crate of the last case does not start to fall.
  Physics2D::setGravity({0, 0});
  frames(2);
  const int otherFrames = resting(other)->frames;
  // The query cases come before the move: afterwards the crate spans x from 0 to 1, and the point
  // (0, 5) would lie on its edge. The circle reaches down to y 5.2, below the crate's top at 5.5.
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"a message", [&] { g->sendMessage("Ping"); }},
      {"a point query finds it", [&] { EXPECT_EQ(Physics2D::overlapPoint(scene, {0, 5}), collider(g)); }},
      {"a ray finds it", [&] { EXPECT_EQ(Physics2D::raycast(scene, {-5, 5}, {1, 0}, 10).collider, collider(g)); }},
      {"a circle overlaps it", [&] { EXPECT_EQ(Physics2D::overlapCircleAll(scene, {0, 5.4f}, 0.2f).size(), 1u); }},
      {"moved by game code", [&] { g->transform().setPosition(Vec2{0.5f, 5}); }},
      {"looked up by type", [&] { EXPECT_NE(g->getComponent(Resting::staticType()), nullptr); }},
      {"its body is pushed", [&] { body(g)->addForce({1, 0}); }},
      {"a component joins", [&] { g->addComponent<PhysProbe>(); }},
      {"unfrozen", [&] { body(g)->setBodyType(BodyType::Dynamic); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case may change the body type, so it is set back first; the two frames then let the crate
    // park before the count is taken.
    body(g)->setBodyType(BodyType::Static);
    frames(2);
    ASSERT_TRUE(Idle::parked(*g));
    int before = resting(g)->frames;
    c.act();
    // Checked before another frame runs: the act itself takes the object out of parking, not a
    // later pass.
    EXPECT_FALSE(Idle::parked(*g));
    frames(1);
    EXPECT_EQ(resting(g)->frames, before + 1) << "its frame hook ran again";
  }
  EXPECT_EQ(resting(other)->frames, otherFrames) << "nothing else was woken";
}

TEST_F(IdleTest, ASleepingObjectParksAndWakesWhenSomethingLandsOnIt) {
  floor();
  GameObject* crate = box("Crate", {0, 0.5f});
  crate->addComponent<Resting>();
  frames(120);
  ASSERT_FALSE(body(crate)->isAwake()) << "settled and asleep";
  ASSERT_TRUE(Idle::parked(*crate));
  int before = resting(crate)->frames;
  frames(10);
  EXPECT_EQ(resting(crate)->frames, before);
  GameObject* ball = this->ball("Ball", {0, 3});
  // Stops at the first contact. The ball has less than 2 units to fall, about 0.64 s or 32 frames,
  // so 60 is ample and only bounds a failing run.
  for (int i = 0; i < 60 && probe(ball)->begin == 0; ++i) frames(1);
  ASSERT_EQ(probe(ball)->begin, 1) << "the ball landed on it";
  frames(1);
  EXPECT_TRUE(body(crate)->isAwake());
  EXPECT_FALSE(Idle::parked(*crate));
  EXPECT_GT(resting(crate)->frames, before);
}

TEST_F(IdleTest, ASleepingObjectWakesWhenABodyJoinedToItIsPushed) {
  floor();
  GameObject* a = box("A", {0, 0.5f});
  GameObject* b = box("B", {2, 0.5f});
  a->addComponent<Resting>();
  auto* hinge = b->addComponent<HingeJoint2D>();
  // The anchor lies at (1, 0.5), in the gap between the boxes (A ends at x 0.5, B starts at 1.5).
  // They do not touch, so the joint is the only link between them besides the floor.
  hinge->setAnchor({-1, 0});
  hinge->setConnectedBody(body(a));
  frames(120);
  ASSERT_FALSE(body(a)->isAwake() || body(b)->isAwake()) << "settled and asleep";
  ASSERT_TRUE(Idle::parked(*a));
  int before = resting(a)->frames;
  body(b)->addForce({0, 400}, ForceMode::Impulse);  // nothing acts on a itself
  frames(1);
  EXPECT_TRUE(body(a)->isAwake()) << "the joint woke its body";
  EXPECT_FALSE(Idle::parked(*a));
  EXPECT_GT(resting(a)->frames, before);
  frames(10);
  EXPECT_GT(a->transform().position().y, 0.6f) << "lifted by the joined body";
}

TEST_F(IdleTest, AReportReachingAFrozenObjectWakesIt) {
  GameObject* crate = frozen({0, 0.5f});
  // If the hook were not called, this check would pass unseen; the later assertion that begin is 1
  // rules that out.
  probe(crate)->onBegin = [&](const Collision&) { EXPECT_FALSE(Idle::parked(*crate)) << "woken before its hook"; };
  frames(2);
  ASSERT_TRUE(Idle::parked(*crate));
  int before = resting(crate)->frames;
  ball("Ball", {0, 3});
  for (int i = 0; i < 60 && probe(crate)->begin == 0; ++i) frames(1);
  ASSERT_EQ(probe(crate)->begin, 1) << "the ball landed on it";
  // No extra frame is needed here: the report comes before the frame hooks, so the crate already
  // ran in the frame that brought it.
  EXPECT_GT(resting(crate)->frames, before) << "its frame hook ran again though its body never moved";
}

TEST_F(IdleTest, AChangedWatchedValueWakesEveryParkedObject) {
  GameObject* a = frozen({0, 5});
  GameObject* b = frozen({3, 5});
  frames(2);
  ASSERT_TRUE(Idle::parked(*a) && Idle::parked(*b));
  int fa = resting(a)->frames;
  // Added to rather than set, so the value changes whatever it was before. The next frame only
  // notices the change at its end; the hooks run in the one after, taking the count from fa to fa
  // + 1.
  idletest::g_watched += 1;
  frames(1);
  EXPECT_FALSE(Idle::parked(*a) || Idle::parked(*b)) << "woken at the end of the frame that saw the change";
  frames(1);
  EXPECT_EQ(resting(a)->frames, fa + 1) << "they ran once";
  EXPECT_TRUE(Idle::parked(*a) && Idle::parked(*b)) << "and parked again once a frame saw them rest";
}

TEST_F(IdleTest, AnObjectWokenDuringTheFrameWalkRunsAtItsPlaceInThatWalk) {
  GameObject* target = frozen({0, 5});
  GameObject* w = scene.create("Waker");
  auto* waker = w->addComponent<idletest::Waker>();
  waker->target = target;
  // Made after the waker but on the list after it (higher priority value): woken by it, it runs
  // in the same frame.
  frames(2);
  ASSERT_TRUE(Idle::parked(*target));
  int before = resting(target)->frames;
  // The waker has no rest test, so it is still on the list to see this flag. It sends the message
  // early in the walk, the target's turn comes later in the same walk, and the target parks again
  // at the end.
  waker->fire = true;
  frames(1);
  EXPECT_EQ(resting(target)->frames, before + 1) << "called in the walk that woke it";
  frames(1);
  EXPECT_EQ(resting(target)->frames, before + 1) << "and parked again after it";
}

}  // namespace
