// Rigid bodies: mass kept across type and shape changes, motion in degrees, the Transform in
// step both ways, activation, and loading from template JSON.
#include "platform/core/ObjectJson.h"
#include "platform/physics/PhysicsTestUtil.h"

using namespace eng;
using namespace phystest;

namespace {
// Gravity is zeroed for the whole fixture, so a velocity comes from what the test itself applies
// and can be checked as a plain number. A test that needs weight has to set gravity again, as the
// deactivation test does.
class BodyTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    // Comes after the base SetUp, so this zero is what a test starts with, whatever the base did
    // before.
    Physics2D::setGravity({0, 0});
  }
  /// Speed after an impulse of 10 N·s: 10 / mass.
  static float kick(Rigidbody2D* rb) {
    // Starting from rest makes the speed read below the impulse's alone: mass 5 gives 10 / 5 = 2.
    // An impulse shows in velocity() at once, so no step has to run. The speed is cleared again
    // afterwards so that kicks can be repeated without one adding to the next.
    rb->setVelocity({0, 0});
    rb->addForce({10, 0}, ForceMode::Impulse);
    float v = rb->velocity().x;
    rb->setVelocity({0, 0});
    return v;
  }
};
}  // namespace

// The mass and the centre of mass are set by hand and must outlive the changes below, while the
// inertia stays automatic and follows the shapes until setInertia() is called near the end.
TEST_F(BodyTest, MassCentreAndInertiaSurviveFreezeAndShapeChanges) {
  GameObject* g = box("Crate", {0, 0}, {1, 1}, BodyType::Dynamic, 5);
  Rigidbody2D* rb = body(g);
  rb->setCenterOfMass({0.2f, 0});
  EXPECT_NEAR(kick(rb), 2, 1e-4f);
  const float autoInertia = rb->inertia();
  // A 1x1 box of mass 5 about a point 0.2 off its centre: 5 (1/6 + 0.04).
  EXPECT_NEAR(autoInertia, 5 * (1.f / 6 + 0.04f), 1e-4f) << "shape inertia scaled to the mass";

  // The changes run in order on one body and add up: "unfreeze" relies on the "freeze" before it,
  // and the last two leave a circle and a wider box behind for the inertia check after the loop.
  struct Step {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"freeze", [&] { rb->setBodyType(BodyType::Static); }},
      {"unfreeze", [&] { rb->setBodyType(BodyType::Dynamic); }},
      {"kinematic and back", [&] { rb->setBodyType(BodyType::Kinematic); rb->setBodyType(BodyType::Dynamic); }},
      {"freeze rotation and back", [&] { rb->setFreezeRotation(true); rb->setFreezeRotation(false); }},
      {"collider added", [&] { g->addComponent<CircleCollider2D>()->setRadius(0.2f); }},
      {"collider resized", [&] { g->getComponent<BoxCollider2D>()->setSize({2, 1}); }},
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    // A static body ignores the impulse, so kick() reads 0 for it, although its mass still reports
    // 5 just above.
    if (rb->isStatic()) { EXPECT_EQ(kick(rb), 0) << "frozen: it does not move"; }
    else EXPECT_NEAR(kick(rb), 2, 1e-4f) << "the body moves as 5 kg";
    EXPECT_EQ(rb->centerOfMass(), (Vec2{0.2f, 0}));
  }
  // The mass is still 5 but spread wider: the 2x1 box alone would give 5 * (4 + 1) / 12 + 5 * 0.04
  // = 2.28, against 1.03 before.
  EXPECT_GT(rb->inertia(), autoInertia) << "a bigger shape turns harder";
  // A hand-set inertia replaces the automatic one, so the expected spin no longer depends on the
  // shapes. The 2 rad/s read back as about 114.6, since velocities are in degrees.
  rb->setInertia(3);
  rb->setAngularVelocity(0);
  rb->addTorque(6, ForceMode::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 2 * kRad2Deg, 1e-2f) << "an angular impulse of 6 on inertia 3: 2 rad/s";
  rb->setMass(-1);
  EXPECT_FLOAT_EQ(rb->mass(), 5) << "a bad mass is refused";
}

