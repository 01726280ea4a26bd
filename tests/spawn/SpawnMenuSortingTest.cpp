/*
 * Turns small catalogues of tabs, categories and buttons into menu pages and checks the result
 * against the menu's own lists and the scene. Tests that open a menu first register the catalogue,
 * and write any save files, because menu() reads both while it builds the pages. From then on the
 * menu works from SpawnButtonsList::localSpawnButtonList, so a test that changes the list must
 * call UpdateSaves() to see new buttons. The remaining tests cover mirroring, pasting copied
 * objects, the copy button, the mod list and the filler that short pages receive.
 */
#include "spawn/SpawnMenuSorting.h"

#include "SpawnFixture.h"
#include "platform/gui/Layout.h"
#include "spawn/GhostRenderer.h"

namespace {

using eng::GameObject;

// Gives n buttons named prefix0, prefix1 and so on, all sharing one template and having neither
// path nor icon. With n = 0 the list is empty, which the layout test uses for an empty category.
std::vector<SpawnButton> buttons(GameObject* tpl, int n, const std::string& prefix = "Item") {
  std::vector<SpawnButton> out;
  for (int i = 0; i < n; ++i) out.push_back(SpawnButton{prefix + std::to_string(i), "", nullptr, tpl});
  return out;
}

// The rows hang under the page's first child, not under the page itself. Both lookups use at(), so
// a missing page or an empty one throws instead of reading past the end.
GameObject& content(SpawnMenuSorting& m, size_t page) { return *m.pages().at(page)->children().at(0); }

struct RowShape {
  std::vector<int> rows;  // buttons per row
  int fillers = 0;
};

// Reads the layout back from the scene. A child counts as a row only if it has a
// HorizontalLayoutGroup, and a cell of a row counts as a button if a Spawner sits somewhere in it,
// otherwise as a filler. Fillers are summed over all rows, not kept per row.
RowShape shape(GameObject& content) {
  RowShape s;
  for (auto& c : content.children()) {
    if (!c->getComponent<eng::HorizontalLayoutGroup>()) continue;
    int n = 0;
    for (auto& cell : c->children()) {
      if (cell->getComponentInChildren<Spawner>(true)) ++n;
      else ++s.fillers;
    }
    s.rows.push_back(n);
  }
  return s;
}

TEST_F(SpawnTest, CategoriesAreLaidOutInRowsOfThreeWithAFillerAfterAFinalPair) {
  // Only a last row of two gets a filler. Five buttons give a row of 3 and a row of 2 with one
  // filler, while four give 3 and 1 with none, and zero buttons give no row at all.
  struct Case {
    int buttons;
    std::vector<int> rows;
    int fillers;
  } cases[] = {{0, {}, 0}, {1, {1}, 0}, {2, {2}, 1}, {3, {3}, 0}, {4, {3, 1}, 0}, {5, {3, 2}, 1}, {6, {3, 3}, 0}, {8, {3, 3, 2}, 1}};
  GameObject* tpl = item("Crate");
  std::vector<SpawnButtonList> tabs;
  // Each case gets a tab of its own, so page i belongs to cases[i]. The size check below must hold
  // before the loop may index by i.
  for (auto& c : cases) tabs.push_back(tab("T" + std::to_string(c.buttons), "Cat", buttons(tpl, c.buttons)));
  catalogue(tabs);
  SpawnMenuSorting* m = menu();
  ASSERT_EQ(m->pages().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].buttons);
    RowShape s = shape(content(*m, i));
    EXPECT_EQ(s.rows, cases[i].rows);
    EXPECT_EQ(s.fillers, cases[i].fillers);
  }
}

