// Clothes and dressings on a saved human: they come back on the same limbs from the limbs'
// clothesIds, are not saved a second time as parts, leave the saved health as it was, and a
// clothing number that names anything else than clothing builds nothing.
#include "SaveFixture.h"

#include "humans/Bandage.h"
#include "humans/HumanController.h"
#include "humans/Splint.h"
#include "humans/Wear.h"

namespace {

using eng::GameObject;
using eng::Ref;

class SaveClothesTest : public SaveTest {
 protected:
  /// Every limb's clothesIds and the names of what is worn on it.
  std::vector<std::string> worn(GameObject& human) {
    // One string is built per limb in the order the hierarchy yields them, for example "LowerLegL:
    // 5 [bandage]". Comparing two of these lists therefore checks limb order, the ids and the kind
    // of each worn piece at once.
    std::vector<std::string> out;
    for (auto* h : human.getComponentsInChildren<HumanController>()) {
      std::string s = h->gameObject().name + ":";
      for (int id : h->clothesIds) s += " " + std::to_string(id);
      for (auto& c : h->gameObject().children()) {
        // An object marked for destruction stays in the child list until the flush, and would
        // otherwise be counted as worn.
        if (c->isDestroying()) continue;
        auto* w = c->getComponent<Wear>();
        auto* b = c->getComponent<Bandage>();
        auto* sp = c->getComponent<Splint>();
        // Child objects that carry none of the three components, or whose weared flag is off, add
        // nothing to the string.
        if ((w && w->weared) || (b && b->weared) || (sp && sp->weared)) s += " [" + std::string(w ? "wear" : b ? "bandage" : "splint") + "]";
      }
      out.push_back(s);
    }
    return out;
  }
  // Loads a save as a group, sets the group's children free in the world and returns the first of
  // them. The result is null when the load fails or the group is empty.
  GameObject* loadAt(const std::string& name, eng::Vec2 at) {
    GameObject* g = sys->Load(name + ".vyxsave", false, eng::Vec3(at, 0), false, false);
    if (!g) return nullptr;
    g->transform().setPosition(eng::Vec3(at, 0));
    // Taken before the children are detached, because afterwards the group's list no longer leads
    // to them.
    GameObject* first = g->children().empty() ? nullptr : g->children()[0].get();
    std::vector<eng::Transform*> kids;
    // The transforms are collected first, since setParent changes the very child list that would
    // be iterated.
    for (auto& c : g->children()) kids.push_back(&c->transform());
    for (auto* t : kids) t->setParent(nullptr, true);
    // The group may go only now that its children have left it; destroyed earlier, it would take
    // them along.
    scene.destroy(g);
    scene.flushDestroy();
    return first;
  }
};

TEST_F(SaveClothesTest, AJacketABandageAndASplintComeBackOnTheirLimbs) {
  GameObject* human = place("Human", {0, 2});
  frames(2);
  GameObject* jacket = place("Jacket", {0, 2});
  HumanController* upper = limbOf(*human, "UpperBody");
  ASSERT_TRUE(jacket && upper);
  // A garment consists of several pieces. Each goes to the first limb whose partIndex equals the
  // piece's wearIndex, and the break keeps it from being put on a second limb.
  for (Wear* w : jacket->getComponentsInChildren<Wear>(true))
    for (auto* h : human->getComponentsInChildren<HumanController>())
      if (h->partIndex == w->wearIndex) {
        w->WearToObj(&h->gameObject(), h->rootIndex);
        break;
      }
  scene.destroy(jacket);
  HumanController* shin = limbOf(*human, "LowerLegL");
  HumanController* arm = limbOf(*human, "LowerArmR");
  ASSERT_TRUE(shin && arm);
  place("Bandage", {0, 0})->getComponent<Bandage>()->WearToObj(&shin->gameObject(), false);
  place("Splint", {0, 0})->getComponent<Splint>()->WearToObj(&arm->gameObject(), false);
  frames(2);
  int jacketId = sys->indexOf(eng::Templates::find("Jacket"));
  EXPECT_EQ(upper->clothesIds, std::vector<int>{jacketId}) << "the worn jacket carries its save identity";
  ASSERT_FALSE(shin->clothesIds.empty());
  ASSERT_FALSE(arm->clothesIds.empty());
  // Set after dressing, so an effect that putting on a dressing has on health is already past. If
  // loading dressed the limbs with the same effect, 40 and 55 would no longer match.
  shin->health = 40;
  arm->health = 55;
  std::vector<std::string> before = worn(*human);

  std::vector<Ref<GameObject>> sel{human};
  sys->Save("dressed", 1, sel);
  auto save = saves::readSave(readText(saveFile("dressed")));
  ASSERT_TRUE(save.ok());
  ASSERT_EQ(save->saveObjectContainers.size(), 1u) << "a worn bandage is not an object of its own";
  for (const SaveObjectChild& c : save->saveObjectContainers[0].saveObjectChildren)
    EXPECT_TRUE(c.isHuman) << c.childName << " is worn, not a part of the human";
  // The first human has to be gone before loading, because the search for loose garments further
  // down covers the whole scene.
  scene.destroy(human);
  scene.flushDestroy();

  eng::LogCapture log;
  GameObject* back = loadAt("dressed", {3, 2});
  ASSERT_TRUE(back);
  frames(2);
  EXPECT_FALSE(log.contains("Invalid child object"));
  EXPECT_FALSE(log.contains("Broken save"));
  EXPECT_EQ(worn(*back), before);
  EXPECT_FLOAT_EQ(limbOf(*back, "LowerLegL")->health, 40) << "putting the dressing back on heals nothing";
  EXPECT_FLOAT_EQ(limbOf(*back, "LowerArmR")->health, 55);
  // Nothing of the garment is left loose in the world.
  int loose = 0;
  for (Wear* w : scene.findObjectsOfType<Wear>())
    if (!w->weared && !w->gameObject().isDestroying()) ++loose;
  EXPECT_EQ(loose, 0);
}

TEST_F(SaveClothesTest, AClothingNumberThatIsNotClothingBuildsNothing) {
  GameObject* human = place("Human", {0, 2});
  frames(2);
  // Two numbers name real templates that are not clothing, one lies past the end of the list and
  // one is negative, so both the range and the kind of template are put to the test.
  limbOf(*human, "Head")->clothesIds = {sys->indexOf(eng::Templates::find("Human")), 99999, -3,
                                        sys->indexOf(eng::Templates::find("Bomb"))};
  std::vector<Ref<GameObject>> sel{human};
  sys->Save("odd clothes", 1, sel);
  scene.destroy(human);
  scene.flushDestroy();
  // Counted once the first human is gone. loadAt destroys its group and leaves the loaded human as
  // a root, so exactly one more root is expected; a wrongly built Human or Bomb would raise the
  // number.
  size_t roots = scene.roots().size();
  eng::LogCapture log;
  GameObject* back = loadAt("odd clothes", {0, 2});
  ASSERT_TRUE(back);
  frames(1);
  EXPECT_EQ(scene.roots().size(), roots + 1) << "only the human is built";
  EXPECT_TRUE(limbOf(*back, "Head")->clothesIds.empty());
  EXPECT_TRUE(log.contains("is not clothing"));
}

}  // namespace

