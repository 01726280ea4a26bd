// The user settings the world reads: their defaults without a settings object, and a settings
// object made on the first change that lasts across scene loads.
#include <gtest/gtest.h>

#include "humans/HumanSettings.h"
#include "platform/core/Scene.h"
#include "saves/SettingsData.h"
#include "world/GlobalSetting.h"

namespace {
class SettingsDataTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalSetting::resetShared(); }
  void TearDown() override {
    scene.clear();
    GlobalSetting::resetShared();
  }
  eng::Scene scene;
};
}  // namespace

TEST_F(SettingsDataTest, ReadingMakesNothingAndGivesTheDefaults) {
  EXPECT_TRUE(humans::goreSetting());
  EXPECT_EQ(humans::killCount(), 0);
  EXPECT_TRUE(SettingsData::read().CameraShake);
  EXPECT_EQ(SettingsData::read().slowMotionScale, 0.25f);
  EXPECT_FALSE(GlobalSetting::settings) << "only a change makes the settings object";
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SettingsDataTest, ChangesLastAcrossSceneLoadsAndTheWorldSettingsKeepThem) {
  eng::Scene::registerScene("SettingsDataTestScene", [](eng::Scene& s) {
    s.create("WorldSettings")->addComponent<GlobalSetting>();  // a scene that sets no settings of its own
  });
  EXPECT_EQ(humans::addKill(), 1);
  humans::setGoreSetting(false);
  SettingsData* made = GlobalSetting::settings.get();
  ASSERT_TRUE(made);
  scene.loadScene("SettingsDataTestScene");
  scene.applyPendingLoad();
  EXPECT_EQ(GlobalSetting::settings.get(), made);
  EXPECT_EQ(humans::addKill(), 2);
  EXPECT_FALSE(humans::goreSetting());
}