TEST_F(BodyTest, AutoMassIsTheArea) {
  GameObject* g = box("Plank", {0, 0}, {2, 0.5f});
  // Auto mass replaces the set mass by area at density 1: 2 * 0.5 = 1, so a kick gives 10 / 1.
  body(g)->setUseAutoMass(true);
  EXPECT_FLOAT_EQ(body(g)->mass(), 1);
  EXPECT_NEAR(kick(body(g)), 10, 1e-3f);
}

TEST_F(BodyTest, AngularVelocityIsInDegreesPerSecond) {
  GameObject* g = box("Wheel", {0, 0});
  // Drag would slow the spin. Without it, 50 steps of 0.02 s make one second, so 90 degrees per
  // second turns it by exactly 90.
  body(g)->setAngularDrag(0);
  body(g)->setAngularVelocity(90);
  engine.steps(50);
  EXPECT_NEAR(body(g)->rotation(), 90, 0.01f);
  EXPECT_NEAR(g->transform().rotation(), 90, 0.01f);
  body(g)->setAngularVelocity(360);
  // Two seconds at 360 add 720 degrees: the body reads 810, while the Transform wraps that back to
  // 90.
  engine.steps(100);
  EXPECT_NEAR(body(g)->rotation(), 90 + 720, 0.1f) << "the body angle is not wrapped";
  EXPECT_NEAR(g->transform().rotation(), 90, 0.1f) << "the Transform's is";
}

