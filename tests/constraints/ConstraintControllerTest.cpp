/*
 * Drives the link tool as a player would, with injected touches, and checks what each gesture
 * leaves behind. A typical test places boxes, calls draw or the down, move and up helpers, and
 * then reads the first object's joint, the record in its Properties and the link object from
 * lastLink. The tool acts on touches during frames while joints move bodies during physics steps,
 * so the order of frame and steps calls matters. Other tests go in through the panel, a directly
 * written selectedID, or DelayedAddConstraint, the way in for saves.
 */
#include <cmath>

#include "constraints/ConstraintFixture.h"
#include "constraints/ConstraintRemover.h"
#include "constraints/ConstraintSelect.h"
#include "constraints/FixedRopeRender.h"
#include "constraints/IconConstraint.h"
#include "constraints/RopeCollider.h"
#include "constraints/RopeRender.h"
#include "input/RotateObject.h"
#include "mechanics/ButtonF.h"
#include "mechanics/Mechanic.h"
#include "platform/core/Log.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Gui.h"
#include "platform/physics/Joints.h"

using namespace eng;
namespace kind = constraint_kind;

namespace {

class ConstraintToolTest : public linktest::ConstraintFixture {};

// Collects the log lines written while fn runs. Each string_view is copied before the callback
// returns, and the subscription ends here because the callback refers to the local vector.
std::vector<std::string> captureLog(const std::function<void()>& fn) {
  std::vector<std::string> lines;
  int id = Log::subscribe([&lines](LogType, std::string_view t) { lines.emplace_back(t); });
  fn();
  Log::unsubscribe(id);
  return lines;
}

TEST_F(ConstraintToolTest, SnapRoundsEachAxisToTheGridWithTiesToEven) {
  // A scale of 0.1 makes grid cells 10 wide: 14.9 becomes 1.49, rounds to 1 and comes back as 10.
  // std::round would fail the ties, as it takes 2.5 to 3.
  tool->snapScale = 0.1f;
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{14.9f, -15, 0}, {10, -20, 0}},  // -1.5 is a tie: the even -2
      {{15, 25, 35}, {20, 20, 40}},     // 1.5 -> 2, 2.5 -> 2, 3.5 -> 4
      {{-25, 4.9f, 5.1f}, {-20, 0, 10}},
  };
  for (const Case& c : cases) {
    Vec3 s = tool->Snap(c.in);
    EXPECT_FLOAT_EQ(s.x, c.out.x) << c.in.x;
    EXPECT_FLOAT_EQ(s.y, c.out.y) << c.in.y;
    EXPECT_FLOAT_EQ(s.z, c.out.z) << c.in.z;
  }
}

TEST_F(ConstraintToolTest, ARopeIntoEmptySpaceHangsFromTheWorldAtTheReleasePoint) {
  GameObject* crate = box("Crate", {1, 0});
  draw(kind::Rope, {1.2f, 0.1f}, {-1, 2});
  // Gravity comes on only after the drawing, so the crate is still at (1, 0) when the touch points
  // are turned into its frame: (1.2, 0.1) becomes (0.2, 0.1).
  props(crate).gravity = true;
  GameObject* link = tool->lastLink();
  ASSERT_TRUE(link);
  EXPECT_EQ(link->parent(), crate);
  ASSERT_EQ(props(crate).constraints.size(), 1u);
  const Constraint& c = props(crate).constraints[0];
  EXPECT_EQ(c.constraintId, kind::Rope);
  EXPECT_EQ(c.endObject.get(), world);
  // The release point in the crate's frame, and the start point where the finger came down.
  EXPECT_NEAR(c.endPoint.x, -2, 1e-4);
  EXPECT_NEAR(c.endPoint.y, 2, 1e-4);
  EXPECT_NEAR(c.startPoint.x, 0.2f, 1e-4);
  EXPECT_NEAR(c.startPoint.y, 0.1f, 1e-4);
  auto* j = crate->getComponent<DistanceJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_EQ(c.joint.get(), j);
  EXPECT_EQ(j->connectedBody(), world->getComponent<Rigidbody2D>());
  // A rope limits only the greatest distance and may go slack. Its length is that between the two
  // touch points, 2.2 across and 1.9 up, about 2.91.
  EXPECT_TRUE(j->maxDistanceOnly());
  float rest = std::hypot(2.2f, 1.9f);
  EXPECT_NEAR(c.distance, rest, 1e-3);

  // Falling, it swings on the rope and never gets further than the rope is long.
  float maxDist = 0, minX = 10;
  for (int i = 0; i < 120; ++i) {
    steps(1);
    // The joint's own anchor is measured, not the crate's centre, since the rope is tied
    // off-centre and the crate can turn.
    Vec2 a = j->worldAnchor();
    maxDist = std::max(maxDist, (a - Vec2{-1, 2}).length());
    minX = std::min(minX, crate->transform().position2().x);
  }
  EXPECT_LT(maxDist, rest + 0.05f);
  EXPECT_LT(minX, 0) << "the crate swings under the point it hangs from";
}