TEST_F(SpawnTest, ButtonsCarryTheirItemLabelAndIconAndOnlyTheFirstPageShows) {
  GameObject* crate = item("Crate");
  auto icon = sprite();
  // The image component refers to its sprite by name, so the sprite needs the same name here and
  // in the registry for the comparison with "crate_icon" to mean anything.
  icon->name = "crate_icon";
  eng::Sprites::add("crate_icon", icon);
  catalogue({tab("Props", "Wood", {SpawnButton{"Crate", "", icon, crate}}),
             tab("Saves", "Clipboard", {SpawnButton{"Copy", "Copy.vyxsave", nullptr, nullptr}})});
  SpawnMenuSorting* m = menu();
  ASSERT_EQ(m->buttonsGO.size(), 2u);
  GameObject* b = m->buttonsGO[0].get();
  EXPECT_EQ(b->name, "Crate");
  // The order of a button's children matters: child 0 carries the ghost and child 1 is the delete
  // control, which is checked further down.
  auto* ghost = b->children()[0]->getComponent<GhostRenderer>();
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->root.get(), crate);
  auto* sp = b->getComponentInChildren<Spawner>(true);
  ASSERT_TRUE(sp);
  EXPECT_EQ(sp->GO.get(), crate);
  EXPECT_EQ(sp->gameObject().getComponent<eng::UiImage>()->sprite, "crate_icon");
  EXPECT_EQ(SpawnMenuSorting::labelOf(*b)->getComponent<eng::Text>()->text, "Crate");
  // The Copy button is known by its label, is a save button, and has no delete control.
  EXPECT_EQ(m->copyButton.get(), m->buttonsGO[1].get());
  ASSERT_EQ(m->saveButtonsGO.size(), 1u);
  EXPECT_EQ(m->saveButtonsGO[0].get(), m->buttonsGO[1].get());
  EXPECT_FALSE(m->buttonsGO[1]->children()[1]->activeSelf());
  // Spawner and ghost find the menu from where they sit in the button.
  EXPECT_EQ(ghost->menu(), m);
  EXPECT_TRUE(m->pages()[0]->activeSelf());
  EXPECT_FALSE(m->pages()[1]->activeSelf());
  // After the menu is built both handles point at one and the same list, not at two equal copies.
  EXPECT_EQ(SpawnButtonsList::localSpawnButtonList.get(), SpawnButtonsList::spawnButtonList.get());
}

TEST_F(SpawnTest, TheSavesFolderListsValidSavesInTheLastCategoryOfTheLastTab) {
  // Two dots show how the label is made: it ends at the first dot, giving "a", while the path
  // keeps the whole file name so that the save can still be found.
  writeSave("a.b.vyxsave", saveText());
  writeSave("Copy.vyxsave", saveText());
  writeSave("notes.txt", saveText());
  // These six files each fail in another way: text cut short, an icon that is no picture, a stated
  // size of 65535, a width of 0, a 300 by 300 picture against a stated 64 by 64, and no icon at
  // all. Each must be left out without stopping the scan of the others.
  writeSave("broken.vyxsave", "{\"icon\":[1,2");
  writeSave("notpng.vyxsave", R"({"icon":[1,2,3],"iconSize":{"x":64,"y":64}})");
  writeSave("hugeicon.vyxsave", saveText(64, 64, R"({"x":65535.0,"y":65535.0})"));
  writeSave("zeroicon.vyxsave", saveText(64, 64, R"({"x":0.0,"y":64.0})"));
  writeSave("bigpng.vyxsave", saveText(300, 300, R"({"x":64.0,"y":64.0})"));
  writeSave("noicon.vyxsave", R"({"versionId":1})");
  catalogue({tab("Props", "Wood", {}),
             SpawnButtonList{"Saves", {Category{"Clipboard", {SpawnButton{"Copy", "Copy.vyxsave", nullptr, nullptr}}},
                                       Category{"Saves", {}}}}});
  // Capturing has to start before menu(), since the broken saves are reported while the menu is
  // being built.
  eng::LogCapture log;
  SpawnMenuSorting* m = menu();
  // The list holds one entry although two valid saves exist: Copy.vyxsave is passed over here
  // because it has its own button in the Clipboard category, and it is not reported as broken
  // either.
  auto& saves = SpawnButtonsList::localSpawnButtonList->back().category.back().buttons;
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].name, "a");
  EXPECT_EQ(saves[0].path, "a.b.vyxsave");
  ASSERT_TRUE(saves[0].Icon);
  EXPECT_EQ(saves[0].Icon->rect.w, 64);
  EXPECT_EQ(saves[0].Icon->pixelsPerUnit, 100);
  for (const char* bad : {"broken", "notpng", "hugeicon", "zeroicon", "bigpng", "noicon"})
    EXPECT_EQ(log.count(std::string("Broken save: ") + bad + ".vyxsave"), 1) << bad;
  EXPECT_FALSE(log.contains("Broken save: Copy"));
  EXPECT_FALSE(log.contains("notes"));
  // The save's button can be deleted; the Copy button cannot.
  ASSERT_EQ(m->saveButtonsGO.size(), 2u);
  EXPECT_FALSE(m->saveButtonsGO[0]->children()[1]->activeSelf());
  EXPECT_TRUE(m->saveButtonsGO[1]->children()[1]->activeSelf());
  EXPECT_TRUE(eng::isFolder(data / "Saves"));
}

