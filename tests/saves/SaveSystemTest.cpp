// Saving groups of objects and placing them back: the file layout players exchange, the name
// rules, the copy buffer, atomic writes, broken and hostile files, and a scene that comes back
// the same.
#include "SaveFixture.h"

#include <signal.h>
#include <sys/wait.h>

#include "humans/Head.h"
#include "humans/HumanController.h"
#include "mechanics/Mechanic.h"
#include "saves/SettingsData.h"
#include "platform/io/Png.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

using eng::GameObject;
using eng::Ref;

// Nibble text writes each byte as two characters, high half first, each being '0' plus the half's
// value. Halves of 10 to 15 therefore become the characters ':' to '?' and not letters: 0x4E gives
// '4' and '>', 0x0D gives '0' and '='.
TEST(SaveFormat, NibbleTextAndNameRules) {
  std::vector<std::uint8_t> sig{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_EQ(saves::BytesToAscii(sig), "89504>470=0:1:0:");
  EXPECT_EQ(saves::AsciiToBytes("89504>470=0:1:0:"), sig);
  EXPECT_EQ(saves::BytesToAscii({'a', 'b', 'c'}), "616263");
  EXPECT_EQ(saves::AsciiToBytes(""), std::vector<std::uint8_t>{});
  // An odd last character is dropped; characters outside the set keep the low 8 bits.
  EXPECT_EQ(saves::AsciiToBytes("616"), (std::vector<std::uint8_t>{0x61}));
  // Only the length is checked: two characters make one byte even when neither belongs to the set.
  EXPECT_EQ(saves::AsciiToBytes("\xff\xff").size(), 1u);
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = std::uint8_t(i);
  // All 256 byte values go through, so every pair of halves is written and read back once.
  EXPECT_EQ(saves::AsciiToBytes(saves::BytesToAscii(all)), all);

  // Typed names lose the punctuation seen here and keep letters, digits and spaces. The 25 letters
  // are cut to 20, a name with nothing left becomes "Untitled", and "Copy" gets a number because
  // that name belongs to the copy buffer.
  struct Case {
    const char* typed;
    const char* name;
  } names[] = {{"my/save!!", "mysave"},
               {"", "Untitled"},
               {"!!!", "Untitled"},
               {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
               {"../../etc/passwd", "etcpasswd"},
               {"My House 2", "My House 2"},
               {"Copy", "Copy 1"}};
  for (auto& c : names) EXPECT_EQ(saves::cleanSaveName(c.typed), c.name) << c.typed;
}

TEST(SaveFormat, BrokenAndHostileFilesAreRefusedWithAReason) {
  // Builds a well-formed array of 5000 empty objects, so the refusal has to come from the count
  // and not from the syntax.
  std::string big = "[";
  for (int i = 0; i < 5000; ++i) big += (i ? ",{}" : "{}");
  big += "]";
  struct Case {
    std::string text;
    const char* why;  // part of the reason
  } cases[] = {
      {"", ""},
      {"{\"versionId\":1", ""},
      {"[]", "not a save record"},
      {R"({"versionId":"one"})", "wrong type"},
      {R"({"saveObjectContainers":{"a":1}})", "wrong type"},
      {R"({"saveObjectContainers":[{"saveObjects":{"position":[1,2,3]}}]})", "wrong type"},
      {R"({"saveObjectContainers":[{"saveObjects":{"objectId":1e40}}]})", ""},
      {R"({"saveObjectContainers":[{"saveObjects":{"position":{"x":1e999}}}]})", ""},
      {R"({"icon":[1,2,256]})", "icon"},
      {R"({"icon":[0.5]})", "icon"},
      {"{\"saveObjectContainers\":" + big + "}", "too many"},
      {R"({"saveObjectContainers":[{"saveObjects":{"humanData":[{},{}]}}]})", "human"},
  };
  for (auto& c : cases) {
    auto r = saves::readSave(c.text);
    EXPECT_FALSE(r.ok()) << c.text.substr(0, 80);
    // The reason is matched as a substring. An empty one is found in any message, so those rows
    // check the refusal alone and leave the wording to the JSON reader.
    EXPECT_NE(r.message().find(c.why), std::string::npos) << r.message();
  }
  // Missing members keep their defaults, unknown ones are ignored, odd nibble text is read.
  auto ok = saves::readSave(
      R"({"extra":[1],"saveObjectContainers":[{"saveObjects":{"objectId":2},"saveObjectChildren":[{"humanData":[{"textureOPT":"616"}]}]}]})");
  ASSERT_TRUE(ok.ok()) << ok.message();
  const SaveObject& s = ok->saveObjectContainers[0].saveObjects;
  EXPECT_EQ(s.objectId, 2);
  // The record names only its objectId, so this is the default: -1 stands for no parent, as 0 is a
  // valid index of another record.
  EXPECT_EQ(s.parentId, -1);
  EXPECT_EQ(s.modedObjectId, "");
  EXPECT_EQ(ok->saveObjectContainers[0].saveObjectChildren[0].humanData[0].takenObjectId, -1);
}

class SaveSystemTest : public SaveTest {};

// The crates stand at (0, 0) and (4, 2), which puts the centre at (2, 1). Positions are stored
// relative to it, so the file must hold (-2, -1) and (2, 1).
TEST_F(SaveSystemTest, AFileHoldsTheMembersInOrderWithTheCentreAndIcon) {
  GameObject* a = place("Crate", {0, 0});
  GameObject* b = place("Crate", {4, 2});
  frames(1);
  std::vector<Ref<GameObject>> sel{a, b};
  sys->Save("two crates", 1, sel);
  EXPECT_TRUE(sel.empty()) << "the selection is emptied";
  std::string text = readText(saveFile("two crates"));
  ASSERT_FALSE(text.empty());
  auto j = eng::parseJson(text);
  ASSERT_TRUE(j);
  // Parsing and dumping again must give the same bytes. This also needs the parser to keep members
  // in file order, which the key lists below depend on.
  EXPECT_EQ(eng::dumpCompact(*j), text) << "compact, without whitespace between tokens";
  std::vector<std::string> rootKeys;
  for (auto it = j->begin(); it != j->end(); ++it) rootKeys.push_back(it.key());
  EXPECT_EQ(rootKeys, (std::vector<std::string>{"icon", "versionId", "iconSize", "saveObjectContainers"}));
  EXPECT_EQ((*j)["versionId"], 1);
  EXPECT_EQ((*j)["iconSize"].dump(), R"({"x":64.0,"y":64.0})");
  auto icon = eng::readByteArray(*j, "icon", 1u << 20);
  ASSERT_TRUE(icon);
  auto png = eng::decodePng(*icon);
  ASSERT_TRUE(png.ok()) << png.message();
  EXPECT_EQ(png->width, 64);
  EXPECT_EQ(png->height, 64);
  int opaque = 0, clear = 0;
  // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 visits the alpha of
  // each of the 64 x 64 = 4096 pixels. Any alpha above zero counts as opaque.
  for (size_t i = 3; i < png->pixels.size(); i += 4) (png->pixels[i] ? opaque : clear)++;
  EXPECT_GT(opaque, 50) << "the crates are drawn";
  EXPECT_GT(clear, 50) << "on a transparent background";

  const eng::Json& list = (*j)["saveObjectContainers"];
  ASSERT_EQ(list.size(), 2u);
  const eng::Json& s0 = list[0]["saveObjects"];
  std::vector<std::string> keys;
  for (auto it = s0.begin(); it != s0.end(); ++it) keys.push_back(it.key());
  // The full list is compared in order, so adding, renaming or moving a member of the saved object
  // fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"objectId", "modedObjectId", "localId", "parentId", "position", "rotation",
                                            "scale", "color", "layer", "gravity", "freezed", "notBreakable", "isHuman",
                                            "humanData", "mechanicData", "brokenJoints", "hingeJoints", "distJoints",
                                            "constraints", "collisionIgnores"}));
  // The stored objectId is the template's index in the save system's list, which is why that list
  // must not be reordered.
  EXPECT_EQ(s0["objectId"], sys->indexOf(eng::Templates::find("Crate")));
  EXPECT_EQ(s0["position"].dump(), R"({"x":-2.0,"y":-1.0,"z":0.0})");
  EXPECT_EQ(list[1]["saveObjects"]["position"].dump(), R"({"x":2.0,"y":1.0,"z":0.0})");
  EXPECT_EQ(s0["color"].dump(), R"({"x":0.0,"y":0.0,"z":0.0,"w":0.0})");
  EXPECT_EQ(s0["localId"], 0);
  EXPECT_EQ(s0["mechanicData"].dump(), "[]");
  EXPECT_EQ(s0["humanData"].dump(), "[]");
}