TEST_F(ConstraintToolTest, ARopeBetweenTwoObjectsKeepsTheFarPointInTheSecondObjectsFrame) {
  GameObject* a = box("A", {-2, 0});
  GameObject* b = box("B", {2, 0});
  b->transform().setRotation(90);
  // A rod is recorded like a rope, but its joint holds the distance both ways, hence
  // maxDistanceOnly is false below.
  draw(kind::Rod, {-2, 0.25f}, {2.25f, 0});
  ASSERT_EQ(props(a).constraints.size(), 1u);
  const Constraint& c = props(a).constraints[0];
  EXPECT_EQ(c.endObject.get(), b);
  EXPECT_NEAR(c.endPoint.x, 0, 1e-4);  // 0.25 to the right of B, turned a quarter: its -y
  EXPECT_NEAR(c.endPoint.y, -0.25f, 1e-4);
  EXPECT_NEAR(c.distance, std::hypot(4.25f, 0.25f), 1e-3);
  auto* j = a->getComponent<DistanceJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->connectedBody(), b->getComponent<Rigidbody2D>());
  EXPECT_FALSE(j->maxDistanceOnly());
  EXPECT_TRUE(props(b).constraints.empty()) << "the record lives on the first object only";
}

TEST_F(ConstraintToolTest, AWeldReleasedOverItsOwnObjectHoldsItToTheWorldAndDrawsToTheTouchPoint) {
  GameObject* plank = box("Plank", {0, 0}, {2, 0.4f});
  // Both points lie on the plank, which reaches from -1 to 1 across. With no second object under
  // the release, the far end becomes the world body.
  draw(kind::Weld, {-0.5f, 0}, {0.6f, 0.1f});
  props(plank).gravity = true;
  auto* j = plank->getComponent<FixedJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->anchor(), (Vec2{1, 1}));
  EXPECT_EQ(j->connectedBody(), world->getComponent<Rigidbody2D>());
  ASSERT_EQ(props(plank).constraints.size(), 1u);
  EXPECT_EQ(props(plank).constraints[0].endObject.get(), world);
  steps(60);
  EXPECT_NEAR(plank->transform().position2().y, 0, 1e-3) << "held by the weld against gravity";
  frame();
  auto* line = tool->lastLink()->getComponent<FixedRopeRender>();
  ASSERT_TRUE(line);
  EXPECT_NEAR(line->marker3().x, 0.6f, 1e-3);
  EXPECT_NEAR(line->marker3().y, 0.1f, 1e-3);
}