TEST_F(BodyTest, ForcesTorquesAndMoves) {
  GameObject* g = box("Puck", {0, 0}, {1, 1}, BodyType::Dynamic, 2);
  Rigidbody2D* rb = body(g);
  rb->setAngularDrag(0);
  rb->addForce({100, 0});  // over one step: dv = F h / m = 1
  engine.steps(1);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
  rb->setVelocity({0, 0});
  // On mass 2 the impulse gives 10 / 2 = 5 upwards. Applied 0.5 right of the centre it also has a
  // lever arm of 0.5, which makes the positive, anticlockwise spin checked below.
  rb->addForceAtPosition({0, 10}, {0.5f, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 5, 1e-4f);
  EXPECT_GT(rb->angularVelocity(), 0) << "pushed up on its right side it turns left";
  rb->setVelocity({0, 0});
  rb->setAngularVelocity(0);
  // setRotation() acts at once, with no step between: the relative force on the next line already
  // uses the new angle. moveRotation() further down waits instead.
  rb->setRotation(90);
  rb->addRelativeForce({10, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 5, 1e-4f) << "its own x axis points up now";

  // Clears the 5 left over from the last push, which would otherwise drift the body during the
  // step that carries out the moves.
  rb->setVelocity({0, 0});
  rb->moveRotation(30);
  rb->movePosition({4, 1});
  EXPECT_NEAR(rb->rotation(), 90, 1e-4f) << "moves wait for the next step";
  // One step takes the body all the way to both targets, however far they are.
  engine.steps(1);
  EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
  EXPECT_NEAR(g->transform().position().x, 4, 1e-4f);
}

TEST_F(BodyTest, TransformAndBodyStayInStepBothWays) {
  GameObject* g = box("Crate", {0, 0});
  body(g)->setVelocity({1, 0});
  engine.steps(50);
  EXPECT_NEAR(g->transform().position().x, 1, 1e-3f) << "the step writes the pose back";
  // The velocity of 1 survives the jump, so after one step of 0.02 s the body is expected at 10 +
  // 0.02, not at 10.
  g->transform().setPosition(Vec2{10, 5});
  g->transform().setRotation(45);
  engine.steps(1);
  EXPECT_NEAR(body(g)->position().x, 10.02f, 1e-3f) << "game code moving the object moves the body";
  EXPECT_NEAR(body(g)->rotation(), 45, 1e-3f);
  EXPECT_EQ(Physics2D::overlapPoint({10, 5}), collider(g));
  // A turn written through the Transform keeps the body angle continuous.
  body(g)->setRotation(720 + 10);
  // The body is at 730, which is 10 once wrapped, so a Transform angle of 20 counts as 10 degrees
  // more and gives 740. Taking the 20 as it stands would throw away two full turns.
  g->transform().setRotation(20);
  engine.steps(1);
  EXPECT_NEAR(body(g)->rotation(), 720 + 20, 1e-2f);
}

TEST_F(BodyTest, FrozenObjectMovedWhileTimeStandsIsFoundAtOnce) {
  GameObject* g = box("Frozen", {0, 0}, {1, 1}, BodyType::Static);
  Time::setTimeScale(0);
  // With the time scale at 0 a frame passes without a physics step. The assert below makes sure of
  // that, since a step would carry the move over and the queries would prove nothing.
  engine.frame(0.05f);
  ASSERT_EQ(engine.lastSteps(), 0);
  g->transform().setPosition(Vec2{5, 0});
  EXPECT_EQ(Physics2D::overlapPoint({5, 0}), collider(g)) << "no step ran, yet the query sees the move";
  EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);
  EXPECT_TRUE(Physics2D::raycast({5, 3}, {0, -1}, 10)) << "ray casts as well";
  // The time scale is set through a static call, not on this fixture, so it is put back to 1 for
  // whatever runs next.
  Time::setTimeScale(1);
}

TEST_F(BodyTest, DeactivatingRemovesTheBodyAndReactivatingRestoresIt) {
  // This test needs the crate to rest on the floor, so it turns on the gravity that SetUp switched
  // off.
  Physics2D::setGravity({0, -9.8f});
  GameObject* f = floor();
  GameObject* g = box("Crate", {0, 0.6f});
  engine.steps(20);
  body(g)->setVelocity({0, 0});
  auto* pf = probe(f);
  // A baseline, so that the check at the end counts just the touch that follows reactivation.
  int begins = pf->begin;
  g->setActive(false);
  EXPECT_FALSE(body(g)->isSimulated());
  // Queried before a step has run: the shape must leave the world in setActive() itself. The
  // matching query after setActive(true) asks the same of its return.
  EXPECT_EQ(Physics2D::overlapPoint({0, 0.5f}), nullptr);
  engine.steps(5);
  EXPECT_EQ(pf->end, 1);
  g->setActive(true);
  EXPECT_TRUE(body(g)->isSimulated());
  EXPECT_EQ(Physics2D::overlapPoint({0, 0.5f}), collider(g));
  engine.steps(5);
  EXPECT_EQ(pf->begin, begins + 1) << "touching again";
  EXPECT_FLOAT_EQ(body(g)->mass(), 1);
}

TEST_F(BodyTest, CollidersFindTheirBodyWhateverTheOrder) {
  GameObject* g = scene.create("Late");
  auto* c = g->addComponent<BoxCollider2D>();
  EXPECT_EQ(c->attachedRigidbody(), nullptr) << "no body yet: a private static one";
  auto* rb = g->addComponent<Rigidbody2D>();
  EXPECT_EQ(c->attachedRigidbody(), rb) << "taken over by the body added later";
  GameObject* child = scene.create("Child", g);
  auto* cc = child->addComponent<CircleCollider2D>();
  EXPECT_EQ(cc->attachedRigidbody(), rb);
  // Destroys the component alone; the object and both colliders live on and must find a new body
  // to hang on, the child's collider included.
  scene.destroy(rb);
  engine.steps(1);
  EXPECT_EQ(c->attachedRigidbody(), nullptr) << "body removed: back to a static body";
  EXPECT_EQ(cc->attachedRigidbody(), nullptr);
  EXPECT_TRUE(c->isAttached());
  EXPECT_EQ(Physics2D::overlapPoint({0, 0}), c);
  GameObject* other = scene.create("Other");
  other->addComponent<Rigidbody2D>();
  // The child's collider finds its body by walking up the hierarchy, so a new parent means a new
  // body, checked after a step.
  child->transform().setParent(&other->transform());
  engine.steps(1);
  EXPECT_EQ(cc->attachedRigidbody(), body(other)) << "re-parented under another body";
}

TEST_F(BodyTest, FieldsLoadFromTemplateJsonWithReadableEnums) {
  auto j = parseJson(R"({"name": "Crate", "position": [1, 2, 0], "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2, "gravityScale": 0.5,
       "centerOfMass": [0, 0.25], "collisionDetection": "Continuous", "sleepMode": "NeverSleep"},
      {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "material": "DE_Wood", "isTrigger": false},
      {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]},
      {"type": "HingeJoint2D", "useLimits": true, "lowerAngle": -30, "upperAngle": 45}]})");
  ASSERT_TRUE(j);
  // The template names its material by string, so one must be registered under that name for
  // sharedMaterial() to return it below.
  PhysicsMaterials::add({"DE_Wood", 0.5f, 0.1f});
  TreeLoadResult r = loadTree(scene, *j, nullptr, nullptr);
  ASSERT_TRUE(r.root) << r.error;
  // The streamed message is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  auto* rb = r.root->getComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
  EXPECT_FLOAT_EQ(rb->mass(), 2);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_EQ(rb->centerOfMass(), (Vec2{0, 0.25f}));
  EXPECT_EQ(rb->collisionDetection(), CollisionDetectionMode::Continuous);
  EXPECT_EQ(rb->sleepMode(), SleepMode::NeverSleep);
  auto* bc = r.root->getComponent<BoxCollider2D>();
  EXPECT_EQ(bc->size(), (Vec2{2, 1}));
  EXPECT_EQ(bc->sharedMaterial()->materialCode(), 'D');
  EXPECT_EQ(bc->attachedRigidbody(), rb);
  // A triangle is already convex, so it stays one shape.
  EXPECT_EQ(r.root->getComponent<PolygonCollider2D>()->shapeCount(), 1);
  auto* hinge = r.root->getComponent<HingeJoint2D>();
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_FLOAT_EQ(hinge->lowerAngle(), -30);
  Json d = dumpComponent(*rb);
  EXPECT_EQ(d["bodyType"], "Kinematic") << d.dump();
  EXPECT_EQ(d["inertia"], nullptr) << "automatic inertia dumps as null";
  EXPECT_EQ(dumpComponent(*bc)["material"], "DE_Wood");
}