TEST_F(SaveSystemTest, TheCopyBufferAndANewSaveInTheMenu) {
  // Save adds its button to a "Saves" category in the menu list, so the test puts an empty one
  // there first.
  SpawnButtonsList::localSpawnButtonList->push_back(SpawnButtonList{"Saves", {Category{"Saves", {}}}});
  // This refers to a vector inside the list. Pushing another entry into the list while it is in
  // use could leave it dangling.
  auto& buttons = SpawnButtonsList::localSpawnButtonList->back().category.back().buttons;
  GameObject* a = place("Crate", {3, 4});
  std::vector<Ref<GameObject>> sel{a};
  sys->Save("Copy", 1, sel);
  EXPECT_TRUE(eng::pathExists(saveFile("Copy")));
  EXPECT_TRUE(buttons.empty()) << "the copy buffer gets no button";
  // Save empties the selection it is given, so it is filled again before each call.
  sel = {a};
  sys->Save("house", 1, sel);
  sel = {a};
  sys->Save("other", 1, sel);
  sel = {a};
  sys->Save("house", 1, sel);
  // Three saves under "house", "other" and "house" give two buttons, and "house" keeps its first
  // place.
  ASSERT_EQ(buttons.size(), 2u) << "twice under one name keeps one button";
  EXPECT_EQ(buttons[0].name, "house");
  EXPECT_EQ(buttons[0].path, "house.vyxsave");
  EXPECT_TRUE(buttons[0].Icon);
  // A typed "Copy" does not vanish into the clipboard.
  sel = {a};
  // Only the exact name "Copy" means the buffer. "Co!py" is first cleaned to "Copy" and then
  // numbered, so it lands in "Copy 1".
  sys->Save("Co!py", 1, sel);
  EXPECT_TRUE(eng::pathExists(saveFile("Copy 1")));
}

