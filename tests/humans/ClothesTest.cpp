// Garments from their real templates: dressing all parts at the first touch, weight, collisions,
// bursting, and undo in one step.
#include "HumanFixture.h"
#include "humans/Wear.h"
#include "world/UndoBehaviour.h"
#include "saves/SaveData.h"

using namespace eng;

namespace {

// Each test starts with its own floating human that has settled, so masses and positions read at
// the top of a test are at rest.
class ClothesTest : public HumanTest {
 protected:
  void SetUp() override {
    HumanTest::SetUp();
    spawnFloatingHuman();
    settle();
  }
  /// The worn parts under a limb.
  std::vector<Wear*> worn(const std::string& limbName) const {
    // Looks at direct children only, since a worn part is re-parented straight under its limb. The
    // limb must still exist, because limbObject() gives null for a burst one and the result is
    // dereferenced here.
    std::vector<Wear*> out;
    for (auto& ch : limbObject(limbName)->children())
      if (auto* w = ch->getComponent<Wear>(); w && w->weared) out.push_back(w);
    return out;
  }
  /// A garment whose group lies at a point (its parts laid out as on a standing human).
  GameObject* garment(const std::string& name, Vec2 at) {
    GameObject* g = Templates::spawn(scene, name, at);
    // ASSERT_NE cannot be used in a function that returns a value, so a missing template is
    // recorded as a failure and null still goes back to the caller.
    EXPECT_NE(g, nullptr) << name;
    return g;
  }
};

}  // namespace

TEST_F(ClothesTest, AShirtDroppedOnTheTorsoDressesTorsoAndBothSleevesAtOnce) {
  // Only the torso part is placed on the human: the sleeves lie a metre away.
  GameObject* g = garment("Shirt", {5, 50});
  settle();
  GameObject* torso = g->transform().find("UpperBody") ? &g->transform().find("UpperBody")->gameObject() : nullptr;
  ASSERT_NE(torso, nullptr);
  // Read before the touch, because dressing adds each part's massAddition to the mass of the limb
  // that wears it.
  float before = body("UpperBody")->mass(), arm = body("UpperArmL")->mass();
  // Only this one body is moved, onto the limb it fits. The two frames after it give the physics
  // time to report the touch that dresses the human.
  torso->getComponent<Rigidbody2D>()->setPosition(limbObject("UpperBody")->transform().position2());
  frames(2, 0.02f);
  ASSERT_EQ(worn("UpperBody").size(), 1u);
  EXPECT_EQ(worn("UpperArmL").size(), 1u) << "the sleeve did not touch, and is worn";
  EXPECT_EQ(worn("UpperArmR").size(), 1u);
  Wear* shirt = worn("UpperBody")[0];
  EXPECT_EQ(shirt->trgObject.get(), limbObject("UpperBody"));
  // A worn part has no body of its own any more; its weight lives on in the limb's body, as the
  // next checks show.
  EXPECT_EQ(shirt->gameObject().getComponent<Rigidbody2D>(), nullptr);
  EXPECT_NEAR(body("UpperBody")->mass(), before + shirt->massAddition, 1e-4f) << "a dressed limb is heavier";
  EXPECT_NEAR(body("UpperArmL")->mass(), arm + worn("UpperArmL")[0]->massAddition, 1e-4f);
  EXPECT_EQ(limb("UpperBody")->clothesIds.size(), 1u);
  // No collisions with its human.
  Collider* cloth = shirt->gameObject().getComponent<Collider>();
  // The worn parts now hang under the human too, so this loop also covers the two sleeves. The
  // torso cloth itself has to be left out.
  for (Collider* c : human->getComponentsInChildren<Collider>(true))
    if (c != cloth && !c->isTrigger()) {
      EXPECT_TRUE(Physics2D::isIgnoringCollision(*cloth, *c)) << c->gameObject().name;
    }
  settle();
  EXPECT_EQ(scene.find("Shirt(Clone)"), nullptr) << "the emptied group is gone";
  (void)g;
}

TEST_F(ClothesTest, ADressedHumanHoldingAnObjectDoesNotCollideWithItThroughItsClothes) {
  GameObject* o = scene.create("Held");
  // 0.3 units is within the hand's reach, and without gravity the box stays there while the scene
  // settles.
  o->transform().setPosition(limb("LowerArmL")->transform().position2() + Vec2{0.3f, 0});
  o->addComponent<Rigidbody2D>()->setGravityScale(0);
  o->addComponent<BoxCollider2D>()->setSize({0.1f, 0.1f});
  o->addComponent<Properties>()->canBeTaken = true;
  settle();
  // The grip comes before the garment, so the sleeve has to learn about an object that is already
  // held.
  limb("LowerArmL")->Active();
  ASSERT_EQ(limb("LowerArmL")->takenObj.get(), o);
  // The jacket has a part for the lower arm, the limb that holds the box, which the three-part
  // shirt lacks.
  GameObject* g = garment("Jacket", {5, 50});
  settle();
  auto* torso = &g->transform().find("UpperBody")->gameObject();
  torso->getComponent<Rigidbody2D>()->setPosition(limbObject("UpperBody")->transform().position2());
  frames(2, 0.02f);
  ASSERT_EQ(worn("LowerArmL").size(), 1u);
  Collider* sleeve = worn("LowerArmL")[0]->gameObject().getComponent<Collider>();
  EXPECT_TRUE(Physics2D::isIgnoringCollision(*sleeve, *o->getComponent<Collider>()));
}

