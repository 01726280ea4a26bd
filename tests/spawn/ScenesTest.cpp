/*
 * Exercises the parts that bring a scene or map onto the screen and change it. Map tests build a
 * camera and templates first and then a loader, which picks its map while it is being switched on;
 * the outcome is read from the loader, the camera and the shared map name. That name is static and
 * carries the choice made in the menu to the loader. Timed parts are driven by frames of a chosen
 * length, so the frame counts in the loops add up to definite durations.
 */
#include "spawn/Paralax.h"
// Scenes and maps: the map loader, scene changes, the main menu's showcase, hint panels, layers.
#include "SpawnFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody2D.h"
#include "spawn/ChangeMenuSkins.h"
#include "spawn/MainMenu.h"
#include "spawn/MapInfo.h"
#include "spawn/MapLoader.h"
#include "spawn/Tutorial.h"

namespace {

using eng::GameObject;

// Map templates must be made before loader() is called, because the loader's list of maps is taken
// from the templates existing at that moment.
class ScenesTest : public SpawnTest {
 protected:
  /// A map template with its camera values.
  GameObject* mapTemplate(const std::string& key, eng::Vec3 camStart) {
    // The prefix and the key form the template's name: Water gives Map_Water, and its placed copy
    // is Map_Water(Clone).
    GameObject* t = item("Map_" + key);
    auto* info = t->addComponent<MapInfo>();
    info->cameraStart = camStart;
    info->maxBounds = {camStart.x * 2, 9};
    info->cameraSize = 4;
    return t;
  }
  MapLoader* loader(debugMap debug) {
    GameObject* o = scene.create("MapLoader");
    // Kept off while the fields are filled in, because the loader acts as soon as it becomes
    // active and needs its maps and debug choice by then.
    o->setActive(false);
    auto* l = o->addComponent<MapLoader>();
    l->KeyValuePairs = MapLoader::pairsFromTemplates();
    l->dropDownDebugMap = debug;
    o->setActive(true);
    return l;
  }
};

TEST_F(ScenesTest, StartedDirectlyTheSandboxLoadsTheDebugMapAndSaysSo) {
  camera();
  mapTemplate("Default", {8, 2, -10});
  mapTemplate("Water", {7.5f, 0.9f, -12});
  eng::LogCapture log;
  MapLoader* l = loader(debugMap::Water);
  EXPECT_TRUE(log.contains("No map"));
  // The debug choice is also written back to the shared name, as if it had been chosen in the
  // menu.
  EXPECT_EQ(ScenesTransitionVariables::mapName, "Water");
  ASSERT_TRUE(l->lastLoadedMap);
  EXPECT_EQ(l->lastLoadedMap->name, "Map_Water(Clone)");
  // The depth of -12 and the size of 4 differ from the fixture camera's -10 and 5, so they must
  // come from the map.
  EXPECT_EQ(eng::Camera::main()->transform().position(), (eng::Vec3{7.5f, 0.9f, -12}));
  EXPECT_EQ(eng::Camera::main()->orthographicSize, 4);
}

TEST_F(ScenesTest, TheMapChosenInTheMenuWinsAndAMapCanBeSwapped) {
  camera();
  mapTemplate("Default", {8, 2, -10});
  mapTemplate("Tiny", {4, 2.25f, -10});
  ScenesTransitionVariables::mapName = "Tiny";
  eng::LogCapture log;
  // The debug map differs from the chosen one on purpose, so the result shows which of the two
  // won.
  MapLoader* l = loader(debugMap::Default);
  EXPECT_FALSE(log.contains("No map"));
  EXPECT_EQ(l->lastLoadedMap->name, "Map_Tiny(Clone)");
  EXPECT_TRUE(l->LoadMap("Default"));
  // An unknown name is refused and leaves the map in place: one map remains below and the shared
  // name is still Default.
  EXPECT_FALSE(l->LoadMap("Atlantis"));
  frame();
  EXPECT_FALSE(scene.find("Map_Tiny(Clone)"));
  EXPECT_EQ(scene.findObjectsOfType<MapInfo>().size(), 1u);
  EXPECT_EQ(ScenesTransitionVariables::mapName, "Default");
}

TEST_F(ScenesTest, AnUnknownMapNameFallsBackToTheDebugMap) {
  camera();
  mapTemplate("Default", {8, 2, -10});
  ScenesTransitionVariables::mapName = "Atlantis";
  eng::LogCapture log;
  MapLoader* l = loader(debugMap::Default);
  EXPECT_TRUE(log.contains("Unknown map: Atlantis"));
  ASSERT_TRUE(l->lastLoadedMap);
  EXPECT_EQ(l->lastLoadedMap->name, "Map_Default(Clone)");
}

TEST_F(ScenesTest, AShowcaseOfThreeShowsEachOnceBeforeAnyRepeats) {
  // A fixed seed makes the picks the same on each run.
  eng::Random::seed(3);
  GameObject* o = scene.create("Showcase");
  auto* skins = o->addComponent<ChangeMenuSkins>();
  for (const char* n : {"A", "B", "C"}) skins->scenes.emplace_back(item(n));
  for (int cycle = 0; cycle < 5; ++cycle) {
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(skins->pickNext());
    // Empties a full list so that the next cycle can draw from all three again.
    if (skins->playedScenes.size() == 3) skins->playedScenes.clear();
    // The order within a cycle is random, so the sorted picks are compared: 0, 1, 2 means that
    // none was repeated.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2})) << "cycle " << cycle;
  }
}

TEST_F(ScenesTest, TheShowcaseSwapsItsSceneAndClearsLooseBodiesButNotBounds) {
  GameObject* cam = camera();
  cam->transform().setPosition(eng::Vec3{3, 2, -10});
  GameObject* o = scene.create("Showcase");
  o->setActive(false);
  auto* skins = o->addComponent<ChangeMenuSkins>();
  skins->scenes.emplace_back(item("Only"));
  skins->cam = cam->getComponent<eng::Camera>();
  o->setActive(true);
  frame();
  GameObject* first = skins->current.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent(), nullptr);
  // Takes x and y from the camera but stands at depth 0, not at the camera's -10.
  EXPECT_EQ(first->transform().position(), (eng::Vec3{3, 2, 0}));
  GameObject* loose = scene.create("Loose");
  loose->addComponent<eng::Rigidbody2D>();
  GameObject* wall = scene.create("Wall");
  wall->tag = "Bound";
  wall->addComponent<eng::Rigidbody2D>()->setBodyType(eng::BodyType::Static);
  // Six seconds of game time, long enough for the showcase to swap.
  for (int i = 0; i < 60; ++i) frame(0.1f);
  EXPECT_FALSE(scene.find("Loose"));
  EXPECT_TRUE(scene.find("Wall"));
  // There is a single scene to choose from, so the swap must build a new copy of the same
  // template.
  EXPECT_NE(skins->current.get(), first);
  // One renderer means that the earlier copy is gone; the template under the holder is not
  // counted.
  EXPECT_EQ(scene.findObjectsOfType<eng::SpriteRenderer>().size(), 1u);
}

