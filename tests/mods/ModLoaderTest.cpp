// Loading mods at scene start: the listing and loading passes spread over frames, the registry,
// the on-screen log and the notices of broken files; and the mod list screen's switch.
#include "ModFixture.h"
#include "mods/GetModsList.h"
#include "mods/ModExamples.h"
#include "mods/ModLoader.h"
#include "mods/ModRig.h"
#include "humans/HumanController.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/SpawnRig.h"
#include "spawn/Spawner.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Toggle.h"
#include "platform/render/Camera.h"
#include "ui/LogMessage.h"
#include "ui/UISmoothSlide.h"

namespace {

using eng::GameObject;

// The fixture fills the static tab list before any loader runs, records log lines, and offers
// helpers that start a scene and read back the results. The tests write files first, run
// startScene, then compare the registry, the notices and the log, since one pass leaves traces in
// all three.
struct ModLoaderTest : ModTest {
  void SetUp() override {
    ModTest::SetUp();
    loadTemplates();
    std::vector<SpawnButtonList> tabs;
    // The order of these tabs matters: the log names a type by its index here ("2 Misc") and the
    // menu test reads tabs[0], tabs[1] and tabs[2]. The categories start without buttons, so a
    // button found later comes from a mod.
    tabs.push_back(SpawnButtonList{"Props", {Category{"Wood", {}}}});
    tabs.push_back(SpawnButtonList{"Humans", {Category{"Humans", {}}}});
    tabs.push_back(SpawnButtonList{"Misc", {Category{"Other", {}}}});
    *SpawnButtonsList::spawnButtonList = tabs;
    logId = eng::Log::subscribe([this](eng::LogType, std::string_view text) { lines.emplace_back(text); });
  }
  void TearDown() override {
    // The callback holds this fixture's address and appends to its lines, so it has to be removed
    // before the fixture is destroyed.
    eng::Log::unsubscribe(logId);
    ModTest::TearDown();
  }
  /// A scene start: a main camera with its canvas and the loader, run until the pass is over.
  ModLoader& startScene(int maxFrames = 400, bool withShippedMods = false) {
    GameObject* cam = scene.create("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<eng::Camera>();
    GameObject* canvas = scene.create("Canvas", cam);
    canvas->addComponent<eng::Canvas>();
    ModLoader& l = mods::buildModLoader(scene, *cam, *canvas);
    // This must happen before the first frame, when the loader starts its work; otherwise the
    // shipped mods would join the registry and upset the exact lists the tests compare.
    if (!withShippedMods) l.builtInMods.clear();
    // One frame runs even when maxFrames is 0, so a test that counts frames itself gets the loader
    // back with its pass begun but not finished.
    frames(1);
    // The limit keeps a pass that never ends from hanging the run. The method returns the loader
    // in either case, so a caller that needs the pass to be over relies on the limit being large
    // enough.
    for (int i = 0; i < maxFrames && l.loading(); ++i) frames(1);
    return l;
  }
  /// A scene change: everything but the persistent objects goes.
  void nextScene() {
    eng::Scene::registerScene("ModsTestEmpty", [](eng::Scene&) {});
    // The load is requested and then applied at once, without running a frame in between, so the
    // next startScene builds its camera and loader in the new scene.
    scene.loadScene("ModsTestEmpty");
    scene.applyPendingLoad();
  }
  // Counts whole lines that are equal to the text, not lines that merely contain it, and covers
  // everything logged since the vector was last cleared.
  size_t count(const std::string& line) const { return size_t(std::count(lines.begin(), lines.end(), line)); }
  std::vector<std::string> notices() {
    std::vector<std::string> out;
    // Notices on their way out are skipped, because a destroyed object can still be found until
    // the destruction is flushed. The order is that of the search, so tests expecting several
    // notices sort them first.
    for (LogMessage* m : scene.findObjectsOfType<LogMessage>())
      if (!m->gameObject().isDestroying() && m->text) out.push_back(m->text->text);
    return out;
  }
  // Gives the names in registry order, which is the order of loading. The registry is static and
  // outlives a scene, so after a second start it holds the mods of both passes.
  std::vector<std::string> registered() const {
    std::vector<std::string> out;
    for (auto& m : SpawnButtonsList::modedObjects) out.push_back(m.name);
    return out;
  }
  // Builds a valid record in the older layout. The 10 x 6 picture at 100 pixels per unit measures
  // 0.1 x 0.06 units, the size of its one box collider. A test that installs a shorter material
  // list must pass an index within that list.
  ModObject oldMod(int materialIndex = 11) {
    ModObject o;
    o.convertVersion.text = "1";
    o.type = "Misc";
    o.category = "Other";
    o.icon = png(4, 4);
    o.iconWidth = o.iconHeight = 4;
    o.mainTexture = png(10, 6);
    o.mainTextureWidth = 10;
    o.mainTextureHeight = 6;
    o.pixelsPerUnit = 100;
    o.collidersJson.push_back(mods::writeCollider(collider(0, {0.1f, 0.06f}, {}, materialIndex)));
    return o;
  }
  int logId = 0;
  std::vector<std::string> lines;
};

// Three files cover three outcomes: a mod is registered, a file without the mod extension is
// passed over in silence, and a mod file with broken JSON gives one notice that is also logged
// once.
TEST_F(ModLoaderTest, AValidModIsRegisteredAndTextOrBrokenFilesGetOneNotice) {
  writeModFile("a.vyxmod", mods::writeMod(objectMod({collider(0, {0.5f, 0.5f})})));
  writeModFile("b.txt", "just some text");
  writeModFile("c.vyxmod", "{ this is not json");
  startScene();
  EXPECT_EQ(registered(), std::vector<std::string>{"a"});
  EXPECT_EQ(notices(), std::vector<std::string>{"c.vyxmod is corrupted! Broken JSON!"});
  EXPECT_EQ(count("c.vyxmod is corrupted! Broken JSON!"), 1u);
  const ModedObject& m = SpawnButtonsList::modedObjects[0];
  EXPECT_EQ(m.id, "Test1");
  EXPECT_EQ(m.type, "Misc");
  ASSERT_TRUE(m.Object);
  // The registered object is a template: it stays inactive so that it takes no part in the scene,
  // and it hangs under a persistent root so that a scene change does not destroy it.
  EXPECT_FALSE(m.Object->activeInHierarchy());
  EXPECT_TRUE(m.Object->transform().root().gameObject().persistent);
  EXPECT_EQ(m.Object->getComponent<ModedObjectData>()->id, "Test1");
  ASSERT_TRUE(m.icon);
  // The icon is also looked up by name in the shared sprite table, so registering a mod has to add
  // it there as well as keep the pointer.
  EXPECT_TRUE(eng::Sprites::has(m.icon->name));
}

// Four files fail at different points and the good one comes last by name, so finding it
// registered shows that no earlier failure ended the pass.
TEST_F(ModLoaderTest, UnknownTypesAndBadFilesAreReportedAndThePassGoesOn) {
  ModObjectN nope = objectMod();
  nope.type = "Nope";
  writeModFile("1nope.vyxmod", mods::writeMod(nope));
  ModObjectN badMaterial = objectMod({collider(0, {1, 1}, {}, 40)});
  writeModFile("2material.vyxmod", mods::writeMod(badMaterial));
  // This is valid JSON with a number where the list of parts belongs, so it gets past the parser
  // and fails only when the record is read.
  writeModFile("3parts.vyxmod", R"({"convertVersion":2,"type":"Misc","parts":5})");
  ModObjectN human = objectMod();
  human.modType = 1;  // one part for a human of fourteen limbs
  writeModFile("4human.vyxmod", mods::writeMod(human));
  writeModFile("5good.vyxmod", mods::writeMod(objectMod()));
  startScene();
  EXPECT_EQ(registered(), std::vector<std::string>{"5good"});
  std::vector<std::string> n = notices();
  std::sort(n.begin(), n.end());
  // Only the unknown type has a reason after "corrupted!". The other three failures in the current
  // layout leave the text ending in a space, which the comparison includes.
  EXPECT_EQ(n, (std::vector<std::string>{"1nope.vyxmod is corrupted! Unknown type: Nope", "2material.vyxmod is corrupted! ",
                                         "3parts.vyxmod is corrupted! ", "4human.vyxmod is corrupted! "}));
  // Each file's step ran once; the clones of the broken ones are gone.
  EXPECT_EQ(count("Reading file"), 5u);
  // The number is the type's index among the tabs, with -1 for a type that was not found; compare
  // "2 Misc" for the third tab.
  EXPECT_EQ(count("-1 Nope"), 1u);
  // Destroyed clones stay among the children until the flush, so counting before it would include
  // the failed files' clones. Afterwards only the template of 5good is left.
  scene.flushDestroy();
  EXPECT_EQ(ModLoader::templatesHolder(scene).children().size(), 1u);
}

TEST_F(ModLoaderTest, ASceneWithoutASpawnMenuTakesTheTypesFromTheCatalogue) {
  // The main menu at the first start: no spawn menu has filled the tabs yet.
  SpawnButtonsList::spawnButtonList->clear();
  ModObjectN props = objectMod({collider(0, {0.5f, 0.5f})});
  props.type = "Props";
  writeModFile("a.vyxmod", mods::writeMod(props));
  ModObjectN alien = objectMod();
  alien.type = "Alien";
  writeModFile("b.vyxmod", mods::writeMod(alien));
  startScene();
  EXPECT_EQ(registered(), std::vector<std::string>{"a"});
  // The catalogue is a real check and not a way to let any type through: Props is accepted while
  // Alien is still refused, with the same notice as when the tabs are filled.
  EXPECT_EQ(notices(), std::vector<std::string>{"b.vyxmod is corrupted! Unknown type: Alien"});
}

TEST_F(ModLoaderTest, AnOlderLayoutFileLoadsInSixFramesWithItsStepsLogged) {
  ModObject o = oldMod();
  o.canFloat = true;
  writeModFile("old.vyxmod", mods::writeMod(o));
  ModLoader& l = startScene(0);  // listing: the first frame
  int framesToLoad = 0;
  // The limit of 50 ends the loop if the loader never finishes; the exact count below then fails
  // instead of the test hanging.
  while (l.loading() && framesToLoad < 50) {
    frames(1);
    ++framesToLoad;
  }
  EXPECT_EQ(framesToLoad, 7);  // the listing's frame for the file, then six, then the end
  std::vector<std::string> want = {"Reading file", "Loading icon", "Loading texture", "Loading properties",
                                   "Loading colliders", "Converting", "2 Misc", "Done"};
  std::vector<std::string> got;
  // Other log lines are dropped but order and repeats are kept, so a step that ran twice or out of
  // turn would make the two lists differ.
  for (auto& s : lines)
    if (std::find(want.begin(), want.end(), s) != want.end()) got.push_back(s);
  EXPECT_EQ(got, want);
  // Two lines stay on screen.
  scene.flushDestroy();
  ASSERT_EQ(l.logs.size(), 2u);
  EXPECT_EQ(l.logs[0]->getComponent<eng::Text>()->text, "2 Misc");
  EXPECT_EQ(l.logs[1]->getComponent<eng::Text>()->text, "Done");
  // The loader's list and the container's children must agree: a line that leaves the list has to
  // be destroyed as an object too, or the panel would keep growing.
  EXPECT_EQ(l.logsContainer->children().size(), 2u);
  ASSERT_EQ(registered(), std::vector<std::string>{"old"});
  GameObject* t = SpawnButtonsList::modedObjects[0].Object.get();
  // Layer 8 is the result of canFloat, which the test set on the record before writing it.
  EXPECT_EQ(t->layer(), 8);
  // oldMod sets no identifier, so the name of the file without its extension takes that place.
  EXPECT_EQ(t->getComponent<ModedObjectData>()->id, "old");
  // The panel slid to its open place and stays there.
  auto* slide = l.logsMenu->getComponent<UISmoothSlide>();
  EXPECT_TRUE(slide->hold);
}

TEST_F(ModLoaderTest, OlderLayoutFailuresNameTheirStepAndTheNextFileLoads) {
  // With three names in the list, index 5 in the first file is past the end while index 1 is
  // DE_Wood. The other files use 1, so their colliders are valid and only the fault planted in
  // them can show.
  GlobalSetting::physicMaterials = {"8G_Metal", "DE_Wood", "AA_Rubber"};
  writeModFile("a.vyxmod", mods::writeMod(oldMod(5)));
  ModObject nope = oldMod(1);
  nope.type = "Nope";
  writeModFile("b.vyxmod", mods::writeMod(nope));
  ModObject ppu = oldMod(1);
  // A sprite's size in units is its pixels divided by this number, so 10 / 0 has no usable result
  // and the file fails at the texture step, before its colliders.
  ppu.pixelsPerUnit = 0;
  writeModFile("c.vyxmod", mods::writeMod(ppu));
  writeModFile("d.vyxmod", mods::writeMod(oldMod(1)));
  startScene();
  std::vector<std::string> n = notices();
  std::sort(n.begin(), n.end());
  EXPECT_EQ(n, (std::vector<std::string>{"a.vyxmod is corrupted! Broken colliders data!",
                                         "b.vyxmod is corrupted! Unknown type: Nope",
                                         "c.vyxmod is corrupted! Broken texture!"}));
  EXPECT_EQ(registered(), std::vector<std::string>{"d"});
}

TEST_F(ModLoaderTest, TheSecondSceneStartRegistersOnlyNewFiles) {
  writeModFile("a.vyxmod", mods::writeMod(objectMod()));
  startScene();
  ASSERT_EQ(registered(), std::vector<std::string>{"a"});
  // The address is kept to show later that the very same template survives, and not an equal one
  // built again from the file.
  GameObject* firstTemplate = SpawnButtonsList::modedObjects[0].Object.get();
  // A changed file keeps its loaded version; a new file is loaded.
  ModObjectN changed = objectMod();
  changed.type = "Props";
  writeModFile("a.vyxmod", mods::writeMod(changed));
  ModObjectN b = objectMod();
  // Without an identifier in the record, the id falls back to the file name, so "b" is expected
  // below.
  b.uniqueId = "";
  b.customCategory = "Guns";
  writeModFile("b.vyxmod", mods::writeMod(b));
  // Clearing the log here makes the later count cover the second pass alone. One "Reading file"
  // then means that only b was read, although a had changed on disk.
  lines.clear();
  nextScene();
  startScene();
  EXPECT_EQ(registered(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(count("Reading file"), 1u);
  EXPECT_EQ(SpawnButtonsList::modedObjects[0].Object.get(), firstTemplate);  // kept across the scene change
  EXPECT_EQ(SpawnButtonsList::modedObjects[0].type, "Misc");
  EXPECT_EQ(SpawnButtonsList::modedObjects[1].id, "b");
  // The custom category is stored in lower case ("Guns" becomes "guns"), which is what lets the
  // menu merge spellings that differ only in case.
  EXPECT_EQ(SpawnButtonsList::modedObjects[1].customCategory, "guns");
  // OverWrite forgets a mod so that the next pass loads the file afresh.
  ModPacker::OverWrite("a");
  EXPECT_EQ(registered(), std::vector<std::string>{"b"});
  nextScene();
  startScene();
  // A forgotten mod goes to the end of the registry when it is loaded again, so a now follows b
  // and its new type, Props, is found at index 1.
  EXPECT_EQ(registered(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(SpawnButtonsList::modedObjects[1].type, "Props");
}

TEST_F(ModLoaderTest, AnEmptyFolderHidesThePanelAndEveryFrameBuildsAtMostOneMod) {
  ModLoader& empty = startScene();
  // With no files there is nothing to report, so the log panel is switched off instead of standing
  // open and empty.
  EXPECT_FALSE(empty.logsMenu->activeSelf());
  nextScene();
  for (int i = 0; i < 6; ++i) {
    ModObjectN m = objectMod();
    m.uniqueId = "same";  // two files with one identifier are both registered
    writeModFile("m" + std::to_string(i) + ".vyxmod", mods::writeMod(m));
  }
  ModLoader& l = startScene(0);
  size_t before = 0;
  int framesRun = 0;
  while (l.loading() && framesRun < 100) {
    frames(1);
    ++framesRun;
    // The bound is on growth within one frame, since before is updated on each turn. Frames that
    // add nothing, such as those of the listing, pass too.
    EXPECT_LE(SpawnButtonsList::modedObjects.size(), before + 1);
    before = SpawnButtonsList::modedObjects.size();
  }
  EXPECT_EQ(SpawnButtonsList::modedObjects.size(), 6u);
  EXPECT_GE(framesRun, 12);  // six frames of listing, then one per file
}

TEST_F(ModLoaderTest, TheNextMenuShowsModsByTypeAndCategoryWithCustomCategoriesMergedCaseBlind) {
  struct File {
    const char* name;
    const char* type;
    const char* category;
    const char* custom;
  } files[] = {{"a.vyxmod", "Props", "Wood", ""},  {"b.vyxmod", "Misc", "Custom", "Guns"},
               {"c.vyxmod", "Misc", "Custom", "GUNS"}, {"d.vyxmod", "Humans", "Nope", ""}};
  for (const File& f : files) {
    ModObjectN m = objectMod();
    m.type = f.type;
    m.category = f.category;
    m.customCategory = f.custom;
    writeModFile(f.name, mods::writeMod(m));
  }
  startScene();
  ASSERT_EQ(SpawnButtonsList::modedObjects.size(), 4u);
  // The menu built after the pass holds them.
  spawn::MenuPresets& p = spawn::menuPresets(scene);
  GameObject* canvas = scene.create("MenuCanvas");
  canvas->addComponent<eng::Canvas>();
  GameObject* menuObj = scene.create("SpawnMenu", canvas);
  eng::rectOf(*menuObj).setSizeDelta({340, 500});
  // The object stays inactive while the presets are assigned. Switching it on afterwards starts
  // the menu with the presets in place; started earlier, it would have none to build from.
  menuObj->setActive(false);
  auto* menu = menuObj->addComponent<SpawnMenuSorting>();
  menu->categoryPreset = p.category;
  menu->horizontalContainerPreset = p.row;
  menu->verticalContainerPreset = p.page;
  menu->buttonPreset = p.button;
  menu->spawnEmpty = p.filler;
  menuObj->setActive(true);
  frames(1);
  // The menu works on its own local copy of the tabs, so the results are read from there and not
  // from the list that SetUp filled.
  const auto& tabs = *SpawnButtonsList::localSpawnButtonList;
  auto names = [](const Category& c) {
    std::vector<std::string> out;
    for (auto& b : c.buttons) out.push_back(b.name);
    return out;
  };
  EXPECT_EQ(names(tabs[0].category[0]), std::vector<std::string>{"a"});
  // Tab 2 had one category, Other. The files b and c ask for "Guns" and "GUNS", which become a
  // single extra category, so the count is 2 and not 3.
  ASSERT_EQ(tabs[2].category.size(), 2u);
  EXPECT_EQ(tabs[2].category[1].name, "guns");
  EXPECT_EQ(names(tabs[2].category[1]), (std::vector<std::string>{"b", "c"}));
  ASSERT_EQ(tabs[1].category.size(), 2u);  // a category that is not in the tab: the custom one, ""
  EXPECT_EQ(tabs[1].category[1].name, "");
  // A button places a live copy of the mod, named after it, carrying its identifier.
  Spawner* spawner = nullptr;
  for (auto& b : menu->buttonsGO)
    if (b && b->name == "a") spawner = b->getComponentInChildren<Spawner>(true);
  ASSERT_TRUE(spawner);
  spawner->SpawnAt({2, 3});
  frames(2);
  GameObject* placed = spawner->lastSpawned.get();
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->name, "a(Clone)");
  EXPECT_TRUE(placed->activeInHierarchy());
  EXPECT_EQ(placed->getComponent<ModedObjectData>()->id, "Test1");
  // Placing a copy activates the copy only; if the template woke up, the mod itself would start to
  // live in the scene.
  EXPECT_FALSE(SpawnButtonsList::modedObjects[0].Object->activeInHierarchy());
}

TEST_F(ModLoaderTest, TheModListShowsEveryModAndItsSwitchRewritesOnlyTheFlag) {
  writeModFile("a.vyxmod", mods::writeMod(objectMod({collider(1, {0.3f, 0})})));
  writeModFile("b.vyxmod", mods::writeMod(oldMod()));
  writeModFile("c.vyxmod", "not json");
  GameObject* canvas = scene.create("Canvas");
  canvas->addComponent<eng::Canvas>();
  GetModsList& list = mods::buildModList(scene, *canvas, {10, 10});
  list.gameObject().setActive(true);
  frames(2);
  // fileNames holds the broken file too, while the buttons leave it out, so an index in one need
  // not fit the other. Here the broken file sorts last, so indexes 0 and 1 still match.
  EXPECT_EQ(list.fileNames, (std::vector<std::string>{"a.vyxmod", "b.vyxmod", "c.vyxmod"}));
  std::vector<ModButtonLinks*> buttons = list.container->getComponentsInChildren<ModButtonLinks>();
  ASSERT_EQ(buttons.size(), 2u);  // the broken file is left out
  EXPECT_EQ(buttons[0]->text->text, "a");
  EXPECT_TRUE(buttons[0]->toggle->isOn());
  std::string before = readModFile("a.vyxmod");
  // The press rewrites the file before it returns: the text is read back on the next line without
  // a frame in between.
  buttons[0]->toggle->press();
  std::string after = readModFile("a.vyxmod");
  auto j = mods::parseModText(after);
  ASSERT_TRUE(j.ok());
  // The fallback is the opposite of the expected value, so a missing flag would fail the check
  // instead of passing by default.
  EXPECT_FALSE(eng::readBool(*j, "isActivated", true));
  std::string expected = before;
  // The text "isActivated":true with its quotes and colon is 18 characters long. Comparing the
  // whole file after this one replacement shows that key order, spacing and number formats were
  // left untouched.
  expected.replace(expected.find("\"isActivated\":true"), 18, "\"isActivated\":false");
  EXPECT_EQ(after, expected);
  // The older file (written switched off) stays in its layout.
  EXPECT_FALSE(buttons[1]->toggle->isOn());
  buttons[1]->toggle->press();
  auto old = mods::parseModText(readModFile("b.vyxmod"));
  EXPECT_FALSE(mods::isCurrentLayout(*old));
  // The older layout keeps its version as text, so rewriting the flag must not turn it into a
  // number or raise it to the current version.
  EXPECT_EQ(eng::readString(*old, "convertVersion"), "1");
  EXPECT_TRUE(eng::readBool(*old, "isActivated", false));
  // Switched off, a mod still loads.
  list.gameObject().setActive(false);
  startScene();
  EXPECT_EQ(registered(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(ModLoaderTest, TheShippedExamplesAreWhatThePackerMakesAndTheyAllLoad) {
  auto made = mods::makeExampleMods(scene, materials);
  ASSERT_TRUE(made.ok()) << made.message();
  ASSERT_EQ(made->size(), 3u);
  // The same records as the packer makes now, pictures aside (the art may be redrawn; then the
  // files are made again with SANDBOX_WRITE_EXAMPLE_MODS=<assets/mods>).
  auto withoutPictures = [](const std::string& text) {
    // Both texts are parsed, stripped of pictures and written out compactly, so only the remaining
    // data is compared and not the layout of the text. The checks for "parts" and "modHuman" are
    // there because not every record has them.
    eng::Json j = *mods::parseModText(text);
    for (const char* k : {"icon", "mainTexture"}) j.erase(k);
    if (j.contains("parts"))
      for (auto& p : j["parts"]) p.erase("mainTexture");
    if (j.contains("modHuman"))
      for (auto& h : j["modHuman"]) {
        h.erase("secondTextures");
        h.erase("thirdTextures");
      }
    return eng::dumpCompact(j);
  };
  for (const mods::ExampleMod& m : *made) {
    SCOPED_TRACE(m.fileName);
    std::filesystem::path shipped = mods::shippedModsFolder() / m.fileName;
    // With the variable set, the loop writes the files and skips the comparison, so such a run
    // does not check the shipped files against the packer.
    if (const char* dir = std::getenv("SANDBOX_WRITE_EXAMPLE_MODS")) {
      ASSERT_TRUE(eng::writeFileAtomic(std::filesystem::path(dir) / m.fileName, m.text).ok());
      continue;
    }
    auto text = eng::readFile(shipped, 1u << 26);
    ASSERT_TRUE(text.ok()) << shipped;
    EXPECT_EQ(withoutPictures(*text), withoutPictures(m.text));
  }
  // Every scene's loader takes them after the player's own files, which win by name; nothing
  // is written to the player's folder.
  ModObjectN own = objectMod();
  // The type marks this file as the player's own, so finding Props at index 0 below proves which
  // OldBarrel was taken.
  own.type = "Props";
  writeModFile("OldBarrel.vyxmod", mods::writeMod(own));
  startScene(400, true);
  EXPECT_TRUE(notices().empty());
  // Three names and not four: the shipped OldBarrel is skipped because its name is already
  // registered, and the other two follow after the player's file.
  EXPECT_EQ(registered(), (std::vector<std::string>{"OldBarrel", "GlowBox", "Greenskin"}));
  EXPECT_EQ(SpawnButtonsList::modedObjects[0].type, "Props");
  // The search has to include inactive objects, because the template and its limbs are not active.
  EXPECT_EQ(SpawnButtonsList::modedObjects[2].Object->getComponentsInChildren<HumanController>(true).size(), 14u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data / "Mods"), {}), 1);
}

}  // namespace