TEST_F(SpawnTest, ModsArePlacedByTypeAndCategoryWithCustomCategoriesInLowerCase) {
  GameObject* gun = item("ModGun");
  catalogue({tab("Props", "Wood", {}), tab("Weapons", "Guns", {}), tab("Saves", "Saves", {})});
  // "Sci-Fi" and "SCI-FI" both become "sci-fi", so Laser opens the new category and Blaster joins
  // it. The custom name counts only when the category is "Custom", which is why "ignored" creates
  // nothing for Pistol mod.
  SpawnButtonsList::modedObjects = {
      ModedObject{"Plank mod", "1", "Wood", "", "Props", gun, nullptr},
      ModedObject{"Laser", "2", "Custom", "Sci-Fi", "Weapons", gun, nullptr},
      ModedObject{"Blaster", "3", "Custom", "SCI-FI", "Weapons", gun, nullptr},
      ModedObject{"Lost", "4", "Wood", "", "NoSuchTab", gun, nullptr},
      ModedObject{"Pistol mod", "5", "Guns", "ignored", "Weapons", gun, nullptr},
  };
  eng::LogCapture log;
  SpawnMenuSorting* m = menu();
  auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  ASSERT_EQ(tabs[0].category[0].buttons.size(), 1u);
  EXPECT_EQ(tabs[0].category[0].buttons[0].name, "Plank mod");
  ASSERT_EQ(tabs[1].category.size(), 2u);
  EXPECT_EQ(tabs[1].category[0].buttons.size(), 1u);  // Pistol mod: its category exists
  EXPECT_EQ(tabs[1].category[1].name, "sci-fi");
  ASSERT_EQ(tabs[1].category[1].buttons.size(), 2u);
  EXPECT_EQ(tabs[1].category[1].buttons[1].name, "Blaster");
  EXPECT_EQ(tabs[1].category[1].buttons[1].Object.get(), gun);
  EXPECT_TRUE(log.contains("0 Props"));
  // One line is logged per placed mod, made of the tab's index and name. Three mods go to Weapons
  // at index 1, hence three lines.
  EXPECT_EQ(log.count("1 Weapons"), 3);
  EXPECT_FALSE(log.contains("NoSuchTab"));
  // Five mods went in, but Lost names a tab that does not exist and is dropped without a log line,
  // leaving four buttons.
  EXPECT_EQ(m->buttonsGO.size(), 4u);
}

TEST_F(SpawnTest, ALaterHolderGivesWayButBringsItsCatalogue) {
  catalogue({tab("First", "A", {})});
  GameObject* first = scene.find(SpawnButtonsList::kHolderName);
  EXPECT_TRUE(first->persistent);
  catalogue({tab("Second", "B", {}), tab("Saves", "S", {})});
  frame();
  EXPECT_EQ(scene.findObjectsOfType<SpawnButtonsList>().size(), 1u);
  EXPECT_EQ(scene.find(SpawnButtonsList::kHolderName), first);
  // The second catalogue replaces the first instead of being added to it: appending would give 1 +
  // 2 = 3 tabs. The surviving object is still the first holder.
  ASSERT_EQ(SpawnButtonsList::spawnButtonList->size(), 2u);
  EXPECT_EQ(SpawnButtonsList::spawnButtonList->front().name, "Second");
}