TEST_F(ScenesTest, AHintGrowsInAndClosingItTwiceClicksOnce) {
  camera();
  GameObject* src = scene.create("UISound");
  auto* audio = src->addComponent<eng::AudioSource>();
  // Lasts half a second, so the first click is still playing when the voices are counted 0.05
  // seconds later, and a second click would make two.
  audio->clip = eng::makeSilentClip("click", 0.5f);
  GlobalSetting::UISoundSource = audio;
  GameObject* h = scene.create("Hint");
  auto* t = h->addComponent<Tutorial>();
  t->lerpTime = 0.2f;
  EXPECT_EQ(h->transform().localScale().x, 0);
  // Adds up to 0.4 seconds, twice the growing time of 0.2.
  for (int i = 0; i < 20; ++i) frame(0.02f);
  EXPECT_EQ(h->transform().localScale().x, 1);
  t->Close();
  frame(0.05f);
  // Falls while the hint is still closing, 0.05 seconds after the first call.
  t->Close();
  EXPECT_EQ(audio->voices().size(), 1u);
  for (int i = 0; i < 20; ++i) frame(0.02f);
  EXPECT_FALSE(scene.find("Hint"));
}

TEST_F(ScenesTest, AChangeFiresTheTransitionWaitsAndLoads) {
  bool built = false;
  eng::Scene::registerScene("SpawnTestTarget", [&](eng::Scene&) { built = true; });
  GameObject& canvas = *scene.create("TransitionCanvas");
  canvas.addComponent<eng::Canvas>();
  GameObject& loaderObj = spawn::buildTransition(scene, canvas, 0.3f);
  auto* change = loaderObj.addComponent<ChangeScene>();
  change->sceneName = "SpawnTestTarget";
  change->transition = loaderObj.getComponent<eng::Animator>();
  change->transitionTime = 0.3f;
  // Half a second, more than the 0.3 the reveal takes.
  for (int i = 0; i < 5; ++i) frame(0.1f);  // the reveal played out
  GameObject* cover = loaderObj.children()[0].get();
  EXPECT_EQ(cover->transform().localScale().x, 0);
  change->Change();
  frame(0.1f);
  frame(0.1f);
  // After 0.2 of the 0.3 seconds the cover is growing but the target is not built yet; two more
  // frames bring the time to 0.4, past the wait.
  EXPECT_FALSE(built);
  EXPECT_GT(cover->transform().localScale().x, 0);
  frame(0.1f);
  frame(0.1f);
  EXPECT_TRUE(built);
  EXPECT_EQ(scene.sceneName(), "SpawnTestTarget");
}

TEST_F(ScenesTest, AMapButtonChoosesItsMap) {
  GameObject* b = scene.create("MapWater");
  auto* c = b->addComponent<ChangeGameScene>();
  // The method is called by its name with a text argument, and the result 1 says that one
  // component took the message.
  EXPECT_EQ(b->sendMessage("ChangeSceneType", eng::MsgArg(std::string("Water"))), 1);
  EXPECT_EQ(ScenesTransitionVariables::mapName, "Water");
  c->ChangeSceneType("Stairs");
  EXPECT_EQ(ScenesTransitionVariables::mapName, "Stairs");
}

TEST_F(ScenesTest, BackgroundLayersMoveWithTheCameraByTheirFactor) {
  GameObject* cam = camera();
  GameObject* layer = scene.create("Hills");
  layer->addComponent<Paralax>()->paralaxEffect = 0.25f;
  // The layer needs a frame with the camera still at 0, so that the later move is measured from
  // there.
  frame();
  cam->transform().setPosition(eng::Vec3{4, 0, -10});
  frame();
  // The layer shifts against the camera: 4 times 0.25 gives 1 to the left.
  EXPECT_NEAR(layer->transform().position().x, -1, 1e-5f);
}

}  // namespace
