/*
 * Presses spawn buttons through Spawner::SpawnAt and checks what is left behind: the placed
 * object, its undo entry, the hints on the camera and the count towards the next advertisement.
 * Most tests use a loose spawner, which needs no menu, and read the result from lastSpawned, the
 * undo history and GlobalSetting. Items are cloned from a template, whereas saves go through the
 * replaceable saves().load function. The deletion tests need a real menu and real files, since
 * deleting a save touches the disk, the list and the buttons together.
 */
#include "spawn/Spawner.h"

#include "SpawnFixture.h"
#include "platform/gui/Selectable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "saves/SettingsData.h"
#include "spawn/GhostRenderer.h"
#include "world/Properties.h"

namespace {

using eng::GameObject;

// Adds a camera, an undo history and a crate template to the base fixture, whose set-up has to run
// first. The raw pointers refer to objects of the scene and must not be deleted here.
class SpawnerTest : public SpawnTest {
 protected:
  void SetUp() override {
    SpawnTest::SetUp();
    cam = camera();
    GameObject* u = scene.create("Undo");
    GlobalSetting::undoBehaviour = u->addComponent<UndoBehaviour>();
    crate = item("Crate");
    crate->addComponent<Properties>();
  }
  /// A loose spawner (as the console makes) for a template or a save file.
  Spawner& spawner(GameObject* tpl, const std::string& path = {}, bool mirroredParent = false) {
    // The flip is put on the parent, not on the icon, because in the menu it is the button around
    // the spawner that is mirrored.
    GameObject* parent = scene.create("ButtonPart");
    if (mirroredParent) parent->transform().setLocalScale({-1, 1, 1});
    GameObject* o = scene.create("Icon", parent);
    auto* s = o->addComponent<Spawner>();
    s->GO = tpl;
    s->path = path;
    return *s;
  }
  size_t undoEntries() { return GlobalSetting::undoBehaviour->history.size(); }
  GameObject* cam = nullptr;
  GameObject* crate = nullptr;
};

TEST_F(SpawnerTest, EveryThirdSpawnAsksForAnAdvertisementAndTheCountStartsAgain) {
  frame();  // the pacer starts its countdown (0 s: an advertisement is always due)
  Spawner& s = spawner(crate);
  eng::LogCapture log;
  s.SpawnAt({0, 0});
  s.SpawnAt({1, 0});
  EXPECT_EQ(GlobalSetting::spawnedObjects, 2);
  EXPECT_FALSE(log.contains("No Ads"));
  // The third spawn brings the count to 3, asks once and sets it back to 0. The fourth therefore
  // leaves it at 1 with no second request.
  s.SpawnAt({2, 0});
  EXPECT_EQ(log.count("No Ads"), 1);
  EXPECT_EQ(GlobalSetting::spawnedObjects, 0);
  s.SpawnAt({3, 0});
  EXPECT_EQ(GlobalSetting::spawnedObjects, 1);
  EXPECT_EQ(log.count("No Ads"), 1);
  EXPECT_EQ(log.count("Spawned Crate"), 4);
}

TEST_F(SpawnerTest, AnItemIsAClonePlacedAtZeroDepthWithItsUndoEntryAndSaveIdentity) {
  // The placeholder takes index 0 so that the crate's id is 1, which shows that the id is the
  // template's position in objectsIDs.
  GameObject* dummy = item("Placeholder");
  saves().objectsIDs = {dummy, crate};
  // The template sits at depth 4 and away from the target, so a clone that kept any part of its
  // position would be noticed.
  crate->transform().setPosition(eng::Vec3{9, 9, 4});
  Spawner& s = spawner(crate);
  s.SpawnAt({2, 3});
  GameObject* c = s.lastSpawned.get();
  ASSERT_TRUE(c);
  EXPECT_NE(c, crate);
  EXPECT_EQ(c->transform().position(), (eng::Vec3{2, 3, 0}));
  EXPECT_TRUE(c->activeInHierarchy());
  EXPECT_EQ(c->getComponent<Properties>()->objectId, 1);
  ASSERT_EQ(undoEntries(), 1u);
  EXPECT_EQ(GlobalSetting::undoBehaviour->history[0].obj.at(0).get(), c);
  // A template the save system does not list cannot be saved.
  GameObject* other = item("Other");
  other->addComponent<Properties>();
  Spawner& s2 = spawner(other);
  s2.SpawnAt({0, 0});
  EXPECT_EQ(s2.lastSpawned->getComponent<Properties>()->objectId, -1);
}

TEST_F(SpawnerTest, AMirroredMenuSpawnsWithScaleMinusOneWhateverTheTemplatesScale) {
  crate->transform().setLocalScale({2, 3, 1});
  Spawner& flipped = spawner(crate, "", true);
  flipped.SpawnAt({0, 0});
  // The mirrored scale replaces the template's instead of multiplying it: (2, 3, 1) becomes (-1,
  // 1, 1), not (-2, 3, 1). An unmirrored spawn keeps (2, 3, 1).
  EXPECT_EQ(flipped.lastSpawned->transform().localScale(), (eng::Vec3{-1, 1, 1}));
  Spawner& plain = spawner(crate);
  plain.SpawnAt({0, 0});
  EXPECT_EQ(plain.lastSpawned->transform().localScale(), (eng::Vec3{2, 3, 1}));
}

TEST_F(SpawnerTest, AnInactiveTemplateIsActivatedAndItsCollidersSized) {
  GameObject* box = item("Box");
  // A clone takes over the inactive state of its template, so the spawner has to switch it on
  // itself.
  box->setActive(false);
  box->addComponent<eng::Rigidbody2D>();
  auto* col = box->addComponent<eng::BoxCollider2D>();
  col->setSize({1, 1});
  box->addComponent<Properties>();
  Spawner& s = spawner(box);
  s.SpawnAt({0, 2});
  GameObject* c = s.lastSpawned.get();
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->activeSelf());
  // Drawn at full size, the collider is shrunk by the margin.
  EXPECT_NEAR(c->getComponent<eng::BoxCollider2D>()->size().x, 1 - Properties::kColliderMargin, 1e-4f);
}