TEST_F(BodyTest, FieldsChangedDirectlyApplyAtTheNextFrame) {
  GameObject* g = box("Crate", {0, 0});
  // A reader that resolves nothing. It is enough here because the JSON below holds plain values
  // and an enum, with no references to objects or components.
  struct Reader : FieldReader {
    void resolveObject(Ref<GameObject>&, const std::string&) override {}
    void resolveComponent(std::function<void(Component*)>, const std::string&, const std::string&) override {}
    void problem(const std::string&) override {}
  } rd;
  // The fields are written without going through setMass(), setBodyType() or setSize(), so the
  // body learns of them later, when the frame applies them.
  readComponentFields(*body(g), *parseJson(R"({"mass": 4, "bodyType": "Static"})"), rd, nullptr);
  readComponentFields(*g->getComponent<BoxCollider2D>(), *parseJson(R"({"size": [3, 3]})"), rd, nullptr);
  engine.steps(1);  // the console's `set` then a step: the frame start applies them
  // A 3x3 box reaches 1.5 from its centre, so this point is inside; the old 1x1 box stopped at
  // 0.5.
  EXPECT_EQ(Physics2D::overlapPoint({1.4f, 1.4f}), collider(g));
  // A static body cannot show its mass through a kick, so it is made dynamic first: 10 / 4 = 2.5.
  body(g)->setBodyType(BodyType::Dynamic);
  EXPECT_NEAR(kick(body(g)), 2.5f, 1e-4f);
}