TEST_F(ClothesTest, TrousersOnABodyWhoseLegIsTornOffBurstWhereTheyWouldFitTheTornLeg) {
  HumanController* leg = limb("UpperLegL");
  leg->TearOff();
  settle();
  // Limbs of one connected piece share a rootIndex, so a value different from the head's proves
  // that the leg is separate before the trousers arrive.
  ASSERT_NE(leg->rootIndex, limb("Head")->rootIndex);
  // Moved three units aside so that the trousers cannot touch the leg where they land.
  body("UpperLegL")->setPosition(body("UpperLegL")->position() + Vec2{3, 0});  // lying apart
  GameObject* g = garment("Trousers", {5, 50});
  settle();
  auto* hips = &g->transform().find("LowerBody")->gameObject();
  hips->getComponent<Rigidbody2D>()->setPosition(limbObject("LowerBody")->transform().position2());
  frames(2, 0.02f);
  EXPECT_EQ(worn("LowerBody").size(), 1u) << "the body that was touched is dressed";
  EXPECT_EQ(worn("UpperLegR").size(), 1u);
  EXPECT_EQ(worn("LowerLegR").size(), 1u);
  EXPECT_TRUE(worn("UpperLegL").empty()) << "the torn-off leg is another piece: its part bursts";
  EXPECT_TRUE(worn("LowerLegL").empty());
  settle();
  EXPECT_EQ(scene.find("Trousers(Clone)"), nullptr) << "the burst parts went with their group";
}

TEST_F(ClothesTest, AWornPartBurstsWhenItsLimbGoes) {
  GameObject* g = garment("Shirt", {5, 50});
  settle();
  auto* torso = &g->transform().find("UpperBody")->gameObject();
  torso->getComponent<Rigidbody2D>()->setPosition(limbObject("UpperBody")->transform().position2());
  frames(2, 0.02f);
  ASSERT_EQ(worn("UpperArmL").size(), 1u);
  GameObject* sleeve = &worn("UpperArmL")[0]->gameObject();
  // A Ref turns false once its object is destroyed, while the raw pointer would dangle, so the
  // last check goes through the Ref.
  Ref<GameObject> sleeveRef(sleeve);
  // An area hit adds its damage to damageTicker one for one, so 30000 bursts the arm in a single
  // call.
  limb("UpperArmL")->Hit(limb("UpperArmL")->transform().position2(), 30000);
  frames(2, 0.02f);
  EXPECT_FALSE(sleeveRef) << "gone with its limb";
}

TEST_F(ClothesTest, UndoAfterDressingRemovesTheWholeGarmentInOneStepAndTheWeightGoesWithIt) {
  GameObject* holder = scene.create("Undo");
  auto* undo = holder->addComponent<UndoBehaviour>();
  // Has to be set before the garment is worn for the dressing to be recorded. It is global and
  // outlives the test, so it is reset at the end.
  GlobalSetting::undoBehaviour = undo;
  float before = body("UpperBody")->mass();
  GameObject* g = garment("Shirt", {5, 50});
  settle();
  auto* torso = &g->transform().find("UpperBody")->gameObject();
  torso->getComponent<Rigidbody2D>()->setPosition(limbObject("UpperBody")->transform().position2());
  frames(2, 0.02f);
  ASSERT_EQ(worn("UpperArmR").size(), 1u);
  ASSERT_EQ(undo->history.size(), 1u) << "one entry for the garment";
  EXPECT_EQ(undo->history.back().obj.size(), 3u) << "its three parts";
  // Undo destroys the entry's objects.
  for (auto& r : undo->history.back().obj)
    if (GameObject* o = r.get()) scene.destroy(o);
  undo->history.pop_back();
  settle();
  EXPECT_TRUE(worn("UpperBody").empty());
  EXPECT_TRUE(worn("UpperArmL").empty());
  EXPECT_TRUE(worn("UpperArmR").empty());
  EXPECT_NEAR(body("UpperBody")->mass(), before, 1e-4f);
  EXPECT_TRUE(limb("UpperBody")->clothesIds.empty());
  GlobalSetting::undoBehaviour.reset();
}

TEST_F(ClothesTest, EveryGarmentFitsAWholeHuman) {
  for (const char* name : {"Shirt", "Jacket", "Trousers", "Armour", "ArmyHelmet"}) {
    SCOPED_TRACE(name);
    // A fresh human for each garment keeps the clothes of the previous round out of the count.
    respawnFloating();
    GameObject* g = garment(name, {5, 50});
    settle();
    // Counted while the parts still hang under the group; once worn they belong to the limbs and
    // the group disappears.
    int parts = int(g->getComponentsInChildren<Wear>(true).size());
    ASSERT_GT(parts, 0);
    Wear* first = g->getComponentsInChildren<Wear>(true)[0];
    HumanController* target = nullptr;
    for (HumanController* c : human->getComponentsInChildren<HumanController>(true))
      if (c->partIndex == first->wearIndex) target = c;
    ASSERT_NE(target, nullptr);
    first->gameObject().getComponent<Rigidbody2D>()->setPosition(target->transform().position2());
    frames(2, 0.02f);
    int dressed = 0;
    // Adding the bool counts 1 for each worn part. Touching with the first part alone must bring
    // the count up to all of them.
    for (Wear* w : human->getComponentsInChildren<Wear>(true)) dressed += w->weared;
    EXPECT_EQ(dressed, parts);
  }
}