TEST_F(SpawnTest, UpdateSavesRebuildsOnlyTheLastPage) {
  GameObject* crate = item("Crate");
  writeSave("one.vyxsave", saveText());
  catalogue({tab("Props", "Wood", buttons(crate, 2)), tab("Saves", "Saves", {})});
  SpawnMenuSorting* m = menu();
  GameObject* propsPage = m->pages()[0];
  ASSERT_EQ(m->saveButtonsGO.size(), 1u);
  // No file two.vyxsave is written, so the second button below can come only from this list entry:
  // the rebuild follows the list, not just the folder.
  SpawnButtonsList::localSpawnButtonList->back().category.back().buttons.push_back(
      SpawnButton{"two", "two.vyxsave", nullptr, nullptr});
  m->UpdateSaves();
  frame();
  ASSERT_EQ(m->pages().size(), 2u);
  // Comparing addresses proves that the Props page was kept, not replaced by an equal one.
  EXPECT_EQ(m->pages()[0], propsPage);
  EXPECT_EQ(m->saveButtonsGO.size(), 2u);
  // Two Props buttons and two saves make 4. If the old page's button stayed in the list, the count
  // would be 5.
  EXPECT_EQ(m->buttonsGO.size(), 4u);
  for (auto& b : m->buttonsGO) EXPECT_TRUE(b.get());
  EXPECT_EQ(shape(content(*m, 1)).rows, std::vector<int>{2});
}

TEST_F(SpawnTest, MirroringEasesOverRealTimeAndTwiceReturnsToOne) {
  GameObject* crate = item("Crate");
  catalogue({tab("Props", "Wood", buttons(crate, 4))});
  SpawnMenuSorting* m = menu();
  m->Revert();
  EXPECT_EQ(m->targetScale, -1);
  // A single frame of 0.1 s must land strictly between the two ends. The twenty frames of 0.05 s
  // that follow add a full second, after which the scale has to equal the target exactly, not just
  // come near it.
  frame(0.1f);
  float mid = m->buttonsGO[0]->transform().localScale().x;
  EXPECT_GT(mid, -1);
  EXPECT_LT(mid, 1);
  for (int i = 0; i < 20; ++i) frame(0.05f);
  for (auto& b : m->buttonsGO) {
    EXPECT_EQ(b->transform().localScale().x, -1);
    GameObject* label = SpawnMenuSorting::labelOf(*b);
    EXPECT_EQ(label->transform().localScale().x, -1);
    // Flipped twice over: the text reads the right way round.
    EXPECT_GT(label->transform().lossyScale().x, 0);
    // The icon is flipped once, as the items will be.
    EXPECT_TRUE(b->getComponentInChildren<Spawner>(true)->mirrored());
  }
  m->Revert();
  for (int i = 0; i < 20; ++i) frame(0.05f);
  for (auto& b : m->buttonsGO) EXPECT_EQ(b->transform().localScale().x, 1);
  EXPECT_FALSE(m->buttonsGO[0]->getComponentInChildren<Spawner>(true)->mirrored());
}

TEST_F(SpawnTest, PasteMovesTheCopiedObjectsOutAndRemovesTheContainer) {
  catalogue({tab("Saves", "Saves", {})});
  SpawnMenuSorting* m = menu();
  GameObject* box = scene.create("CopyContainer(Clone)");
  // The box stands away from the origin so that a lost offset would show. A is 1 right of and 1
  // above it, so leaving the parent with only its local position would put A at (1, 1) instead of
  // (6, 2).
  box->transform().setPosition(eng::Vec3{5, 1, 0});
  GameObject* inner = scene.create("Inner", box);
  GameObject* a = scene.create("A", inner);
  GameObject* b = scene.create("B", inner);
  a->transform().setPosition(eng::Vec3{6, 2, 0});
  b->transform().setPosition(eng::Vec3{-1, 3, 0});
  m->Paste(box);
  // A null container is accepted and leaves the objects pasted before it untouched.
  m->Paste(nullptr);
  frame();
  EXPECT_FALSE(scene.find("CopyContainer(Clone)"));
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), nullptr);
  EXPECT_EQ(a->transform().position(), (eng::Vec3{6, 2, 0}));
  EXPECT_EQ(b->transform().position(), (eng::Vec3{-1, 3, 0}));
}