TEST_F(SaveSystemTest, AKilledWriteLeavesTheOldFileWhole) {
  // A child process saves a group of humans over an older save and writes the settings, again
  // and again, and is killed at some moment of it; the files are then whole: the old one or a
  // new one, never a part.
  std::vector<GameObject*> humans;
  for (int i = 0; i < 6; ++i) humans.push_back(place(i % 2 ? "Human2" : "Human", {float(i) * 1.5f, 2}));
  GameObject* crate = place("Crate", {-3, 0});
  std::vector<Ref<GameObject>> sel{crate};
  // The old file holds a single crate, which makes its text easy to tell from the six humans the
  // child writes.
  sys->Save("kept", 1, sel);
  std::string before = readText(saveFile("kept"));
  ASSERT_FALSE(before.empty());
  SettingsData& settings = SettingsData::current();
  settings.SaveVolume();
  std::filesystem::path settingsFile = eng::DataFolder::path(SettingsData::kFile);
  std::string settingsBefore = readText(settingsFile);
  ASSERT_FALSE(settingsBefore.empty());
  std::string newer;
  {
    std::vector<Ref<GameObject>> all;
    for (GameObject* h : humans) all.emplace_back(h);
    // The expected new text is built in memory without touching the file. The child starts from a
    // copy of the same scene and never steps it, so each of its saves must give this same text.
    newer = saves::writeSave(sys->MakeSave(1, all));
  }
  ASSERT_GT(newer.size(), 5 * before.size()) << "the newer save takes a while to write";
  for (int round = 0; round < 6; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The child has no way out of this loop. It must not return into the test runner, which
      // would then run twice, so only the kill ends it.
      for (int n = 0;; ++n) {
        // The selection is rebuilt on each pass because Save empties it; reusing it would save an
        // empty group from the second pass on.
        std::vector<Ref<GameObject>> all;
        for (GameObject* h : humans) all.emplace_back(h);
        sys->Save("kept", 1, all);
        // The changing count makes each settings write differ from the last.
        settings.KillCount = n;
        settings.SaveVolume();
      }
    }
    // The wait grows from 5 ms in round 0 to 205 ms in round 5, in steps of 40 ms, so the kill
    // falls at different points of the writing.
    usleep(useconds_t(5000 + 40000 * round));
    kill(pid, SIGKILL);
    int status = 0;
    // Waiting for the child makes sure it is gone before the files are read, and leaves no dead
    // process behind. The status then shows that it died by the signal and did not end by itself.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string now = readText(saveFile("kept"));
    // Comparing inside EXPECT_TRUE keeps two long save texts out of a failure message; the size is
    // printed in their place.
    EXPECT_TRUE(now == before || now == newer) << "round " << round << ": " << now.size() << " bytes";
    std::string s = readText(settingsFile);
    // The settings have no single expected text, because the count depends on how far the child
    // got. A file that still parses is the test of wholeness.
    EXPECT_TRUE(SettingsData::readSettings(s).ok()) << "round " << round << ": " << s;
    // The menu lists whole saves only: a half-written temporary file is not one of them.
    for (auto& e : std::filesystem::directory_iterator(data / "Saves")) {
      if (e.path().extension() == ".vyxsave") {
        EXPECT_TRUE(saves::readSave(readText(e.path())).ok()) << e.path();
      }
    }
    // Puts the old save back so that the next round again starts from old content. Without it,
    // later rounds would mostly overwrite the new text with itself.
    ASSERT_TRUE(eng::writeFileAtomic(saveFile("kept"), before).ok());
  }
}

