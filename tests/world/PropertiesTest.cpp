/*
 * Checks how Properties steers the body, colliders, material and decals of one world object. Most
 * tests take an object with its components from the fixture, change fields or call a method, and
 * then run frames or physics steps so that the hooks can react: gravity and collider sizes follow
 * in a frame, velocity and the layer restore in steps. Objects with special parts are built
 * inactive, so that start-up sees the finished tree. The decal tests also publish a DecalManager
 * through GlobalSetting, and its AddDecal then works on the object's own mask and decal list.
 */
#include <gtest/gtest.h>

#include "constraints/ConstraintController.h"
#include "input/RotateObject.h"
#include "platform/physics/Joints.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "world/DecalManager.h"
#include "world/WorldFixture.h"

using namespace eng;

namespace {
constexpr float kM = Properties::kColliderMargin;

class PropertiesTest : public WorldTest {};

// ---- freezing and gravity ----

TEST_F(PropertiesTest, FreezeStopsTheBodyAndUnfreezeWakesIt) {
  Item a = item("A", {0, 5});
  frames(5);
  // Shows that the body was moving, so that standing still later is the work of Freeze.
  ASSERT_LT(a.rb->velocity().y, 0) << "falls before freezing";
  a.props->Freeze();
  EXPECT_TRUE(a.rb->isStatic());
  EXPECT_TRUE(a.props->GetFreeze());
  float y = a.obj->transform().position().y;
  frames(10);
  EXPECT_FLOAT_EQ(a.obj->transform().position().y, y) << "a frozen object stays put";
  a.props->Unfreeze();
  EXPECT_EQ(a.rb->bodyType(), BodyType::Dynamic);
  EXPECT_FALSE(a.props->freezed);
  frames(10);
  EXPECT_LT(a.obj->transform().position().y, y);
}

TEST_F(PropertiesTest, FreezeWithoutABodyFallsBackToTheRootOnly) {
  Item root = item("Root");
  GameObject* child = scene.create("Child", root.obj);
  child->setActive(false);
  auto* childProps = child->addComponent<Properties>();
  child->setActive(true);
  // The child has no body of its own, so both calls must travel up to the root's Properties; the
  // flag and the body type are read there.
  childProps->Freeze();
  EXPECT_TRUE(root.props->freezed) << "a part without a body freezes the object it belongs to";
  EXPECT_TRUE(root.rb->isStatic());
  childProps->Unfreeze();
  EXPECT_FALSE(root.props->freezed);

  Item loose = item("Loose", {}, {1, 1}, "DE_Wood", false);
  loose.props->Freeze();
  EXPECT_FALSE(loose.props->freezed) << "an object that is its own root and has no body is left alone";
}

TEST_F(PropertiesTest, FreezedFromTheTemplateStartsFrozen) {
  GameObject* o = scene.create("Preset");
  o->setActive(false);
  o->addComponent<Rigidbody2D>();
  o->addComponent<BoxCollider2D>();
  // Freeze is not called here: start-up itself has to turn the preset flag into a static body.
  o->addComponent<Properties>()->freezed = true;
  o->setActive(true);
  EXPECT_TRUE(o->getComponent<Rigidbody2D>()->isStatic());
}

TEST_F(PropertiesTest, GravitySwitchSetsTheGravityScaleEachFrame) {
  Item a = item("A");
  a.props->gravity = false;
  // Writing the flag does not touch the body; the next frame carries it over, so a frame must run
  // before each check.
  frames(1);
  EXPECT_EQ(a.rb->gravityScale(), 0);
  a.props->gravity = true;
  frames(1);
  EXPECT_EQ(a.rb->gravityScale(), 1);
}

TEST_F(PropertiesTest, LevitationHoldsOnlyWhileTheHandleTargetsTheObject) {
  Item a = item("A", {0, 5});
  GameObject* tool = scene.create("ConstraintButton");
  auto* cc = tool->addComponent<ConstraintController>();
  cc->selectedID = 12;  // the handle lives while levitation is the chosen kind
  GameObject* ball = scene.create("Ball");
  ball->addComponent<RotateObject>()->trg = a.obj;
  cc->thisBall = ball;
  GlobalSetting::defaultConstraintController = cc;

  // The hold is looked up through a chain: the default controller, its selected kind, its ball,
  // and the ball's target. The chain has to be complete before the first frame, or that frame
  // would drop the flag.
  a.props->levitate = true;
  // A push as well as gravity has to be cancelled: at -3 units a second, thirty frames at sixty a
  // second would sink the object by 1.5.
  a.rb->setVelocity({3, -3});
  frames(30);
  EXPECT_TRUE(a.props->levitate);
  EXPECT_EQ(a.rb->gravityScale(), 0);
  EXPECT_NEAR(a.obj->transform().position().y, 5, 0.01f) << "held still in the air";

  ball->getComponent<RotateObject>()->trg = nullptr;
  frames(1);
  EXPECT_FALSE(a.props->levitate) << "released once the handle points elsewhere";
  // Release takes two frames here: the first clears the flag, and gravity is checked only after
  // the second.
  frames(1);
  EXPECT_EQ(a.rb->gravityScale(), 1);
}

// ---- velocity bookkeeping ----

TEST_F(PropertiesTest, StepsMeasureVelocityAndKeepThePreviousOne) {
  Item a = item("A", {0, 10});
  engine.steps(3);
  Vec3 before = a.props->velocity;
  // The step hook samples the body before physics moves it, so the value measured in the fourth
  // step is the body's velocity from before that step.
  float bodyBefore = a.rb->velocity().y;  // steps run before the body moves
  engine.steps(1);
  EXPECT_EQ(a.props->lastVelocity, before);
  EXPECT_FLOAT_EQ(a.props->velocity.y, bodyBefore);
  EXPECT_LT(bodyBefore, 0);

  Item still = item("NoBody", {0, 0}, {1, 1}, "DE_Wood", false);
  // This step stores the starting position; the next one then yields 0 - 1 = -1, a difference per
  // step that is not divided by time.
  engine.steps(1);
  still.obj->transform().setPosition(Vec2{1, 0});
  engine.steps(1);
  EXPECT_FLOAT_EQ(still.props->velocity.x, -1) << "without a body it is the last position minus the present one";
}

TEST_F(PropertiesTest, FastBodiesGetContinuousCollisionAndSlowOnesGiveItUp) {
  Item a = item("A", {0, 0});
  // With gravity off, the body's speed is just what the test sets: 40 must count as fast and 1 as
  // slow. The limit between them is not pinned down.
  a.props->gravity = false;
  frames(1);
  a.rb->setVelocity({40, 0});
  engine.steps(1);
  EXPECT_EQ(a.rb->collisionDetection(), CollisionDetectionMode::Continuous);
  a.rb->setVelocity({1, 0});
  engine.steps(1);
  EXPECT_EQ(a.rb->collisionDetection(), CollisionDetectionMode::Discrete);
}

// ---- joints and constraints ----

TEST_F(PropertiesTest, JointsExcludeConstraintJointsAndABrokenJointDropsItsRecord) {
  Item a = item("A");
  Item b = item("B", {3, 0});
  auto* own = a.obj->addComponent<HingeJoint2D>();
  auto* link = a.obj->addComponent<DistanceJoint2D>();
  link->setConnectedBody(b.rb);
  Constraint c;
  c.constraintId = 4;
  // This record is what marks the joint as a constraint. GetJoints leaves out joints named in such
  // a record, so only the hinge remains in the list.
  c.joint = link;
  a.props->constraints.push_back(c);
  a.props->GetJoints();
  ASSERT_EQ(a.props->joints.size(), 1u);
  EXPECT_EQ(a.props->joints[0].get(), own);

  // Calls the hook directly, so no force is needed to break the joint; the record must go, or it
  // would outlive its joint.
  a.props->onJointBreak(*link);
  EXPECT_TRUE(a.props->constraints.empty());
}

// ---- collision ignores ----

TEST_F(PropertiesTest, IgnoresSurviveDisableAndEnableUnlessRemoved) {
  Item a = item("A");
  Item b = item("B", {0.5f, 0});
  // Does two things: it sets the ignore in the physics engine and records the pair, and the record
  // is what later restores the ignore.
  a.props->AddCollidersIgnore(a.box, b.box);
  ASSERT_TRUE(Physics2D::isIgnoringCollision(*a.box, *b.box));

  // Going past Properties leaves its recorded pair alone, so only the enable hook can bring the
  // ignore back.
  Physics2D::ignoreCollision(*a.box, *b.box, false);  // as if the engine forgot it while inactive
  a.obj->setActive(false);
  a.obj->setActive(true);
  EXPECT_TRUE(Physics2D::isIgnoringCollision(*a.box, *b.box)) << "re-applied from the list on enable";

  // Both the record and the engine's ignore must go; a record left behind would bring the ignore
  // back at the next enable.
  a.props->RemoveCollidersIgnore(a.box, b.box);
  EXPECT_TRUE(a.props->collidersPairs.empty());
  EXPECT_FALSE(Physics2D::isIgnoringCollision(*a.box, *b.box));
  a.obj->setActive(false);
  a.obj->setActive(true);
  EXPECT_FALSE(Physics2D::isIgnoringCollision(*a.box, *b.box)) << "a removed ignore does not come back";
}

TEST_F(PropertiesTest, RemovingAnIgnoreNeedsTheSameOrderAndUpdateDropsDeadPairs) {
  Item a = item("A");
  Item b = item("B", {2, 0});
  a.props->AddCollidersIgnore(a.box, b.box);
  // Swapped arguments match no recorded pair, so the ignore stays. Callers have to remove a pair
  // in the order in which they added it.
  a.props->RemoveCollidersIgnore(b.box, a.box);
  EXPECT_EQ(a.props->collidersPairs.size(), 1u) << "pairs match in order";
  scene.destroy(b.obj);
  frames(1);
  // The pair now refers to a destroyed collider, and this call prunes it from the list.
  a.props->UpdateIgnores();
  EXPECT_TRUE(a.props->collidersPairs.empty());
}

TEST_F(PropertiesTest, PasteCollisionsLiftsToLayer31ForTwoStepsAndRestoresTheStartLayer) {
  Item a = item("A");
  GameObject* part = scene.create("Part", a.obj);
  a.obj->setLayer(8);
  frames(1);  // records the start layer
  EXPECT_EQ(a.props->GetStartLayer(), 8);
  a.obj->setLayer(0);  // changed since: the restore still goes to the recorded layer
  a.props->PasteCollisions();
  EXPECT_EQ(a.obj->layer(), 31);
  EXPECT_EQ(part->layer(), 31);
  // The restore is counted in physics steps: after one the object is still on layer 31, after the
  // second it is back on 8. The child follows its root both ways.
  engine.steps(1);
  EXPECT_EQ(a.obj->layer(), 31);
  engine.steps(1);
  EXPECT_EQ(a.obj->layer(), 8);
  EXPECT_EQ(part->layer(), 8);
}

TEST_F(PropertiesTest, PasteCollisionsOnLayer31DoesNothing) {
  Item a = item("A");
  // Lets the start layer be recorded before the object goes to 31, so that a restore would have
  // another layer to go to.
  frames(1);
  a.obj->setLayer(31);
  size_t routines = Scheduler::instance().routineCount();
  a.props->PasteCollisions();
  // An unchanged count shows that no restore was scheduled; one left pending would take the object
  // off layer 31 within the steps below.
  EXPECT_EQ(Scheduler::instance().routineCount(), routines);
  engine.steps(3);
  EXPECT_EQ(a.obj->layer(), 31);
}

// ---- collider margin ----

struct BoxCase {
  // Recorded and expected are sizes in the object's local units, the same on both axes; scale
  // converts the margin and the minimum from world units.
  float recorded, scale, expected;
};

TEST_F(PropertiesTest, BoxResizeKeepsTheMarginAndTheSmallestSide) {
  // The rule behind the table is max(recorded - kM / scale, 0.003 / scale). At scale 2 a recorded
  // 0.005 falls under the minimum and becomes 0.003 / 2 = 0.0015, while a recorded 0.002 at scale
  // 1 even grows to 0.003.
  const BoxCase cases[] = {
      {1.f, 1.f, 1.f - kM},                // ends exactly the margin narrower
      {kM + 0.003f, 1.f, 0.003f},          // margin plus the minimum: exactly the minimum
      {0.01f, 1.f, 0.003f},                // between the minimum and the margin: the minimum
      {0.002f, 1.f, 0.003f},               // below the minimum: the minimum wins
      {1.f, 2.f, 1.f - kM / 2},            // the margin is in world units
      {0.005f, 2.f, 0.0015f},              // and so is the minimum
  };
  for (const BoxCase& c : cases) {
    Item a = item("A", {0, 0}, {c.recorded, c.recorded});
    a.obj->transform().setLocalScale({c.scale, c.scale, 1});
    // Written by hand so that the result follows from this size and not from whatever start-up
    // recorded.
    a.props->originalBoxCollidersSizes = {{c.recorded, c.recorded}};
    a.props->ResizeColliders();
    EXPECT_NEAR(a.box->size().x, c.expected, 1e-6f) << "recorded " << c.recorded << " at scale " << c.scale;
    EXPECT_NEAR(a.box->size().y, c.expected, 1e-6f);
    scene.destroy(a.obj);
    frames(1);
  }
}

TEST_F(PropertiesTest, MirroredObjectResizesOnceAndSelectionContainersNever) {
  Item a = item("A");
  // The margin must be divided by the absolute scale: with the sign kept, 1 - kM / -1 would make
  // the box wider instead of narrower.
  a.obj->transform().setLocalScale({-1, 1, 1});
  frames(1);
  EXPECT_NEAR(a.box->size().x, 1 - kM, 1e-6f);
  a.box->setSize({0.5f, 0.5f});  // a later resize would undo this
  frames(3);
  EXPECT_EQ(a.box->size().x, 0.5f) << "the absolute scale did not change again";

  // The container is a bare object that stands out only by this name. Under another parent,
  // scaling it to 2 would count as a change of size and shrink the box to 1 - kM / 2.
  GameObject* group = scene.create("SelectedContainer(Clone)");
  Item b = item("B");
  b.obj->transform().setParent(&group->transform());
  group->transform().setLocalScale({2, 2, 1});
  frames(1);
  EXPECT_EQ(b.box->size().x, 1) << "objects moved as a group keep their colliders";
}

TEST_F(PropertiesTest, TurningDoesNotResizeTheColliders) {
  // A turned matrix gives back its scale only to the last bits; that is not a change of size.
  GameObject* arm = scene.create("Arm");
  arm->transform().setLocalScale({1.3f, 1.3f, 1});
  Item a = item("A");
  a.obj->transform().setParent(&arm->transform(), false);
  frames(1);
  a.box->setSize({0.5f, 0.5f});  // a resize would undo this
  // Arm and object turn by different angles, leaving a net turn of 0.3 times deg. The world matrix
  // is thus new in each round while the true scale stays 1.3, so comparing scales bit for bit
  // would not do.
  for (float deg : {10.f, 33.3f, 47.f, 91.f, 137.7f, 203.f, 299.9f}) {
    arm->transform().setLocalRotation(deg);
    a.obj->transform().setLocalRotation(-deg * 0.7f);
    frames(1);
    EXPECT_EQ(a.box->size().x, 0.5f) << "at " << deg << " degrees";
  }
}

TEST_F(PropertiesTest, SetOriginalColliderSizeGrowsTheRecordByTheMargin) {
  Item a = item("A", {0, 0}, {1 - kM / 2, 1 - kM / 2});
  a.obj->transform().setLocalScale({2, 2, 1});
  // The inverse of ResizeColliders: the present box is taken as already shrunk, so at scale 2 the
  // record becomes (1 - kM / 2) + kM / 2 = 1. The scale is stored along with it, because the
  // record is only right together with the scale it was taken at.
  a.props->SetOriginalColliderSize();
  ASSERT_EQ(a.props->originalBoxCollidersSizes.size(), 1u);
  EXPECT_NEAR(a.props->originalBoxCollidersSizes[0].x, 1, 1e-6f);
  EXPECT_EQ(a.props->lastLossyScale, (Vec3{2, 2, 1}));
  frames(1);
  EXPECT_NEAR(a.box->size().x, 1 - kM / 2, 1e-6f) << "no change of scale: no resize";
}

TEST_F(PropertiesTest, PolygonPointsMoveInwardAlongTheirDirection) {
  GameObject* o = scene.create("Poly");
  o->setActive(false);
  auto* poly = o->addComponent<PolygonCollider2D>();
  poly->setPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  auto* props = o->addComponent<Properties>();
  o->setActive(true);
  props->ResizeColliders();
  // Each point moves by kM along its own direction from the origin. For the corner (1, 1) that is
  // split evenly over x and y, so each coordinate loses kM / sqrt(2).
  float d = kM / std::sqrt(2.f);
  EXPECT_NEAR(poly->points()[2].x, 1 - d, 1e-6f);
  EXPECT_NEAR(poly->points()[2].y, 1 - d, 1e-6f);
  EXPECT_NEAR(poly->points()[0].x, -1 + d, 1e-6f);
}

TEST_F(PropertiesTest, ChildCollidersWithoutPropertiesCountAsTheObjects) {
  GameObject* o = scene.create("Body");
  o->setActive(false);
  o->addComponent<Rigidbody2D>();
  GameObject* part = scene.create("Part", o);
  auto* box = part->addComponent<BoxCollider2D>();
  GameObject* limb = scene.create("Limb", o);
  limb->addComponent<BoxCollider2D>();
  // Its own Properties makes the limb responsible for its collider, so the body must not claim it.
  // The body has no box itself; the single recorded size is that of Part.
  limb->addComponent<Properties>();
  auto* props = o->addComponent<Properties>();
  o->setActive(true);
  ASSERT_EQ(props->collidersInChildrenWithoutProperties.size(), 1u);
  EXPECT_EQ(props->collidersInChildrenWithoutProperties[0].get(), box);
  EXPECT_EQ(props->originalBoxCollidersSizes.size(), 1u);
}

TEST_F(PropertiesTest, ACopyTouchesNothingAndFindsItsOwnChildCollidersOnce) {
  Item floor = item("Floor", {0, -1}, {10, 1});
  floor.props->Freeze();
  Item a = item("A", {0, 0});
  GameObject* part = scene.create("Part", a.obj);
  part->addComponent<BoxCollider2D>();
  // The part was added after the object had started, so the list is rebuilt by hand, emptied first
  // so that no older entry can stand beside the new one.
  a.props->collidersInChildrenWithoutProperties.clear();
  a.props->GetCollidersInChildrenWithoutProperties();
  frames(60);
  ASSERT_EQ(a.props->propertiesInCollision.size(), 1u);

  // Placed far from the floor, so a contact found in the copy could only have been taken over from
  // the original.
  GameObject* copy = scene.instantiate(*a.obj, Vec3{20, 20, 0}, 0);
  auto* cp = copy->getComponent<Properties>();
  EXPECT_TRUE(cp->propertiesInCollision.empty());
  // One entry and not two: the list copied from the original and the copy's own search must not
  // add up. The next check makes sure that the entry is the copy's child and not the original's.
  ASSERT_EQ(cp->collidersInChildrenWithoutProperties.size(), 1u);
  EXPECT_EQ(&cp->collidersInChildrenWithoutProperties[0]->gameObject(), &copy->transform().child(0)->gameObject());

  a.rb->setPosition({0, 10});
  // Moving the body does not by itself end the recorded contact; the physics steps have to find
  // that the colliders have parted.
  engine.steps(2);
  EXPECT_TRUE(a.props->propertiesInCollision.empty()) << "parted once no pair of colliders touches";
}

// ---- material ----

TEST_F(PropertiesTest, EachObjectGetsItsOwnWorldMaterialExceptIgnoredRenderers) {
  GameObject* o = scene.create("Lamp");
  o->setActive(false);
  auto* sr = o->addComponent<SpriteRenderer>();
  GameObject* glass = scene.create("Glass", o);
  auto* own = glass->addComponent<SpriteRenderer>();
  auto keep = std::make_shared<Material>("Sprite");
  own->setMaterial(keep);
  GameObject* shade = scene.create("Shade", o);
  auto* shared = shade->addComponent<SpriteRenderer>();
  auto* props = o->addComponent<Properties>();
  // Must be filled before activation, since start-up hands out the shared material. An ignored
  // renderer keeps its own material but is still counted among the three renderers below.
  props->materialIgnoreList.emplace_back(own);
  o->setActive(true);

  ASSERT_TRUE(props->thisMaterial);
  EXPECT_EQ(props->thisMaterial->shader(), "World");
  EXPECT_EQ(&sr->drawMaterial(), props->thisMaterial.get());
  EXPECT_EQ(&shared->drawMaterial(), props->thisMaterial.get());
  EXPECT_EQ(&own->drawMaterial(), keep.get());
  EXPECT_EQ(props->spriteRenderersInChildren.size(), 3u);
  // The fallback of -1 makes a missing seed fail the range check instead of passing as 0.
  float seed = props->thisMaterial->getFloat("_RandomSeed", -1);
  EXPECT_GE(seed, 0);
  EXPECT_LT(seed, 1000);

  Item other = item("Other");
  EXPECT_NE(other.props->thisMaterial, props->thisMaterial) << "materials are per object";
}

TEST_F(PropertiesTest, GlowMapIsPointSampledInTheMaterial) {
  Item a = item("A");
  a.props->meltMap = Texture::create(4, 4);
  // Set to the other mode first, so that the change is seen to come from SetGlowMap; it alters the
  // texture itself, which affects other users of the same texture.
  a.props->meltMap->filter = FilterMode::Bilinear;
  a.props->SetGlowMap();
  EXPECT_EQ(a.props->meltMap->filter, FilterMode::Point);
  EXPECT_EQ(a.props->thisMaterial->getTexture("_MeltMap"), a.props->meltMap);
}

// ---- decals ----

class PropertiesDecalTest : public PropertiesTest {
 protected:
  // The base set-up runs first, then the manager is published. Its only decal kind sits at index
  // 0, which is the number the tests pass to AddDecal.
  void SetUp() override {
    PropertiesTest::SetUp();
    GameObject* m = scene.create("Decals");
    manager = m->addComponent<DecalManager>();
    manager->decals.push_back({"blood", {sprite(20, 20)}});
    GlobalSetting::decalManager = manager;
  }
  DecalManager* manager = nullptr;
};

TEST_F(PropertiesDecalTest, PaintMakesMaskAndSortingGroupOnce) {
  Item a = item("A");
  a.obj->getComponent<SpriteRenderer>()->sortingOrder = 7;
  // A null decal still prepares the object: the mask takes the renderer's sprite and the group
  // takes its sorting order of 7, while the decal list stays empty.
  a.props->Paint(nullptr);
  auto* mask = a.obj->getComponent<SpriteMask>();
  auto* group = a.obj->getComponent<SortingGroup>();
  ASSERT_TRUE(mask && group);
  EXPECT_EQ(mask->sprite, a.obj->getComponent<SpriteRenderer>()->sprite);
  EXPECT_EQ(group->sortingOrder, 7);
  a.props->Paint(nullptr);
  EXPECT_EQ(a.obj->getComponents<SpriteMask>().size(), 1u);
  EXPECT_TRUE(a.props->decals.empty());

  Item b = item("B", {3, 0});
  // A mask sprite of the object's own wins over the renderer's sprite.
  b.props->decalMask = sprite(10, 10);
  b.props->Paint(nullptr);
  EXPECT_EQ(b.obj->getComponent<SpriteMask>()->sprite, b.props->decalMask);
}

TEST_F(PropertiesDecalTest, MoreThanTenDecalChildrenFadeTheOldest) {
  Item a = item("A", {0, 0}, {5, 5});
  std::vector<GameObject*> made;
  // The decals lie 0.3 apart, so none is close enough to replace its neighbour, and only the limit
  // on their number can remove one.
  for (int i = 0; i < 11; ++i) made.push_back(manager->AddDecal(a.obj, 0, {-2.f + 0.3f * i, 0}, {}, Color::white()));
  for (GameObject* d : made) ASSERT_NE(d, nullptr);
  for (GameObject* d : made) EXPECT_FALSE(d->getComponent<DecalDestroyer>()->isFadingOut()) << "ten or fewer before each paint";
  EXPECT_EQ(a.props->decalsCount, 10) << "counted before the new decal is parented";

  GameObject* twelfth = manager->AddDecal(a.obj, 0, {1.5f, 1}, {}, Color::white());
  ASSERT_NE(twelfth, nullptr);
  EXPECT_TRUE(made[0]->getComponent<DecalDestroyer>()->isFadingOut()) << "eleven children: the oldest fades";
  EXPECT_FALSE(made[1]->getComponent<DecalDestroyer>()->isFadingOut());
  // Twelve were made and the fading one has left the list, which gives eleven. It leaves the
  // manager's list at the same moment, though its object is still there to fade.
  EXPECT_EQ(a.props->decals.size(), 11u);
  EXPECT_EQ(std::count(manager->decalsList.begin(), manager->decalsList.end(), Ref<GameObject>(made[0])), 0);
}

TEST_F(PropertiesDecalTest, ACloseDecalReplacesTheOlderOneAtOnce) {
  Item a = item("A", {0, 0}, {3, 3});
  GameObject* first = manager->AddDecal(a.obj, 0, {0.5f, 0.5f}, {}, Color::white());
  GameObject* far = manager->AddDecal(a.obj, 0, {0.5f, 0.7f}, {}, Color::white());
  // Lies 0.05 from the first decal and about 0.21 from the far one, so only the first is replaced.
  // Two entries remain with the manager.
  GameObject* second = manager->AddDecal(a.obj, 0, {0.55f, 0.5f}, {}, Color::white());
  ASSERT_TRUE(first && far && second);
  EXPECT_TRUE(first->isDestroying()) << "killed, not faded";
  EXPECT_FALSE(far->isDestroying()) << "0.2 away is not close";
  EXPECT_EQ(manager->decalsList.size(), 2u);
}

TEST_F(PropertiesDecalTest, ClearDecalsFadesAndForgetsThem) {
  Item a = item("A", {0, 0}, {3, 3});
  GameObject* d1 = manager->AddDecal(a.obj, 0, {0, 0}, {}, Color::white());
  GameObject* d2 = manager->AddDecal(a.obj, 0, {1, 0}, {}, Color::white());
  // Both lists are emptied at once, but the objects fade out first; that is why d1 and d2 can
  // still be read below.
  a.props->ClearDecals();
  EXPECT_TRUE(a.props->decals.empty());
  EXPECT_TRUE(manager->decalsList.empty());
  EXPECT_TRUE(d1->getComponent<DecalDestroyer>()->isFadingOut());
  EXPECT_TRUE(d2->getComponent<DecalDestroyer>()->isFadingOut());
}

TEST_F(PropertiesDecalTest, IgnoreDecalsPaintsNothing) {
  Item a = item("A");
  a.props->ignoreDecals = true;
  // The refusal has to come before the object is prepared for decals: the caller gets null and no
  // mask is left behind.
  EXPECT_EQ(manager->AddDecal(a.obj, 0, {0, 0}, {}, Color::white()), nullptr);
  EXPECT_FALSE(a.obj->getComponent<SpriteMask>());
}

}  // namespace
