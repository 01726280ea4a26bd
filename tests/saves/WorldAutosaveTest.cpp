// The autosave of the whole world: written when it changed (at a minute's look or when the scene
// goes), never when it did not, put back in place, and set aside when it is broken.
#include "SaveFixture.h"

#include "saves/WorldAutosave.h"
#include "spawn/ChangeScene.h"

namespace {

using eng::GameObject;

class WorldAutosaveTest : public SaveTest {
 protected:
  WorldAutosave* start() {
    auto* a = scene.create("WorldAutosave")->addComponent<WorldAutosave>();
    frames(1);
    return a;
  }
};

TEST_F(WorldAutosaveTest, WritesTheWorldWhenItChangedAndPutsItBackInPlace) {
  GameObject* before = place("Crate", {3, 4});
  WorldAutosave* a = start();
  EXPECT_FALSE(a->SaveNow()) << "what the world held at the start is not a change";
  EXPECT_FALSE(eng::pathExists(WorldAutosave::worldFile()));
  before->getComponent<Properties>()->Freeze();
  GameObject* crate = place("Crate", {-7, 2});
  crate->getComponent<Properties>()->Freeze();
  // A minute of real time later the changed world is on disk.
  frames(610, 0.1f);
  ASSERT_TRUE(eng::pathExists(WorldAutosave::worldFile()));
  EXPECT_FALSE(a->SaveNow()) << "nothing changed since";
  ScenesTransitionVariables::mapName = "Flatgrass";
  GameObject* third = place("Crate", {0, 9});
  third->getComponent<Properties>()->Freeze();
  // Leaving the scene writes too.
  scene.findService<WorldAutosaveService>()->sceneUnloading();
  EXPECT_EQ(WorldAutosave::continuable(), std::optional<std::string>("Flatgrass"));

  for (GameObject* o : {before, crate, third}) scene.destroy(o);
  scene.flushDestroy();
  ASSERT_TRUE(a->Restore());
  std::vector<eng::Vec2> at;
  for (auto& r : scene.roots())
    if (auto* p = r->getComponent<Properties>(); p && p->objectId > 0 && !r->isDestroying()) {
      at.push_back(r->transform().position2());
      EXPECT_TRUE(p->freezed);
    }
  ASSERT_EQ(at.size(), 3u);
  for (eng::Vec2 want : {eng::Vec2{3, 4}, eng::Vec2{-7, 2}, eng::Vec2{0, 9}}) {
    bool found = false;
    for (eng::Vec2 p : at) found = found || ((p - want).length() < 1e-3f);
    EXPECT_TRUE(found) << "a crate stands at (" << want.x << ", " << want.y << ") again";
  }
}

TEST_F(WorldAutosaveTest, ABrokenAutosaveIsSetAsideAndNothingIsOffered) {
  std::filesystem::path file = WorldAutosave::worldFile();
  ASSERT_TRUE(eng::createFolders(file.parent_path()).ok());
  for (const char* text : {"{\"versionId\":1,\"saveObjectContainers\":[{\"saveObj", "[1,2,3]", "\xff\xfe"}) {
    ASSERT_TRUE(eng::writeFileAtomic(file, text).ok());
    eng::LogCapture log;
    EXPECT_EQ(WorldAutosave::continuable(), std::nullopt) << text;
    EXPECT_TRUE(log.contains("Broken autosave")) << text;
    EXPECT_FALSE(eng::pathExists(file));
    std::filesystem::path aside = file;
    aside += ".broken";
    EXPECT_EQ(readText(aside), text);
  }
  // A continue that finds the file broken starts an empty world.
  ASSERT_TRUE(eng::writeFileAtomic(file, "{oops").ok());
  WorldAutosave* a = start();
  EXPECT_FALSE(a->Restore());
  EXPECT_FALSE(eng::pathExists(file));
}

}  // namespace