TEST_F(SaveSystemTest, ASavedSceneComesBackTheSame) {
  GameObject* h1 = place("Human", {0, 2});
  GameObject* h2 = place("Human2", {2, 2});
  GameObject* c1 = place("Crate", {4, 0.5f});
  GameObject* c2 = place("Crate", {5, 0.5f});
  GameObject* sw = place("Switch", {-2, 1});
  frames(2);
  c1->getComponent<Properties>()->Freeze();
  c2->getComponent<Properties>()->Freeze();
  c2->transform().setRotation(30);
  c2->transform().setLocalScale({-1, 1, 1});
  auto* arm = h1->transform().find("UpperBody/UpperArmL") ? h1->transform().find("UpperBody/UpperArmL") : nullptr;
  HumanController* limb = nullptr;
  // There is no break, so the last limb that is not the head is the one that gets hurt. Which limb
  // it is does not matter, as the whole tree is compared.
  for (auto* h : h1->getComponentsInChildren<HumanController>())
    if (h->gameObject().name != "Head") limb = h;
  ASSERT_TRUE(limb);
  (void)arm;
  // 37.5 and 61.25 are exact in binary, so they come back from the file as the same numbers and
  // print the same text.
  limb->health = 37.5f;
  limb->blood = 61.25f;
  limb->infected = true;
  h2->getComponentInChildren<Head>()->integrity = 900;
  Mechanic* m = Mechanic::findOn(*sw);
  ASSERT_TRUE(m);
  m->activationInput = 1;

  std::vector<GameObject*> originals{h1, h2, c1, c2, sw};
  // Turns an object tree into one line of text per object, in walk order, so two trees can be
  // compared with a single equality. The root's own position is left out because it depends on
  // where the group is placed; the loop at the end checks it separately.
  auto state = [](GameObject& root) {
    std::vector<std::string> out;
    root.walk([&](GameObject& o) {
      std::ostringstream s;
      s << o.name;
      if (&o != &root) s << " p" << o.transform().localPosition().x << "," << o.transform().localPosition().y;
      s << " r"
        << std::lround(o.transform().rotation() * 100) << " s" << o.transform().localScale().x << " l" << o.layer();
      if (auto* p = o.getComponent<Properties>()) s << " id" << p->objectId << " f" << p->freezed << " g" << p->gravity;
      if (auto* h = o.getComponent<HumanController>())
        s << " h" << h->health << " b" << h->blood << " i" << h->infected << " im" << h->isImmortal;
      if (auto* hd = o.getComponent<Head>()) s << " integrity" << hd->integrity;
      if (auto* mc = o.getComponent<Mechanic>()) s << " a" << mc->activationInput;
      s << " joints" << o.getComponents<eng::Joint>().size();
      out.push_back(s.str());
    });
    return out;
  };
  std::vector<std::vector<std::string>> before;
  std::vector<eng::Vec2> positions;
  eng::Vec2 centre;
  for (GameObject* o : originals) {
    before.push_back(state(*o));
    positions.push_back(o->transform().position2());
    centre += o->transform().position2();
  }
  // The mean of the five roots only says where to load. It need not equal the centre that Save
  // works out, since positions are later compared relative to the first object.
  centre = centre / 5.f;
  std::vector<Ref<GameObject>> sel;
  for (GameObject* o : originals) sel.emplace_back(o);
  sys->Save("round trip", 1, sel);
  for (GameObject* o : originals) scene.destroy(o);
  // Carries out the pending destroys now, so the originals are gone before the copies appear.
  scene.flushDestroy();

  GameObject* g = sys->Load("round trip.vyxsave", false, eng::Vec3(centre, 0), false, false);
  ASSERT_TRUE(g);
  g->transform().setPosition(eng::Vec3(centre, 0));
  std::vector<GameObject*> loaded;
  // The children are collected before any is moved, because taking one out of the group changes
  // the list being walked.
  for (auto& c : g->children()) loaded.push_back(c.get());
  std::vector<eng::Transform*> kids;
  for (auto* o : loaded) kids.push_back(&o->transform());
  // Passing true keeps each object's place in the world as it leaves the group. All of them must
  // be out before the group is destroyed, or they would go with it.
  for (auto* t : kids) t->setParent(nullptr, true);
  scene.destroy(g);
  ASSERT_EQ(loaded.size(), originals.size());
  for (size_t i = 0; i < loaded.size(); ++i) {
    // No frame runs between the load and this check, so physics has not yet moved or changed
    // anything.
    EXPECT_EQ(state(*loaded[i]), before[i]);
    // The group keeps its layout about its centre.
    eng::Vec2 was = positions[i] - positions[0], now = loaded[i]->transform().position2() - loaded[0]->transform().position2();
    EXPECT_NEAR(now.x, was.x, 1e-4f) << i;
    EXPECT_NEAR(now.y, was.y, 1e-4f) << i;
  }
}