TEST_F(SpawnTest, GetCopyPointsTheCopyButtonAtTheCopyTemplate) {
  GameObject* tpl = item("CopyContainer");
  catalogue({tab("Saves", "Clipboard", {SpawnButton{"Copy", "Copy.vyxsave", nullptr, nullptr}})});
  GlobalSetting::spawnMenu.reset();
  SpawnMenuSorting* m = menu();
  // The catalogue entry has no object, so the button starts out empty. It is filled only once copy
  // is set and GetCopy() is called, in that order, and the spawner and the ghost must both end up
  // with the same template.
  EXPECT_FALSE(m->copyButton->getComponentInChildren<Spawner>(true)->GO);
  m->copy = tpl;
  m->GetCopy();
  EXPECT_EQ(m->copyButton->getComponentInChildren<Spawner>(true)->GO.get(), tpl);
  EXPECT_EQ(m->copyButton->children()[0]->getComponent<GhostRenderer>()->root.get(), tpl);
}

TEST_F(SpawnTest, ModListKeepsReadableModsAndWithActivationOnlyActiveOnes) {
  auto dir = data / "Mods";
  std::filesystem::create_directories(dir);
  ASSERT_TRUE(eng::writeFileAtomic(dir / "on.vyxmod", R"({"name":"on","isActivated":true})").ok());
  ASSERT_TRUE(eng::writeFileAtomic(dir / "off.vyxmod", R"({"name":"off","isActivated":false})").ok());
  // This file has the right ending but its text is cut short, while other.txt is readable but has
  // the wrong ending. Both must be missing from the list.
  ASSERT_TRUE(eng::writeFileAtomic(dir / "broken.vyxmod", R"({"name":)").ok());
  ASSERT_TRUE(eng::writeFileAtomic(dir / "other.txt", R"({})").ok());
  auto all = SpawnMenuSorting::GetList(false);
  // A folder is listed in no particular order, so the result is sorted before it is compared.
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"off.vyxmod", "on.vyxmod"}));
  EXPECT_EQ(SpawnMenuSorting::GetList(true), std::vector<std::string>{"on.vyxmod"});
  // A folder that does not exist gives an empty list instead of an error.
  EXPECT_TRUE(SpawnMenuSorting::GetList(false, (data / "missing").string()).empty());
}

}  // namespace

namespace {
// Counts fillers that are direct children of a page, unlike those in the rows that shape() counts.
// One that is already being destroyed may still be among the children and must not be counted
// twice with its replacement.
int pageFillers(GameObject& page) {
  int n = 0;
  for (auto& c : page.children())
    if (c->name == "Filler" && !c->isDestroying()) ++n;
  return n;
}
}  // namespace

// Pages other than the first are hidden while they are built: each must still fill itself each
// time it is shown, not only the first one.
TEST_F(SpawnTest, EveryShortPageGetsItsFillerEachTimeItIsShown) {
  GameObject* tpl = item("Crate");
  catalogue({tab("A", "Cat", buttons(tpl, 1)), tab("B", "Cat", buttons(tpl, 2)), tab("C", "Cat", buttons(tpl, 1))});
  SpawnMenuSorting* m = menu();
  // Takes a copy of the page list, whose pointers stay usable because nothing below rebuilds the
  // pages.
  auto pages = m->pages();
  ASSERT_EQ(pages.size(), 3u);
  for (int i = 0; i < 5; ++i) frame(0.02f);
  EXPECT_EQ(pageFillers(*pages[0]), 1);
  // The second round returns to pages that have already been filled once. The count must be 1
  // again, neither 0 because the filler was not renewed nor 2 because the old one stayed.
  for (int round = 0; round < 2; ++round)
    for (size_t shown = 0; shown < pages.size(); ++shown) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", page " << shown);
      // Exactly one page is active at a time, and the five frames after the switch give the layout
      // time to settle before the filler is measured.
      for (size_t i = 0; i < pages.size(); ++i) pages[i]->setActive(i == shown);
      for (int i = 0; i < 5; ++i) frame(0.02f);
      EXPECT_EQ(pageFillers(*pages[shown]), 1);
      auto* filler = pages[shown]->transform().find("Filler");
      ASSERT_TRUE(filler);
      // A filler of zero height would satisfy the count and yet fill nothing, so its size is
      // checked too.
      EXPECT_GT(eng::rectOf(filler->gameObject()).size().y, 0);
    }
}