TEST_F(ConstraintToolTest, AWeldHoldsTwoPlanksAsOne) {
  GameObject* a = box("A", {0, 0}, {2, 0.3f}, true);
  GameObject* b = box("B", {1.5f, 0.3f}, {2, 0.3f}, true);
  draw(kind::Weld, {0, 0}, {1.5f, 0.3f});
  ASSERT_TRUE(a->getComponent<FixedJoint2D>());
  steps(1);
  // Taken while both planks are still level, so it is also the offset in B's frame, about (1.5,
  // 0.3). After the spin, A seen from B must be at its negative, whatever the angle.
  Vec2 offset = b->transform().position2() - a->transform().position2();
  a->getComponent<Rigidbody2D>()->setAngularVelocity(90);
  steps(40);
  Vec2 now = b->transform().inverseTransformPoint(a->transform().position2());
  EXPECT_NEAR(now.x, -offset.x, 0.02f);
  EXPECT_NEAR(now.y, -offset.y, 0.02f);
  EXPECT_NEAR(a->transform().rotation(), b->transform().rotation(), 0.5f);
}

TEST_F(ConstraintToolTest, APinFastensToTheFirstObjectTheQueryReportsUnderTheReleasePoint) {
  GameObject* first = box("First", {-2, 0});
  GameObject* lower = box("Lower", {1, 0});
  GameObject* upper = box("Upper", {1.2f, 0.2f});
  draw(kind::Pin, {-2, 0}, {1.1f, 0.1f});
  auto* j = first->getComponent<HingeJoint2D>();
  ASSERT_TRUE(j);
  // Both boxes lie under (1.1, 0.1). Which one comes first is up to the query, so the test asks
  // the same query and expects its front entry instead of naming a box.
  std::vector<Collider*> under = Physics2D::overlapPointAll(scene, {1.1f, 0.1f});
  ASSERT_GE(under.size(), 2u);
  GameObject* expected = &under.front()->gameObject();
  EXPECT_TRUE(expected == lower || expected == upper);
  EXPECT_EQ(j->connectedBody(), expected->getComponent<Rigidbody2D>());
  ASSERT_EQ(props(first).constraints.size(), 1u);
  EXPECT_EQ(props(first).constraints[0].endObject.get(), expected);
  GameObject* pin = tool->lastLink();
  ASSERT_TRUE(pin);
  EXPECT_EQ(pin->parent(), first);
  EXPECT_NEAR(pin->transform().position().x, 1.1f, 0.05f);  // the overlapping pair pushes apart
  EXPECT_NEAR(pin->transform().position().z, -3, 1e-4);
}

TEST_F(ConstraintToolTest, APinIntoEmptySpaceHoldsTheObjectWhereTheFingerIsWhereverTheCameraIs) {
  // The helpers turn world points into screen points through this camera, so moving it shifts
  // where the finger lands on the screen, yet the pivot must still be at (3.3, 2.3) in the world.
  cam->transform().setPosition(Vec3{3, 2, -10});
  GameObject* b = box("B", {3, 2}, {1, 1}, true);
  draw(kind::Pin, {3.3f, 2.3f}, {3.3f, 2.3f});
  auto* j = b->getComponent<HingeJoint2D>();
  ASSERT_TRUE(j);
  EXPECT_EQ(j->connectedBody(), world->getComponent<Rigidbody2D>());
  steps(100);
  Vec2 pivot = j->worldAnchor();
  EXPECT_NEAR(pivot.x, 3.3f, 0.02f);
  EXPECT_NEAR(pivot.y, 2.3f, 0.02f);
  EXPECT_LT(b->transform().position2().y, 2.1f) << "it swings down about the pin";
}

TEST_F(ConstraintToolTest, ASecondFingerFinishesTheRopeAtThePointerAtOnce) {
  GameObject* a = box("A", {0, 0});
  GameObject* b = box("B", {3, 0});
  tool->Select(kind::Rope);
  down({0, 0});
  frame();
  move({3, 0});
  frame();
  EXPECT_TRUE(tool->lastRopePreview.get());
  // The second finger comes down in empty space while the first still rests on B. The rope must
  // end at the first finger's place, so B is the far object and not the world.
  down({-3, -2}, 1);
  frame();
  ASSERT_EQ(props(a).constraints.size(), 1u);
  EXPECT_EQ(props(a).constraints[0].endObject.get(), b);
  EXPECT_FALSE(tool->trg.get());
  EXPECT_FALSE(tool->lastRopePreview.get());
  up({3, 0});
  up({-3, -2}, 1);
  frames(2);
  EXPECT_EQ(props(a).constraints.size(), 1u) << "lifting the fingers makes no second rope";
}

