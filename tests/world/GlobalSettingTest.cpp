/*
 * Checks the static state that a GlobalSetting component publishes to the world, and at the end
 * the plain lookups for materials and floating layers. The scene tests add the component and then
 * read the statics, not the component. Where public fields, a camera or user settings must be in
 * place first, the objects are built under an inactive object and started together by activating
 * it. The default-value test needs the statics at their defaults when it begins.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "saves/SettingsData.h"
#include "world/WorldFixture.h"
#include "world/WorldTags.h"

using namespace eng;

namespace {

class GlobalSettingTest : public WorldTest {
 protected:
  // Static because dateSource is handed the bare address of fake, which has no test object to read
  // from; a new date is set by writing this field alone.
  static inline GlobalSetting::Date fakeDate;
  static GlobalSetting::Date fake() { return fakeDate; }
};

TEST_F(GlobalSettingTest, SceneValuesAreCopiedBeforeAnyOtherComponentReadsThem) {
  // The settings object comes last in the tree, after an object whose creation reads the state.
  GameObject* root = scene.create("Scene");
  // While the root is inactive, adding a component does not start it, so the fields set below are
  // in place when the values are copied.
  root->setActive(false);
  GameObject* crate = scene.create("Crate", root);
  auto* props = crate->addComponent<Properties>();
  GameObject* world = scene.create("World", root);
  auto* gs = world->addComponent<GlobalSetting>();
  gs->envorimentTemperaturePublic = -5;
  gs->waterLevelPublic = 3;
  gs->menuLerpTimePublic = 0.5f;
  GameObject* fire = templateObject("Fire");
  gs->fireEffectPublic = fire;
  gs->physicMaterialsPublic = {"1A_Cloth", "8G_Metal"};
  root->setActive(true);

  EXPECT_EQ(GlobalSetting::envorimentTemperature, -5);
  // The crate comes before World in the tree; started in plain tree order it would have read the
  // default of 20.
  EXPECT_EQ(props->temperature, -5) << "the object read the scene's ambient temperature, not the default";
  EXPECT_EQ(GlobalSetting::waterLevel, 3);
  EXPECT_EQ(GlobalSetting::menuLerpTime, 0.5f);
  EXPECT_EQ(GlobalSetting::fireEffect.get(), fire);
  EXPECT_EQ(GlobalSetting::physicMaterials.size(), 2u);
}

TEST_F(GlobalSettingTest, DefaultsHoldWithoutSettingsAndSpawnCountsCarryOver) {
  EXPECT_EQ(GlobalSetting::envorimentTemperature, 20);
  EXPECT_EQ(GlobalSetting::waterLevel, 20);
  EXPECT_FLOAT_EQ(GlobalSetting::menuLerpTime, 0.3f);
  EXPECT_EQ(GlobalSetting::decalsLimit(), 400);
  GlobalSetting::spawnedObjects = 2;
  scene.create("World")->addComponent<GlobalSetting>();
  EXPECT_EQ(GlobalSetting::spawnedObjects, 2) << "not a scene entry";
}

TEST_F(GlobalSettingTest, TheFirstOfAprilIsFoolDay) {
  // The neighbours 3/31 and 4/2 catch a wrong bound, and 1/4 catches month and day taken in the
  // wrong order.
  struct Case {
    int month, day;
    bool fool;
  } cases[] = {{4, 1, true}, {3, 31, false}, {4, 2, false}, {1, 4, false}};
  GlobalSetting::dateSource = &fake;
  for (const Case& c : cases) {
    fakeDate = {c.month, c.day};
    GameObject* w = scene.create("World");
    w->addComponent<GlobalSetting>();
    EXPECT_EQ(GlobalSetting::isFoolDay, c.fool) << c.month << "/" << c.day;
    scene.destroy(w);
    scene.flushDestroy();
  }
}

TEST_F(GlobalSettingTest, TakesTheMainCameraEvenBeforeItIsEnabled) {
  GameObject* root = scene.create("Scene");
  root->setActive(false);
  // World comes before the camera, so its start has to find a camera that has not started yet.
  scene.create("World", root)->addComponent<GlobalSetting>();
  GameObject* cam = scene.create("Main Camera", root);
  cam->tag = tags::MainCamera;
  auto* camera = cam->addComponent<Camera>();
  root->setActive(true);
  EXPECT_EQ(GlobalSetting::mainCamera.get(), camera);
  EXPECT_EQ(GlobalSetting::camera(), camera);
}

TEST_F(GlobalSettingTest, DecalLimitComesFromTheUserSettings) {
  GameObject* w = scene.create("World");
  w->setActive(false);
  auto* settings = w->addComponent<SettingsData>();
  settings->DecalsLimit = 50;
  w->addComponent<GlobalSetting>()->settingsPublic = settings;
  w->setActive(true);
  EXPECT_EQ(GlobalSetting::decalsLimit(), 50);
}

TEST_F(GlobalSettingTest, SoundEmitterClonesPlayOneClipAndRemoveThemselves) {
  GameObject* tmpl = templateObject("Emitter");
  tmpl->addComponent<AudioSource>();
  GlobalSetting::soundEmmiter = tmpl;
  auto clip = makeSilentClip("knock", 0.05f);
  AudioSource* s = GlobalSetting::emitSound(scene, clip, 0.4f, {1, 2, 0});
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject().name, "Emitter(Clone)");
  EXPECT_EQ(s->transform().position2(), (Vec2{1, 2}));
  EXPECT_EQ(s->clip, clip);
  EXPECT_FLOAT_EQ(s->volume, 0.4f);
  EXPECT_TRUE(s->isPlaying());
  // Ten frames at sixty a second last about 0.17 s, well past the 0.05 s clip.
  frames(10);
  EXPECT_FALSE(scene.find("Emitter(Clone)")) << "gone once its clip ended";
  EXPECT_EQ(GlobalSetting::emitSound(scene, nullptr, 1, {}), nullptr);
}

TEST(MaterialCodeTest, CodesLettersAndDensities) {
  EXPECT_EQ(materials::code("8G_Metal"), '8');
  EXPECT_EQ(materials::code(""), '\0');
  // The set number matches the second character counted from 'A': 'E' gives 4 and the 'l' of Flesh
  // gives 43. A lone '8' has no second character, hence -1.
  EXPECT_EQ(materials::soundSet("AA_Rubber"), 0);
  EXPECT_EQ(materials::soundSet("DE_Wood"), 4);
  EXPECT_EQ(materials::soundSet("8"), -1);
  EXPECT_GT(materials::soundSet("Flesh"), 30) << "whole-name materials give sets no bank has";
  ASSERT_TRUE(materials::find('3'));
  EXPECT_STREQ(materials::find('3')->material, "flesh");
  EXPECT_FLOAT_EQ(materials::find('D')->density, 12.8f);
  EXPECT_EQ(materials::find('B'), nullptr);
  EXPECT_TRUE(layers::isFloating(6));
  EXPECT_TRUE(layers::isFloating(8));
  EXPECT_FALSE(layers::isFloating(0));
}

}  // namespace