TEST_F(SpawnerTest, ASaveButtonWhoseFileIsMissingDoesNothing) {
  int loads = 0;
  // Counts calls instead of loading, which proves that the missing file is noticed before the save
  // system is asked.
  saves().load = [&](eng::Scene&, const std::string&, bool, eng::Vec3, bool, bool) -> GameObject* {
    ++loads;
    return nullptr;
  };
  Spawner& s = spawner(nullptr, "gone.vyxsave");
  eng::LogCapture log;
  s.SpawnAt({0, 0});
  EXPECT_EQ(loads, 0);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(GlobalSetting::spawnedObjects, 0);
  // A press that places nothing must leave no undo entry, or the next undo would appear to do
  // nothing.
  EXPECT_EQ(undoEntries(), 0u);
}

TEST_F(SpawnerTest, PressingASaveButtonTwicePlacesTwoIndependentCopies) {
  writeSave("house.vyxsave", saveText());
  struct Call {
    std::string name;
    bool mustBeDestroyed, flipped, preview;
  };
  std::vector<Call> calls;
  // Takes the place of the save system's loader: it notes the arguments of each call and returns a
  // holder at the requested place with two parts, as a loaded save would have.
  saves().load = [&](eng::Scene& sc, const std::string& name, bool destroy, eng::Vec3 at, bool flip,
                                bool preview) -> GameObject* {
    calls.push_back({name, destroy, flip, preview});
    GameObject* holder = sc.create("SaveHolder");
    holder->transform().setPosition(at);
    for (const char* part : {"Wall", "Roof"}) {
      GameObject* p = sc.create(part, holder);
      p->addComponent<Properties>();
    }
    return holder;
  };
  Spawner& s = spawner(nullptr, "house.vyxsave", true);
  s.SpawnAt({1, 1});
  // The spawner must not keep the loaded holder as its template. GO stays null, so the second
  // press loads the file again instead of cloning objects that already live in the world.
  EXPECT_FALSE(s.GO);
  s.SpawnAt({4, 1});
  frame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "house.vyxsave");
  EXPECT_FALSE(calls[0].mustBeDestroyed);
  EXPECT_TRUE(calls[0].flipped);
  EXPECT_FALSE(calls[0].preview);
  // The holders dissolved; their parts stay in the world, one undo entry per press.
  EXPECT_FALSE(scene.find("SaveHolder"));
  // Two presses of two parts each give 4 objects. Each undo entry holds both parts of its own
  // press, so one undo takes back a whole save.
  EXPECT_EQ(scene.findObjectsOfType<Properties>().size(), 4u);
  ASSERT_EQ(undoEntries(), 2u);
  EXPECT_EQ(GlobalSetting::undoBehaviour->history[0].obj.size(), 2u);
  EXPECT_NE(GlobalSetting::undoBehaviour->history[0].obj[0].get(), GlobalSetting::undoBehaviour->history[1].obj[0].get());
}