TEST_F(SaveSystemTest, ALoadSkipsWhatItCannotBuildAndRefusesWhatIsNotAGroup) {
  // Template numbers outside the list, glue cycles, limbs holding themselves and links that are
  // not links: what can be built is, the rest is named in the log.
  int crate = sys->indexOf(eng::Templates::find("Crate"));
  // Records 0 and 1 are crates that name each other as parent. Record 0 has a link of kind 1 and
  // one to a record 7 that does not exist, and record 1 has a rope whose end, -2, is the world.
  // Records 2 and 3 have numbers outside the list, record 4 has a zero scale, and record 5 names
  // an item that is not installed, which counts even though its objectId is 1.
  std::string text = R"({"versionId":1,"saveObjectContainers":[)"
                     R"({"saveObjects":{"objectId":)" + std::to_string(crate) +
                     R"(,"parentId":1,"scale":{"x":1,"y":1,"z":1},"constraints":[{"constraintId":1,"startObjectId":0,"endObjectId":1},{"constraintId":2,"startObjectId":0,"endObjectId":7}]}},)"
                     R"({"saveObjects":{"objectId":)" + std::to_string(crate) +
                     R"(,"parentId":0,"scale":{"x":1,"y":1,"z":1},"constraints":[{"constraintId":2,"startObjectId":1,"endObjectId":-2,"endPoint":{"x":1,"y":2,"z":0}}]}},)"
                     R"({"saveObjects":{"objectId":99999,"scale":{"x":1,"y":1,"z":1}}},)"
                     R"({"saveObjects":{"objectId":-5,"scale":{"x":1,"y":1,"z":1}}},)"
                     R"({"saveObjects":{"objectId":)" + std::to_string(crate) + R"(,"scale":{"x":0,"y":1,"z":1}}},)"
                     R"({"saveObjects":{"objectId":1,"modedObjectId":"SpaceShip","scale":{"x":1,"y":1,"z":1}}})"
                     R"(]})";
  ASSERT_TRUE(eng::createFolders(data / "Saves").ok());
  ASSERT_TRUE(eng::writeFileAtomic(data / "Saves" / "odd.vyxsave", text).ok());
  eng::LogCapture log;
  GameObject* g = sys->Load("odd.vyxsave", false, {10, 5, 0}, false, false);
  ASSERT_TRUE(g);
  // Just the two crates get built. The glue cycle costs them their gluing but not their place in
  // the scene.
  EXPECT_EQ(sys->saveIds.size(), 2u);
  EXPECT_TRUE(log.contains("Broken save: link kind 1 is not a link"));
  EXPECT_TRUE(log.contains("Broken save: an object glued into itself"));
  EXPECT_TRUE(log.contains("Broken save: 1 object left out")) << "the object of scale 0";
  EXPECT_TRUE(log.contains("Left out, not installed: SpaceShip, item 99999, item -5"));
  ASSERT_EQ(sys->pendingLinks().size(), 1u) << "only the rope to the world is made";
  // A null end means the link goes to the world.
  EXPECT_EQ(sys->pendingLinks()[0].end.get(), nullptr);
  // The far point: endPoint (1, 2) + the offset of a start object that is its own root.
  eng::Vec2 far = sys->pendingLinks()[0].link.endPoint.vec().xy() + sys->pendingLinks()[0].offset;
  EXPECT_EQ(far, (eng::Vec2{11, 7}));
  ConstraintSaveData k = sys->pendingLinks()[0].link;
  GameObject* start = sys->pendingLinks()[0].start.get();
  // The mirrored load flips the far point about the group's x: 10 - 1 = 9, while y stays 5 + 2 =
  // 7. The offset has to make up for the unflipped endPoint, so its x is 8 here instead of 10.
  eng::Vec2 flipped = k.endPoint.vec().xy() + SaveSystem::linkOffset(k, *start, true, {10, 5, 0});
  EXPECT_EQ(flipped, (eng::Vec2{9, 7}));

  for (const char* bad : {"../x.vyxsave", "missing.vyxsave", ""}) {
    // A fresh capture for each name, so a message from an earlier one cannot satisfy the check.
    eng::LogCapture l2;
    EXPECT_EQ(sys->Load(bad, false, {}, false, false), nullptr) << bad;
    EXPECT_TRUE(l2.contains("Broken save: ")) << bad;
  }
}

}  // namespace