TEST_F(BodyTest, DescribeBodiesCountsByTypeAndAwake) {
  box("A", {0, 0});
  box("B", {3, 0}, {1, 1}, BodyType::Static);
  box("C", {6, 0}, {1, 1}, BodyType::Kinematic);
  // The floor has a collider but no Rigidbody2D, so it is counted apart and the total stays at 3.
  // The static body is not among the awake ones, which leaves 2.
  floor(-5);
  std::string s = world().describeBodies();
  EXPECT_NE(s.find("bodies 3"), std::string::npos) << s;
  EXPECT_NE(s.find("dynamic 1, kinematic 1, static 1"), std::string::npos) << s;
  EXPECT_NE(s.find("awake 2"), std::string::npos) << s;
  EXPECT_NE(s.find("collider-only static 1"), std::string::npos) << s;
}

TEST_F(BodyTest, WrittenBackPoseReadsBackExactlyUnderTurnedScaledAndMirroredParents) {
  struct Case {
    const char* name;
    Vec3 parentScale;
    float parentTurn;
  };
  // The mirrored cases have a negative x scale, which reverses the sense of turning between local
  // and world angles.
  for (const Case& k : {Case{"plain", {1, 1, 1}, 0}, Case{"turned and scaled", {2, 2, 1}, 30},
                        Case{"mirrored", {-1, 1, 1}, 0}, Case{"mirrored, turned, scaled", {-1.5f, 1.5f, 1}, 70}}) {
    SCOPED_TRACE(k.name);
    GameObject* holder = scene.create("Holder");
    holder->transform().setPosition(Vec2{3, -2});
    holder->transform().setRotation(k.parentTurn);
    holder->transform().setLocalScale(k.parentScale);
    GameObject* g = box("Crate", {0, 0});
    g->transform().setParent(&holder->transform());
    g->transform().setPosition(Vec2{4, 1});
    GameObject* tip = scene.create("Tip");
    tip->transform().setParent(&g->transform(), false);
    tip->transform().setLocalPosition({0.5f, 0.25f, 0});
    // Lets the body take up its pose under the new parent before it is set moving.
    engine.steps(1);
    body(g)->setVelocity({1.3f, -0.7f});
    body(g)->setAngularVelocity(97);
    engine.steps(20);
    // What the step wrote is what the game reads: no rounding through the local values.
    Vec2 p = body(g)->position();
    EXPECT_EQ(g->transform().position2().x, p.x);
    EXPECT_EQ(g->transform().position2().y, p.y);
    // The body angle runs on past a full turn and the Transform's does not, so the former is
    // wrapped before they are compared.
    EXPECT_NEAR(g->transform().rotation(), mathf::normalizeAngle(body(g)->rotation()), 1e-4f);
    // The stored matrix is the one the local values give, and children follow it.
    Affine2 stored = g->transform().world();
    Vec2 tipAt = tip->transform().position2();
    g->transform().setLocalPosition(g->transform().localPosition());  // works the matrix out again
    // A reference to the matrix as it is now, while stored is a copy taken before the
    // recalculation. Were stored a reference too, the comparison would be of one matrix with
    // itself.
    const Affine2& again = g->transform().world();
    for (auto [a, b] : {std::pair{stored.a, again.a}, {stored.b, again.b}, {stored.c, again.c}, {stored.d, again.d},
                        {stored.tx, again.tx}, {stored.ty, again.ty}})
      EXPECT_NEAR(a, b, 1e-4f);
    EXPECT_NEAR(tipAt.x, again.point({0.5f, 0.25f}).x, 1e-4f);
    EXPECT_NEAR(tipAt.y, again.point({0.5f, 0.25f}).y, 1e-4f);
    // The crate hangs under the holder and goes with it; the step lets the removal finish before
    // the next case builds its own.
    scene.destroy(holder);
    engine.steps(1);
  }
}