TEST_F(SpawnerTest, HintsComeOneAtATimeAndAWeaponsHintComesFirst) {
  GameObject* gun = item("Pistol");
  gun->tag = "Weapon";
  GlobalSetting::rotationTutorial = item("HintRotation");
  GlobalSetting::contextTutorial = item("HintContext");
  GlobalSetting::selectTutorial = item("HintSelect");
  GlobalSetting::weaponTutorial = item("HintWeapon");
  // Hints are looked up as clones under the camera's first child. The comparison adds 1 per match,
  // so a hint shown twice would give 2.
  auto shown = [&](GameObject* tpl) {
    int n = 0;
    for (auto& c : cam->children()[0]->children()) n += c->name == tpl->name + "(Clone)";
    return n;
  };
  Spawner& s = spawner(crate);
  s.SpawnAt({0, 0});
  EXPECT_EQ(shown(GlobalSetting::rotationTutorial.get()), 1);
  Spawner& w = spawner(gun);
  // The rotation hint has been used up by the crate, so the context hint could come now, but the
  // weapon's own hint goes ahead of it and only one is shown per spawn.
  w.SpawnAt({0, 0});
  EXPECT_EQ(shown(GlobalSetting::weaponTutorial.get()), 1);
  EXPECT_EQ(shown(GlobalSetting::contextTutorial.get()), 0);
  // Over these four spawns the context and select hints each come once and the two earlier ones do
  // not return, which makes 4 in all.
  s.SpawnAt({0, 0});
  s.SpawnAt({0, 0});
  w.SpawnAt({0, 0});
  s.SpawnAt({0, 0});
  EXPECT_EQ(shown(GlobalSetting::rotationTutorial.get()), 1);
  EXPECT_EQ(shown(GlobalSetting::contextTutorial.get()), 1);
  EXPECT_EQ(shown(GlobalSetting::selectTutorial.get()), 1);
  EXPECT_EQ(shown(GlobalSetting::weaponTutorial.get()), 1);
  EXPECT_EQ(cam->children()[0]->children().size(), 4u);
}

TEST_F(SpawnerTest, ACopyContainerIsSizedWhileOpenAndUnpackedOnTheNextFrame) {
  catalogue({tab("Saves", "Saves", {})});
  menu();
  GameObject* box = scene.create("CopyContainer", eng::Templates::holder(scene));
  box->addComponent<CopyContainerRemover>();
  GameObject* inner = scene.create("Objects", box);
  // The inner object is inactive in the template and must still be so in the fresh clone. Its
  // contents come into play only when the container is unpacked.
  inner->setActive(false);
  GameObject* part = scene.create("Part", inner);
  // The part lies 1 to the right of the container, which is spawned at x = 3, so it must end up at
  // x = 4 once it has no parent.
  part->transform().setLocalPosition({1, 0, 0});
  auto* col = part->addComponent<eng::BoxCollider2D>();
  col->setSize({1, 1});
  part->addComponent<Properties>();
  eng::Templates::adopt(*box, "CopyContainer");
  Spawner& s = spawner(box, "Copy.vyxsave");
  s.SpawnAt({3, 0});
  // This pointer may be used only until the frames below have run, because unpacking removes the
  // container. The part is then looked up by name instead.
  GameObject* c = s.lastSpawned.get();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "CopyContainer(Clone)");
  EXPECT_FALSE(c->children()[0]->activeSelf());
  frame();
  frame();
  EXPECT_FALSE(scene.find("CopyContainer(Clone)"));
  GameObject* placed = scene.find("Part");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->parent(), nullptr);
  EXPECT_NEAR(placed->transform().position().x, 4, 1e-5f);
  // Recorded grown by the margin, shrunk back by it: the size the template was drawn at.
  EXPECT_NEAR(placed->getComponent<eng::BoxCollider2D>()->size().x, 1, 1e-4f);
}