namespace {
TEST_F(SaveSystemTest, EveryCatalogueItemHasItsPlaceInTheTemplateList) {
  // The list is an exchange format: index 0 is a placeholder and new items are appended.
  ASSERT_FALSE(sys->objectsIDs.empty());
  EXPECT_FALSE(sys->objectsIDs[0]) << "index 0 is never spawned";
  std::ifstream f(eng::assetsDir() + "/catalogue/catalogue.json");
  std::stringstream ss;
  ss << f.rdbuf();
  auto cat = eng::parseJson(ss.str());
  ASSERT_TRUE(cat);
  int n = 0;
  for (const eng::Json& tab : (*cat)["tabs"])
    for (const eng::Json& c : tab["category"])
      for (const eng::Json& b : c["buttons"]) {
        std::string t = b.value("template", "");
        // Buttons without a template have nothing to look up in the list, so they are skipped and
        // not counted.
        if (t.empty()) continue;
        ++n;
        // The index must be above 0, as 0 is the placeholder and would not spawn anything.
        EXPECT_GT(sys->indexOf(eng::Templates::find(t)), 0) << t << " is missing from the save system's list";
      }
  // Guards against a catalogue that reads as empty, where the loops would pass without checking a
  // single item.
  EXPECT_GT(n, 40);
}
}  // namespace

namespace fuzz {
// The fuzz entry points are declared by hand here, so these signatures must stay in step with
// their definitions.
int saveReader(const std::uint8_t* data, std::size_t size);
int settingsReader(const std::uint8_t* data, std::size_t size);
}  // namespace fuzz

