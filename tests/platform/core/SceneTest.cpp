/*
 * Drives a Scene and its Engine through the life of objects: creation, hooks, messages, cloning,
 * transforms, stepping and deferred destruction. Recorder components append a line to a shared
 * journal for their hooks, and tests compare that journal with the expected order, clearing it
 * between phases. Other tests make objects copy themselves during creation, to check that depth
 * and count stay bounded, or add services while the services are running.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TestComponents.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;
using coretest::journal;
using coretest::Recorder;

namespace {
class SceneTest : public ::testing::Test {
 protected:
  // The journal, the clock and the scheduler outlive a single test, so whatever an earlier one
  // left there is dropped before the engine runs.
  void SetUp() override {
    journal().clear();
    Time::reset();
    Scheduler::instance().clear();
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
  }
  Scene scene;
  // Built from scene, so it must be declared after it: members are constructed in order and
  // destroyed in reverse.
  Engine engine{scene};
};
}  // namespace

TEST_F(SceneTest, HooksRunInDocumentedOrder) {
  GameObject* a = scene.create("A");
  auto* r = a->addComponent<Recorder>();
  r->label = "a";  // set after creation, before start: start must see it
  r->value = 7;
  // Both lines carry the default label "r" because addComponent runs create and enable before it
  // returns, ahead of the assignment of "a".
  EXPECT_EQ(journal(), (std::vector<std::string>{"r.create", "r.enable"}));
  journal().clear();
  engine.frame(0.02f);  // exactly one physics step, then the frame
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.start(value=7)", "a.step", "a.frame", "a.late"}));
  journal().clear();
  a->setActive(false);
  a->setActive(true);
  scene.destroy(a);
  // Switching off and on repeats neither create nor start, and destroy by itself adds no line: the
  // final disable and destroy hooks wait for flushDestroy.
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.disable", "a.enable"}));
  scene.flushDestroy();
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.disable", "a.enable", "a.disable", "a.destroy"}));
}

TEST_F(SceneTest, PriorityTypesRunFirstAndTreesCreateBeforeEnable) {
  GameObject* root = scene.create("Root");
  // Switched off before anything is added, so that creation is held back for the whole tree and
  // happens in one go on activation.
  root->setActive(false);
  root->addComponent<Recorder>()->label = "root";
  GameObject* child = scene.create("Child", root);
  child->addComponent<Recorder>()->label = "child";
  child->addComponent<coretest::Early>();
  EXPECT_TRUE(journal().empty()) << "nothing runs under an inactive parent";
  root->setActive(true);
  // Early was added last, and on the child, yet is created first because its priority is -100.
  // Each create in the tree comes before the first enable, so an enable hook can count on its
  // neighbours being created.
  EXPECT_EQ(journal(), (std::vector<std::string>{"early.create", "root.create", "child.create", "root.enable",
                                                  "child.enable"}));
  journal().clear();
  engine.steps(1);
  // Starts run ahead of steps: entries 0 and 1 are the starts of root and child, and Early has no
  // start hook, which puts its step at index 2.
  EXPECT_EQ(journal()[0], "root.start(value=0)");
  EXPECT_EQ(journal()[2], "early.step") << "the priority type steps before the others";
}

TEST_F(SceneTest, DestructionIsDeferredAndRefsNoticeIt) {
  GameObject* parent = scene.create("Parent");
  GameObject* child = scene.create("Child", parent);
  auto* comp = child->addComponent<Recorder>();
  // The handles are taken while everything is alive, to watch them go from valid to dead. Only the
  // parent is destroyed below.
  Ref<GameObject> pref(parent), cref(child);
  Ref<Recorder> rref(comp);
  scene.destroy(parent);
  EXPECT_TRUE(pref) << "still there until the end of the phase";
  EXPECT_TRUE(parent->isDestroying());
  scene.flushDestroy();
  EXPECT_FALSE(pref);
  EXPECT_FALSE(cref) << "children go with their parent";
  EXPECT_FALSE(rref);
  EXPECT_FALSE(rref.isUnset()) << "a dead handle is not an unset one";
  EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(SceneTest, DestroyDuringStepHappensAfterTheStep) {
  struct Killer : Recorder {};
  GameObject* a = scene.create("A");
  a->addComponent<Recorder>()->label = "a";
  GameObject* b = scene.create("B");
  b->addComponent<Recorder>()->label = "b";
  Ref<GameObject> bref(b);
  // Gets the start hooks out of the way, so that the journal cleared next holds just the step in
  // which b dies.
  engine.steps(1);
  journal().clear();
  // Only marks b. The following steps call still steps it once and has removed it by the time it
  // returns, without a flushDestroy here.
  scene.destroy(b);
  engine.steps(1);
  EXPECT_FALSE(bref);
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "b.step"), 1) << "b still steps in the phase it dies in";
}

TEST_F(SceneTest, MessagesReachComponentsByName) {
  GameObject* o = scene.create("O");
  auto* r = o->addComponent<Recorder>();
  auto* d = o->addComponent<coretest::Derived>();
  d->label = "d";
  o->addComponent<coretest::Idle>();
  // Recorder and Derived answer, one each, while Idle registers no operations and is not counted.
  // Derived's entry for Ping replaces the inherited one, so it is not called twice.
  EXPECT_EQ(o->sendMessage("Ping"), 2);
  EXPECT_EQ(journal().back(), "d.DerivedPing") << "the derived type overrides the inherited operation";
  EXPECT_EQ(o->sendMessage("NoSuchOperation"), 0);
  o->sendMessage("Add", 2.5f);
  o->sendMessage("Add", 1);  // an int converts to the float parameter
  // Both components took both messages: 2.5 + 1 = 3.5. Derived registers no Add and uses the one
  // described by Recorder.
  EXPECT_FLOAT_EQ(r->value, 3.5f);
  EXPECT_FLOAT_EQ(d->value, 3.5f) << "inherited operation with an argument";
  o->sendMessage("Add", std::string("x"));  // wrong type: skipped, not a crash
  EXPECT_FLOAT_EQ(r->value, 3.5f);
  o->setActive(false);
  EXPECT_EQ(o->sendMessage("Ping"), 0) << "an inactive object hears nothing";
}

TEST_F(SceneTest, CloningRemapsInternalReferencesAndKeepsExternalOnes) {
  GameObject* outside = scene.create("Outside");
  GameObject* tpl = scene.create("Tpl");
  GameObject* arm = scene.create("Arm", tpl);
  GameObject* hand = scene.create("Hand", arm);
  auto* r1 = arm->addComponent<Recorder>();
  // This target lies inside the tree to be cloned and must move to the new hand, while r2's target
  // lies outside and must stay.
  r1->target = Ref<GameObject>(hand);
  auto* r2 = hand->addComponent<Recorder>();
  r2->target = Ref<GameObject>(outside);
  r2->value = 42;
  tpl->transform().setLocalPosition({1, 2, 3});
  GameObject* copy = scene.instantiate(*tpl);
  EXPECT_EQ(copy->name, "Tpl(Clone)");
  EXPECT_EQ(copy->transform().position(), Vec3(1, 2, 3));
  GameObject* carm = copy->children()[0].get();
  GameObject* chand = carm->children()[0].get();
  EXPECT_EQ(carm->name, "Arm") << "only the root gets the suffix";
  EXPECT_EQ(carm->getComponent<Recorder>()->target.get(), chand);
  EXPECT_EQ(chand->getComponent<Recorder>()->target.get(), outside);
  EXPECT_FLOAT_EQ(chand->getComponent<Recorder>()->value, 42);
  EXPECT_NE(chand->getComponent<Recorder>(), r2);
}

namespace {
/// An inactive object whose SelfCopier copies the object itself when it becomes active.
coretest::SelfCopier* selfCopier(Scene& scene, int copies, bool atRoot) {
  GameObject* a = scene.create("Copier");
  // Switched off before the component is added: onCreate then waits for the activation, by which
  // time preset, copies and atRoot are set.
  a->setActive(false);
  auto* c = a->addComponent<coretest::SelfCopier>();
  c->preset = Ref<GameObject>(a);
  c->copies = copies;
  c->atRoot = atRoot;
  return c;
}
}  // namespace

TEST_F(SceneTest, AnObjectThatCopiesItselfWhenCreatedStopsAtABoundedDepth) {
  // Each copy is made at the top of the scene by the creation of the one before.
  GameObject* a = &selfCopier(scene, 1, true)->gameObject();
  // Must exist before the activation, since all the copying, and the warning about it, happens
  // inside setActive.
  LogCapture log;
  a->setActive(true);
  int made = 0, inactive = 0;
  for (auto& r : scene.roots())
    if (r.get() != a) {
      ++made;
      if (!r->activeInHierarchy()) ++inactive;
    }
  // The range leaves slack around the limit of 64 levels. With one copy per level, the number of
  // copies equals the depth reached.
  EXPECT_GT(made, 10) << "copies are made while the nesting is shallow";
  EXPECT_LE(made, 70) << "and stop instead of running until the stack is gone";
  EXPECT_EQ(inactive, 1) << "only the deepest copy is left inactive";
  EXPECT_EQ(log.count("nest deeper than 64 levels"), 1);
  // A second activation does not run onCreate again, so no further chain of copies starts here.
  a->setActive(false);
  a->setActive(true);
  EXPECT_TRUE(a->activeInHierarchy()) << "the scene goes on working afterwards";
}

TEST_F(SceneTest, AnObjectThatCopiesItselfSeveralTimesStopsAtABoundedCount) {
  // Three copies a level within 64 levels would be 3^64 objects: one creation makes at most the
  // budget, and the rest of the scene goes on.
  GameObject* a = &selfCopier(scene, 3, true)->gameObject();
  LogCapture log;
  a->setActive(true);
  size_t all = 0, active = 0;
  for (auto& r : scene.roots()) {
    ++all;
    if (r->activeInHierarchy()) ++active;
  }
  EXPECT_GE(all, 20000u) << "copies are made until the budget";
  // The 20000 copies of the budget plus the original object.
  EXPECT_LE(active, 20001u);
  EXPECT_LT(all, 20000u + 64 * 3) << "those asked for after it are bare stand-ins, one per open request";
  EXPECT_EQ(log.count("objects made while creating one"), 1);
  EXPECT_EQ(log.count("nest deeper than 64 levels"), 1) << "one line, not one per copy";
  GameObject* plain = scene.create("Plain");
  GameObject* later = scene.create("Later");
  later->setActive(false);
  // Left with atRoot false, so its two copies of Plain go under Later and can be counted as its
  // children.
  auto* two = later->addComponent<coretest::SelfCopier>();
  two->preset = Ref<GameObject>(plain);
  two->copies = 2;
  later->setActive(true);
  ASSERT_EQ(later->children().size(), 2u);
  for (auto& ch : later->children())
    EXPECT_TRUE(ch->activeInHierarchy()) << "the next creation has a budget of its own";
}

TEST_F(SceneTest, AnObjectCopiedIntoItselfWhileCreatedGetsEmptyCopies) {
  // A preset naming its own object, the copies going under it: each copy would copy the grown
  // object again. The copies asked for are there (the code asking holds them) but empty.
  coretest::SelfCopier* c = selfCopier(scene, 3, false);
  GameObject* a = &c->gameObject();
  GameObject* child = scene.create("Child", a);
  child->addComponent<Recorder>();
  LogCapture log;
  a->setActive(true);
  // The Child made above plus the three empty copies. Child holds index 0, so the loop below
  // starts at 1.
  ASSERT_EQ(a->children().size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    GameObject* copy = a->children()[i].get();
    EXPECT_EQ(copy->name, "Copier(Clone)");
    EXPECT_TRUE(copy->children().empty());
    EXPECT_EQ(copy->getComponent<coretest::SelfCopier>(), nullptr);
  }
  EXPECT_EQ(log.count("Copier is copied into itself while being created"), 1);
  GameObject* copy = scene.instantiate(*a);
  // The four children of a are copied, and since preset is remapped to the new root, its own
  // onCreate adds three more: 4 + 3 = 7.
  EXPECT_EQ(copy->children().size(), 7u) << "copied from outside a creation, the whole tree comes (and its own "
                                             "creation adds three empty copies)";
  EXPECT_NE(copy->getComponent<coretest::SelfCopier>(), nullptr);
}

TEST_F(SceneTest, TransformsComposeAndMirror) {
  GameObject* p = scene.create("P");
  GameObject* c = scene.create("C", p);
  p->transform().setLocalPosition({10, 0, 0});
  p->transform().setLocalRotation(90);
  c->transform().setLocalPosition({1, 0, -2});
  // The parent's quarter turn takes the child's (1, 0) to (0, 1), and adding the parent's (10, 0)
  // gives (10, 1). Depth is not turned and stays -2.
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 1, 1e-5);
  EXPECT_FLOAT_EQ(w.z, -2);
  EXPECT_NEAR(c->transform().rotation(), 90, 1e-4);
  // Mirroring the parent mirrors the child's place and turn.
  p->transform().setLocalRotation(0);
  p->transform().setLocalScale({-1, 1, 1});
  c->transform().setLocalRotation(30);
  // With x mirrored, the child's offset of 1 counts as -1, so 10 - 1 = 9. Its turn of 30 becomes
  // -30, which reads back as 330.
  EXPECT_NEAR(c->transform().position().x, 9, 1e-5);
  EXPECT_NEAR(c->transform().rotation(), 330, 1e-3);
  EXPECT_TRUE(c->transform().isMirrored());
  EXPECT_FLOAT_EQ(c->transform().lossyScale().x, -1);
  // Setting the world angle under a mirrored parent reads back the same.
  c->transform().setRotation(45);
  EXPECT_NEAR(c->transform().rotation(), 45, 1e-3);
  // Re-parenting keeps the world pose.
  GameObject* q = scene.create("Q");
  q->transform().setLocalPosition({-5, 3, 0});
  q->transform().setLocalScale({2, 2, 1});
  Vec3 before = c->transform().position();
  // The true asks for the world pose to be kept. Under a parent scaled by 2, the local x scale has
  // to become -0.5 for the world scale to remain -1.
  c->transform().setParent(&q->transform(), true);
  EXPECT_NEAR(c->transform().position().x, before.x, 1e-4);
  EXPECT_NEAR(c->transform().position().y, before.y, 1e-4);
  EXPECT_NEAR(c->transform().rotation(), 45, 1e-3);
  EXPECT_NEAR(c->transform().lossyScale().x, -1, 1e-5);
}

TEST_F(SceneTest, SiblingOrderAndFind) {
  GameObject* root = scene.create("Root");
  GameObject* a = scene.create("A", root);
  GameObject* b = scene.create("B", root);
  scene.create("Deep", b);
  // Puts B in front of A, and setting A's index to 0 below moves B back again. Both calls reorder
  // the same child list.
  b->transform().setAsFirstSibling();
  EXPECT_EQ(root->children()[0].get(), b);
  a->transform().setSiblingIndex(0);
  EXPECT_EQ(a->transform().siblingIndex(), 0);
  // A bare name finds an object at any depth, and a path with slashes leads down from the root to
  // the same one.
  EXPECT_EQ(scene.find("Deep")->parent(), b);
  EXPECT_EQ(scene.find("Root/B/Deep"), scene.find("Deep"));
  b->setActive(false);
  // Deep itself was not switched off. Its inactive parent B is enough to hide it from a plain
  // find.
  EXPECT_EQ(scene.find("Deep"), nullptr) << "inactive objects are not found";
  EXPECT_NE(scene.find("Deep", true), nullptr);
}

TEST_F(SceneTest, PhysicsStepCountFollowsTheTimeScale) {
  struct Case {
    float scale;
    long steps;
  };
  // Sixty frames of 1/60 s make one second of real time. At 0.02 s a step that is 50 steps at
  // scale 1, 25 at 0.5 and 100 at 2.
  for (Case c : {Case{1.f, 50}, Case{0.5f, 25}, Case{0.f, 0}, Case{2.f, 100}}) {
    Time::reset();
    // A fresh engine and a reset clock for each case keep time left over from the previous scale
    // out of the count.
    Engine e(scene);
    Time::setTimeScale(c.scale);
    for (int i = 0; i < 60; ++i) e.frame(1.f / 60.f);
    // The tolerance of one step absorbs rounding, as sums of 1/60 need not land exactly on a
    // multiple of 0.02.
    EXPECT_NEAR(Time::stepCount(), c.steps, 1) << "time scale " << c.scale;
  }
}

namespace {
// Services that make more services while the engine runs them, as a component switched on by a
// contact report does when it asks for a service the scene does not have yet.
template <int N>
struct MadeLater : SceneService {
  explicit MadeLater(Scene&) {}
  int order() const override { return -N; }  // each new one sorts in front of the others
  void physicsStep(float) override { ++steps; }
  int steps = 0;
};
// The services it makes sort in front of it, which shifts its own place in the order while that
// order is being walked. A walk by index over the changing list would come upon the maker again.
struct ServiceMaker : SceneService {
  explicit ServiceMaker(Scene& s) : scene(s) {}
  void physicsStep(float) override {
    ++steps;
    // Limits the making to the first step, so the later steps show how the new services run once
    // they have joined.
    if (steps == 1) {
      scene.service<MadeLater<1>>();
      scene.service<MadeLater<2>>();
      scene.service<MadeLater<3>>();
    }
  }
  Scene& scene;
  int steps = 0;
};
}  // namespace

TEST_F(SceneTest, AServiceMadeWhileTheServicesRunJoinsFromTheNextStep) {
  auto& after = scene.service<MadeLater<-1>>();  // runs after the maker in every step
  auto& maker = scene.service<ServiceMaker>();
  engine.steps(1);
  EXPECT_EQ(after.steps, 1);
  EXPECT_EQ(maker.steps, 1);
  ASSERT_NE(scene.findService<MadeLater<3>>(), nullptr);
  EXPECT_EQ(scene.findService<MadeLater<3>>()->steps, 0) << "made during the step: it starts with the next";
  engine.steps(2);
  EXPECT_EQ(maker.steps, 3) << "the maker runs once a step, not again for the services it made";
  // Three steps have run in all. The new services missed the first, in which they were made, and
  // ran in the other two, while after ran in all three.
  for (int got : {scene.findService<MadeLater<1>>()->steps, scene.findService<MadeLater<2>>()->steps,
                  scene.findService<MadeLater<3>>()->steps})
    EXPECT_EQ(got, 2);
  EXPECT_EQ(after.steps, 3);
}