TEST_F(SpawnerTest, DeletingASaveRemovesOneButtonAndRefusesTheCopyBuffer) {
  writeSave("twin.vyxsave", saveText());
  writeSave("Copy.vyxsave", saveText());
  catalogue({SpawnButtonList{"Saves", {Category{"Saves", {}}}}});
  SpawnMenuSorting* m = menu();
  auto& saves = SpawnButtonsList::localSpawnButtonList->back().category.back().buttons;
  // Two entries now share one path and one file. Deleting must take away one of them and leave the
  // other, so the list ends with 1 entry and not 0.
  saves.push_back(saves.at(0));  // a second button with the same path
  m->UpdateSaves();
  frame();
  ASSERT_EQ(m->saveButtonsGO.size(), 2u);
  // Refused are the copy buffer, a name without the save ending and an empty path. Only an
  // ordinary save may go.
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {{"Copy.vyxsave", false}, {"notes.txt", false}, {"", false}, {"twin.vyxsave", true}};
  for (auto& c : cases) {
    Spawner& s = spawner(nullptr, c.path);
    EXPECT_EQ(s.canDelete(), c.allowed) << c.path;
    // Called even where canDelete() is false, so that DeleteSave() has to refuse by itself and
    // cannot rely on its caller having asked.
    s.DeleteSave();
  }
  frame();
  EXPECT_TRUE(eng::pathExists(data / "Saves" / "Copy.vyxsave"));
  EXPECT_FALSE(eng::pathExists(data / "Saves" / "twin.vyxsave"));
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(m->saveButtonsGO.size(), 1u);
}

TEST_F(SpawnerTest, TheDeleteConfirmationDeletesOnlyOnYes) {
  writeSave("keep.vyxsave", saveText());
  writeSave("drop.vyxsave", saveText());
  catalogue({SpawnButtonList{"Saves", {Category{"Saves", {}}}}});
  SpawnMenuSorting* m = menu();
  ASSERT_EQ(m->saveButtonsGO.size(), 2u);
  // Searches the menu's current buttons at each call instead of keeping pointers, as a deletion
  // changes them. It gives null for an unknown path, so callers must name a save that is listed.
  auto spawnerOf = [&](const std::string& path) -> Spawner* {
    for (auto& b : m->saveButtonsGO)
      if (auto* s = b->getComponentInChildren<Spawner>(true); s && s->path == path) return s;
    return nullptr;
  };
  ASSERT_TRUE(spawnerOf("keep.vyxsave")->openConfirmation);
  // Presses the first button of that name in the scene and gives false if there is none. The frame
  // after "No" lets the first dialog go before the second is opened, so that "Yes" belongs to
  // drop.vyxsave.
  auto press = [&](const char* name) {
    for (auto* b : scene.findObjectsOfType<eng::Button>())
      if (b->gameObject().name == name) return b->press();
    return false;
  };
  spawnerOf("keep.vyxsave")->DeleteSaveConfirmation();
  EXPECT_TRUE(press("No"));
  frame();
  spawnerOf("drop.vyxsave")->DeleteSaveConfirmation();
  EXPECT_TRUE(press("Yes"));
  frame();
  EXPECT_TRUE(eng::pathExists(data / "Saves" / "keep.vyxsave"));
  EXPECT_FALSE(eng::pathExists(data / "Saves" / "drop.vyxsave"));
  EXPECT_FALSE(scene.find("UI_DeleteConfirmation(Clone)"));
}

}  // namespace