namespace {
// The fuzz targets' seed corpus (files the game wrote, and broken ones) runs through the same
// entry points in every test run; the fuzzers themselves run longer (see the README).
TEST(FuzzCorpus, EverySeedFileReadsWithoutFault) {
  int n = 0;
  for (const char* kind : {"save", "settings"}) {
    std::filesystem::path dir = std::filesystem::path(SANDBOX_SOURCE_DIR) / "tests/fuzz/corpus" / kind;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
      // Binary mode hands the readers the exact bytes of the seed, with no line-end translation.
      std::ifstream f(e.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
      EXPECT_EQ(std::string(kind) == "save" ? fuzz::saveReader(p, bytes.size()) : fuzz::settingsReader(p, bytes.size()), 0);
      ++n;
    }
  }
  // At least six seeds must be found over both folders, so the test cannot pass on emptied ones.
  EXPECT_GE(n, 6);
}
}  // namespace

#include "saves/SaveFileInfo.h"

namespace {
TEST_F(SaveSystemTest, AFileItemCopiesBetweenSavesAndDownloadsAndAsksBeforeReplacing) {
  std::filesystem::path downloads = data / "Download";
  eng::DataFolder::setDownloadFolder(downloads);
  ASSERT_TRUE(eng::createFolders(downloads).ok());
  ASSERT_TRUE(eng::createFolders(data / "Saves").ok());
  ASSERT_TRUE(eng::writeFileAtomic(data / "Saves" / "house.vyxsave", "one").ok());
  GameObject* ask = scene.create("Overwrite?");
  // The window starts hidden, so finding it active later shows that Copy opened it.
  ask->setActive(false);
  int refreshed = 0, cleared = 0;
  // Makes an item the way a list would, with its path, label and callbacks set before the frame
  // runs. That frame lets the component start and choose its button text, so the caller can check
  // the label at once.
  auto item = [&](const std::string& path, const std::string& file) {
    auto* i = scene.create("Item")->addComponent<SaveFileInfo>();
    i->path = path;
    i->fileName = file;
    i->copyConfirmationWindow = ask;
    i->moveButtonText = scene.create("Label")->addComponent<eng::Text>();
    i->onFilesChanged = [&] { ++refreshed; };
    i->onClearSelection = [&] { ++cleared; };
    frames(1);
    return i;
  };
  // A path with backslashes is compared with forward slashes.
  std::string saved = (data / "Saves").generic_string();
  std::replace(saved.begin(), saved.end(), '/', '\\');
  SaveFileInfo* s = item(saved + "\\house.vyxsave", "house.vyxsave");
  EXPECT_EQ(s->moveButtonText->text, "Copy to downloads");
  s->Copy(false);
  EXPECT_EQ(readText(downloads / "house.vyxsave"), "one");
  EXPECT_EQ(refreshed, 1);

  // The same name now holds "two" in the downloads and "one" in the saves, so the content tells
  // whether a copy really replaced the file.
  ASSERT_TRUE(eng::writeFileAtomic(downloads / "house.vyxsave", "two").ok());
  SaveFileInfo* d = item((downloads / "house.vyxsave").string(), "house.vyxsave");
  EXPECT_EQ(d->moveButtonText->text, "Copy to saves");
  d->Copy(false);
  EXPECT_TRUE(ask->activeSelf()) << "asks before replacing";
  EXPECT_EQ(readText(data / "Saves" / "house.vyxsave"), "one");
  // Passing true is the confirmed answer: the existing file is replaced without asking again.
  d->Copy(true);
  EXPECT_EQ(readText(data / "Saves" / "house.vyxsave"), "two");

  d->Delete();
  EXPECT_FALSE(eng::pathExists(downloads / "house.vyxsave"));
  // Taken after the real delete, so the second Delete must leave the refresh count as it is.
  int before = refreshed;
  d->Delete();  // already gone: only the selection is cleared
  EXPECT_EQ(refreshed, before);
  // Five calls were made so far: one Copy on the first item, then two Copies and two Deletes on
  // the second. The total matches one clearing per call, including the Copy that only asked.
  EXPECT_EQ(cleared, 5);
  // A name from outside never leaves its folder.
  SaveFileInfo* evil = item((data / "Saves" / "x").string(), "../x");
  evil->Copy(true);
  EXPECT_FALSE(eng::pathExists(data / "x"));
}
}  // namespace