namespace {
// Objects placed from a mod are saved by their identifier through the save system's item
// resolver and re-created from it; without the mod they are left out and named.
TEST_F(SaveClothesTest, AModItemIsSavedByItsIdentifierAndBuiltFromTheInstalledMod) {
  // The resolver is static and would outlive the test. A destructor restores it even when a failed
  // ASSERT returns early, so later tests do not inherit these lambdas.
  struct Reset {
    ~Reset() { SaveSystem::itemResolver = {}; }
  } reset;
  GameObject* modTemplate = eng::Templates::find("Crate");
  ASSERT_TRUE(modTemplate);
  // An empty identifier marks an ordinary object, which is saved by its template number instead.
  SaveSystem::itemResolver.identify = [](const GameObject& o) {
    return o.name == "ModBox" ? std::string("tester.box") : std::string();
  };
  // The Crate template stands in for the mod's item, so the load can build it without a mod being
  // installed.
  SaveSystem::itemResolver.find = [modTemplate](const std::string& id) {
    return id == "tester.box" ? modTemplate : nullptr;
  };
  GameObject* box = place("Crate", {1, 1});
  box->name = "ModBox";
  box->getComponent<Properties>()->objectId = -1;  // not an item of the template list
  GameObject* crate = place("Crate", {3, 1});
  std::vector<Ref<GameObject>> sel{box, crate};
  sys->Save("with mod", 1, sel);
  auto save = saves::readSave(readText(saveFile("with mod")));
  ASSERT_TRUE(save.ok());
  ASSERT_EQ(save->saveObjectContainers.size(), 2u) << "the mod item is kept although it has no template number";
  EXPECT_EQ(save->saveObjectContainers[0].saveObjects.modedObjectId, "tester.box");
  EXPECT_EQ(save->saveObjectContainers[1].saveObjects.modedObjectId, "");

  GameObject* g = sys->Load("with mod.vyxsave", false, {}, false, false);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->children().size(), 2u);
  scene.destroy(g);
  scene.flushDestroy();

  // Only the lookup is replaced, and the same file is read again: the identifier is still in the
  // save but now leads to no template.
  SaveSystem::itemResolver.find = [](const std::string&) -> GameObject* { return nullptr; };
  eng::LogCapture log;
  g = sys->Load("with mod.vyxsave", false, {}, false, false);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->children().size(), 1u) << "the rest of the save is placed";
  EXPECT_TRUE(log.contains("Left out, not installed: tester.box"));
}
}  // namespace