TEST_F(ConstraintToolTest, TouchesOverTheInterfaceStartNothing) {
  // In pixels, for the fixture's 1280 by 720 screen. The box goes right behind the button, so a
  // touch let through would find something to grab.
  const Vec2 onButton{1222, 526};  // the middle of the tool's own button
  ASSERT_TRUE(Input::isScreenPointOverUI(onButton));
  GameObject* a = box("A", camera->screenToWorld(onButton));
  frame();
  tool->Select(kind::Rope);
  Input::injectTouch(0, TouchPhase::Began, onButton);
  frame();
  EXPECT_FALSE(tool->trg.get());
  Input::injectTouch(0, TouchPhase::Ended, onButton);
  frame();
  EXPECT_TRUE(props(a).constraints.empty());
}

TEST_F(ConstraintToolTest, DeleteOnALinksTouchAreaTakesOnlyThatLinkAndOnAPartTheWholeObject) {
  GameObject* crate = box("Crate", {0, 0});
  draw(kind::Rope, {0, 0}, {0, 2});
  GameObject* link = tool->lastLink();
  ASSERT_TRUE(link);
  Ref<GameObject> linkRef(link);
  tool->Select(kind::Delete);
  frames(2);
  auto* rc = link->getComponent<RopeCollider>();
  ASSERT_TRUE(rc && rc->coll.get());
  ASSERT_TRUE(rc->coll->activeInHierarchy()) << "the delete kind shows the touch area";
  // The rope runs from (0, 0) to (0, 2), so its middle at y = 1 is clear of the crate, which ends
  // at 0.5, and the tap does not hit the crate itself.
  Vec2 area = rc->coll->transform().position2();
  EXPECT_NEAR(area.y, 1, 0.05f) << "at the rope's middle";
  down(area);
  frame();
  up(area);
  frames(3);
  EXPECT_FALSE(linkRef.get()) << "the link goes with its touch area";
  EXPECT_TRUE(props(crate).constraints.empty());
  EXPECT_FALSE(crate->getComponent<DistanceJoint2D>());
  EXPECT_FALSE(crate->isDestroying());

  // A part of a two-part object: the whole object goes.
  GameObject* root = box("Cart", {3, 0});
  GameObject* part = scene.create("Wheel", root);
  part->transform().setLocalPosition(Vec3{0, -0.8f, 0});
  // The wheel has a body of its own and reaches from y = -1.1 to -0.5, so the tap at -0.8 lands on
  // the part, and deleting must climb to the root.
  part->addComponent<Rigidbody2D>();
  part->addComponent<CircleCollider2D>()->setRadius(0.3f);
  Ref<GameObject> rootRef(root);
  frame();
  down({3, -0.8f});
  frame();
  up({3, -0.8f});
  frames(2);
  EXPECT_FALSE(rootRef.get());

  // The world's edges stay.
  GameObject* edge = box("Edge", {-3, 0});
  edge->tag = "Bound";
  down({-3, 0});
  frame();
  up({-3, 0});
  frames(2);
  EXPECT_FALSE(edge->isDestroying());
}

