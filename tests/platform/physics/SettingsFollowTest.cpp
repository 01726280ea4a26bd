// The physics layer reads colliders' and joints' settings again only when a field may have moved,
// and the stay reports' listeners only when component lists changed: fields written from files,
// the console or the animator, and hooks added later, must still take effect.
#include "platform/core/ObjectJson.h"
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
class SettingsFollowTest : public PhysicsTest {
 protected:
  /// A bar pinned at its left end to the world, with its motor off.
  HingeJoint2D* pinnedBar(GameObject*& bar) {
    bar = box("Bar", {1, 0}, {2, 0.2f});
    body(bar)->setAngularDrag(0);
    auto* hinge = bar->addComponent<HingeJoint2D>();
    hinge->setAnchor({-1, 0});
    return hinge;
  }
};

struct QuietReader : FieldReader {
  void resolveObject(Ref<GameObject>&, const std::string&) override {}
  void resolveComponent(std::function<void(Component*)>, const std::string&, const std::string&) override {}
  void problem(const std::string&) override {}
};

/// Finds a float field by name, as the animator does once before writing it every frame.
struct FloatFinder : FieldVisitor {
  std::string want;
  float* found = nullptr;
  void field(const char* name, void* ptr, const FieldOps& ops) override {
    if (want == name && ops.typeName == fieldOps<float>().typeName) found = static_cast<float*>(ptr);
  }
};
}  // namespace

TEST_F(SettingsFollowTest, FieldsWrittenFromOutsideReachTheWorldByTheNextFrame) {
  Physics2D::setGravity({0, 0});
  GameObject* bar = nullptr;
  HingeJoint2D* hinge = pinnedBar(bar);
  engine.steps(5);
  ASSERT_TRUE(hinge->isActive());
  EXPECT_NEAR(hinge->jointSpeed(), 0, 0.01f);

  // as a file or the console sets them
  QuietReader rd;
  readComponentFields(*hinge, Json{{"useMotor", true}, {"motorSpeed", 90.f}, {"maxMotorTorque", 1000.f}}, rd, nullptr);
  engine.steps(20);
  EXPECT_NEAR(hinge->jointSpeed(), 90, 1) << "the motor set through the fields turns the bar";

  // as the animator does: a pointer found once, written every frame
  FloatFinder f;
  f.want = "motorSpeed";
  hinge->visit(f);
  ASSERT_NE(f.found, nullptr);
  engine.steps(3);  // frames with nothing new in between
  *f.found = -45;
  FieldVisitor::noteWrite();
  engine.steps(20);
  EXPECT_NEAR(hinge->jointSpeed(), -45, 1) << "a write through a kept pointer is picked up";

  // a shape field: the box grows in the world
  auto* shape = bar->getComponent<BoxCollider2D>();
  float w0 = shape->bounds().w;
  readComponentFields(*shape, Json{{"size", Json::array({4.f, 0.2f})}}, rd, nullptr);
  engine.steps(1);
  EXPECT_GT(shape->bounds().w, w0 + 1) << "the new size is baked into the fixture";
}

TEST_F(SettingsFollowTest, AStayHookAddedWhileTouchingStartsHearingAndOneRemovedStops) {
  floor();
  GameObject* crate = box("Crate", {0, 0.5f});
  engine.steps(30);  // resting on the floor, nobody listening
  PhysProbe* p = probe(crate);
  engine.steps(5);
  EXPECT_GE(p->stay, 4) << "stays reach a listener added after the contact began";
  // A second listener elsewhere keeps the stay walk going while the first is removed: the
  // removed one must not be called (the sanitizers see a call into it).
  PhysProbe* q = probe(box("Other", {5, 0.5f}));
  scene.destroy(p);
  engine.steps(30);
  EXPECT_GT(q->stay, 20);
  EXPECT_EQ(crate->getComponent<PhysProbe>(), nullptr);
}

TEST(TransformMarks, QuietWritesDownAChainLeaveEveryWorldPoseRight) {
  // Physics writes a chain's links parent first with notify off; a link already marked is not
  // walked again, so each must still read its new pose, and a version read between the writes
  // must see the next one.
  Scene scene;
  GameObject* a = scene.create("A");
  GameObject* b = scene.create("B", a);
  GameObject* c = scene.create("C", b);
  b->transform().setLocalPosition({1, 0, 0});
  c->transform().setLocalPosition({1, 0, 0});
  EXPECT_NEAR(c->transform().position().x, 2, 1e-5f);

  struct Case {
    bool readBetween;
  };
  for (Case k : {Case{false}, Case{true}}) {
    SCOPED_TRACE(k.readBetween ? "read between the writes" : "no read between the writes");
    a->transform().setWorldPose({10, 0}, 90, false);
    uint32_t vc = c->transform().version();
    if (k.readBetween) {
      EXPECT_NEAR(c->transform().position().y, 2, 1e-4f);
    }
    b->transform().setWorldPose({10, 5}, 0, false);
    EXPECT_NE(c->transform().version(), vc) << "the grandchild moved with its parent";
    EXPECT_NEAR(c->transform().position().x, 11, 1e-4f);
    EXPECT_NEAR(c->transform().position().y, 5, 1e-4f);
    c->transform().setWorldPose({0, 0}, 0, false);
    EXPECT_NEAR(c->transform().position().x, 0, 1e-4f);
    a->transform().setWorldPose({0, 0}, 0, false);
    b->transform().setWorldPose({1, 0}, 0, false);
    c->transform().setWorldPose({2, 0}, 0, false);
  }
}