TEST_F(ConstraintToolTest, LevitateHoldsTheObjectAndPutsTheRotationHandleOnItMovingItToAnother) {
  GameObject* a = box("A", {-1, 0}, {1, 1}, true);
  GameObject* b = box("B", {2, 0});
  auto tapAt = [this](Vec2 w) {
    down(w);
    frame();
    up(w);
    frame();
  };
  tool->Select(kind::Levitate);
  tapAt({-1, 0});
  GameObject* ball = tool->thisBall.get();
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->getComponent<RotateObject>()->trg.get(), a);
  EXPECT_EQ(ball->parent(), &cam->transform().child(0)->gameObject()) << "on the screen canvas";
  EXPECT_EQ(ball->transform().siblingIndex(), 0);
  EXPECT_TRUE(props(a).levitate);
  float y = a->transform().position2().y;
  steps(30);
  EXPECT_NEAR(a->transform().position2().y, y, 1e-3) << "held still in the air";

  tapAt({-1, 0});
  EXPECT_EQ(tool->thisBall.get(), ball) << "the same object keeps its handle";
  // The old handle is replaced, not moved: tapping B makes a new ball aimed at B. The Ref reads as
  // null once the first ball is gone, where a raw pointer would dangle.
  Ref<GameObject> first(ball);
  tapAt({2, 0});
  GameObject* moved = tool->thisBall.get();
  ASSERT_TRUE(moved);
  EXPECT_NE(moved, ball);
  EXPECT_EQ(moved->getComponent<RotateObject>()->trg.get(), b);
  frame();
  EXPECT_FALSE(first.get());

  tool->Select(kind::Rope);
  frame();
  EXPECT_FALSE(tool->thisBall.get()) << "the handle lives while levitate stays chosen";
}

TEST_F(ConstraintToolTest, ActivateSendsActiveToTheRootOfTheTouchedObject) {
  GameObject* sw = box("Switch", {0, 0});
  auto* f = sw->addComponent<ButtonF>();
  draw(kind::Activate, {0, 0}, {0, 0});
  steps(1);
  EXPECT_EQ(f->activationInput, 1);
}

TEST_F(ConstraintToolTest, AWireJoinsTwoDevicesOnceAndNeverADeviceToAPlainObject) {
  GameObject* sw = box("Switch", {-1, 0});
  auto* from = sw->addComponent<ButtonF>();
  GameObject* dev = box("Device", {2, 0});
  auto* to = dev->addComponent<Mechanic>();
  GameObject* crate = box("Crate", {0, 3});
  draw(kind::Wire, {-1, 0}, {2, 0});
  ASSERT_EQ(from->activationConnects.size(), 1u);
  EXPECT_EQ(from->activationConnects[0].get(), to);
  ASSERT_EQ(props(sw).constraints.size(), 1u);
  EXPECT_EQ(props(sw).constraints[0].constraintId, kind::Wire);
  // Neither repeat may add anything: the first asks for a wire that exists, the second ends on a
  // crate with no Mechanic.
  draw(kind::Wire, {-1, 0}, {2, 0});
  draw(kind::Wire, {-1, 0}, {0, 3});
  EXPECT_EQ(from->activationConnects.size(), 1u);
  EXPECT_EQ(props(sw).constraints.size(), 1u);
  (void)crate;
}

TEST_F(ConstraintToolTest, SavesMayOnlyAskForKindsThatMakeLinks) {
  GameObject* crate = box("Crate", {0, 0});
  GameObject* other = box("Other", {2, 0});
  tool->trg = crate;
  for (int k : {0, 1, 8, 12, 14, -1, 99}) {
    auto lines = captureLog([&] { EXPECT_FALSE(tool->DelayedAddConstraint(other, nullptr, {}, k, {}, {}, true, 0)); });
    EXPECT_EQ(lines.size(), 1u) << k;
  }
  // NaN needs its own case: every ordered comparison with it is false, so a check for a negative
  // length alone would let it through.
  EXPECT_FALSE(tool->DelayedAddConstraint(crate, other, {}, kind::Rope, {}, {}, true, std::nanf("")));
  EXPECT_FALSE(tool->DelayedAddConstraint(crate, other, {}, kind::Rope, {}, {}, true, -1));
  // An accepted call does its work at the next physics step, so steps must pass before the empty
  // records show that no refused call left anything waiting.
  steps(2);
  EXPECT_FALSE(other->isDestroying()) << "a file never deletes";
  EXPECT_TRUE(props(crate).constraints.empty());
  EXPECT_TRUE(props(other).constraints.empty());

  // A rope as a save gives it: made at the next physics step with the saved length.
  EXPECT_TRUE(tool->DelayedAddConstraint(crate, other, {0.5f, 0}, kind::Rope, {-0.5f, 0}, {}, true, 3));
  EXPECT_TRUE(props(crate).constraints.empty());
  steps(1);
  ASSERT_EQ(props(crate).constraints.size(), 1u);
  EXPECT_FLOAT_EQ(props(crate).constraints[0].distance, 3);
  EXPECT_EQ(props(crate).constraints[0].endObject.get(), other);
  auto* r = crate->getComponentInChildren<RopeRender>();
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->customDist);
  EXPECT_FLOAT_EQ(r->startDist, 3);
}

TEST_F(ConstraintToolTest, AKindSetFromOutsideThePanelIsCheckedAndUnknownKindsSwitchTheToolOff) {
  // The kind is written past Select, so it is the next frame that turns 42 into 0, the kind that
  // means off.
  tool->selectedID = 42;
  frame();
  EXPECT_EQ(tool->selectedID, 0);
  EXPECT_TRUE(tool->allowsDrag());
  tool->Select(kind::Rope);
  EXPECT_FALSE(tool->allowsDrag());
  // Levitate is a chosen kind that still leaves dragging on, so allowsDrag cannot be reduced to
  // asking whether a kind is selected.
  tool->Select(kind::Levitate);
  EXPECT_TRUE(tool->allowsDrag());
}

TEST_F(ConstraintToolTest, ThePanelChoosesTheKindClosesAndTheButtonShowsTheKind) {
  ASSERT_TRUE(Gui::pressByName(scene, "ConstraintButton"));
  frames(40);
  ASSERT_TRUE(Gui::pressByName(scene, "KindSpring"));
  EXPECT_EQ(tool->selectedID, kind::Spring);
  frame();
  auto* icon = scene.find("ConstraintButton")->getComponent<IconConstraint>();
  ASSERT_TRUE(icon && icon->image.get() && icon->label.get());
  EXPECT_EQ(icon->image->sprite, "icon_link_spring");
  EXPECT_EQ(icon->label->text, "Spring");
  // Every kind has its button and its icon.
  for (int k = 0; k < kind::Count; ++k) {
    // Button names, button IDs and the icon list all follow the kind's number, so a kind added or
    // reordered in one place has to be matched in the others.
    GameObject* b = scene.find(constraintKindButtonName(k));
    ASSERT_TRUE(b) << k;
    EXPECT_EQ(b->getComponent<ConstraintSelect>()->ID, k);
    EXPECT_FALSE(icon->icons[size_t(k)].empty());
  }
}

TEST_F(ConstraintToolTest, EachLinkIsAnUndoEntryThatTakesTheLinkAway) {
  GameObject* crate = box("Crate", {0, 0});
  size_t before = undo->history.size();
  draw(kind::Spring, {0, 0}, {0, 2});
  ASSERT_EQ(undo->history.size(), before + 1);
  // The undo entry holds the link's object tagged Constraint, and destroying that object takes the
  // joint and the record with it.
  GameObject* area = undo->history.back().obj.front().get();
  ASSERT_TRUE(area);
  EXPECT_EQ(area->tag, "Constraint");
  scene.destroy(area);
  frames(2);
  EXPECT_TRUE(props(crate).constraints.empty());
  EXPECT_FALSE(crate->getComponent<SpringJoint2D>());
}

TEST_F(ConstraintToolTest, NothingLinksToTheWorldsEdges) {
  GameObject* edge = box("Edge", {0, 0});
  // The tag alone rules this box out; it is otherwise one a rope could start from.
  edge->tag = "Bound";
  draw(kind::Rope, {0, 0}, {0, 2});
  EXPECT_FALSE(tool->lastLink());
  EXPECT_TRUE(props(edge).constraints.empty());
  EXPECT_FALSE(edge->getComponent<DistanceJoint2D>());
}

}  // namespace
