// The user settings the world reads: their defaults without a settings object, and a settings
// object made on the first change that lasts across scene loads.
#include <gtest/gtest.h>

#include <filesystem>

#include "humans/HumanSettings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/core/Scene.h"
#include "saves/SettingsData.h"
#include "support/GameFixture.h"
#include "world/GlobalSetting.h"

namespace {
// The settings object is held in static state that outlives a test, so both ends of the fixture
// reset it and no test sees another's changes.
class SettingsDataTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalSetting::resetShared(); }
  void TearDown() override {
    // The scene goes first, so its components are torn down before the shared state is reset.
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
  // This check has to follow the reads above, as it shows that none of them made an object on the
  // way.
  EXPECT_FALSE(GlobalSetting::settings) << "only a change makes the settings object";
  EXPECT_TRUE(scene.roots().empty());
}

TEST_F(SettingsDataTest, ChangesLastAcrossSceneLoadsAndTheWorldSettingsKeepThem) {
  eng::Scene::registerScene("SettingsDataTestScene", [](eng::Scene& s) {
    s.create("WorldSettings")->addComponent<GlobalSetting>();  // a scene that sets no settings of its own
  });
  // The first change makes the settings object and returns the new count, here 0 + 1.
  EXPECT_EQ(humans::addKill(), 1);
  humans::setGoreSetting(false);
  SettingsData* made = GlobalSetting::settings.get();
  ASSERT_TRUE(made);
  scene.loadScene("SettingsDataTestScene");
  // Carries out the requested load at once, without running an engine frame.
  scene.applyPendingLoad();
  EXPECT_EQ(GlobalSetting::settings.get(), made);
  // The count goes on from 1; a settings object made anew would answer 1 again.
  EXPECT_EQ(humans::addKill(), 2);
  EXPECT_FALSE(humans::goreSetting());
}

namespace {
// The settings file: its members, the mixer, and files that cannot be read.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalSetting::resetShared();
    // The mixer is shared by the whole process, so levels left by another test would otherwise be
    // read here.
    eng::AudioMixer::main().reset();
  }
  void TearDown() override {
    // The file written goes into the fuzz target's seed corpus, named after the test.
    test_support::keepForCorpus(data / "setting.txt", "settings",
                                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".txt");
    scene.clear();
    GlobalSetting::resetShared();
    eng::AudioMixer::main().reset();
  }
  // A test that needs a settings file must write it before this call, because the values are read
  // from the file in here. The frame of zero seconds gives the component its first update without
  // moving time.
  SettingsData& start() {
    auto* s = scene.create("Settings")->addComponent<SettingsData>();
    GlobalSetting::settings = s;  // the settings in force write the file
    engine.frame(0);
    return *s;
  }
  // Returns an empty text when the file is missing or cannot be read, so a comparison fails
  // instead of the test breaking off.
  std::string file() {
    auto t = eng::readFile(data / "setting.txt", 1 << 20);
    return t.ok() ? t.value() : std::string();
  }
  float param(const char* name) {
    // Lies outside the decibel values expected below, so a parameter the mixer does not fill in
    // shows up as a mismatch.
    float v = 1234;
    eng::AudioMixer::main().getFloat(name, v);
    return v;
  }
  // The order of these members matters: the folder must exist before its path is taken, and the
  // scene before the engine that runs it. They are destroyed in reverse after TearDown, so the
  // file can still be copied there.
  test_support::TempDataFolder folder{"settings"};
  const std::filesystem::path data = folder.path();
  eng::Scene scene;
  eng::Engine engine{scene};
};
}  // namespace

TEST_F(SettingsFileTest, AMissingFileGivesTheDefaultsAndTheFirstSaveWritesAllMembers) {
  SettingsData& s = start();
  EXPECT_EQ(s.UIVolume, 100);
  EXPECT_TRUE(s.Gore);
  // Compares the exact text, which also fixes the order of the members and the number format:
  // 100.0 for a volume, 0 for the count.
  EXPECT_EQ(file(),
            R"({"UIVolume":100.0,"AmbientVolume":100.0,"EffectsVolume":100.0,"slowMotionScale":0.25,"UIScale":0.0,)"
            R"("ZoomSensitivity":0.1,"Gore":true,"Bloom":true,"Vignette":true,"Mute":false,"ExplosionChainReaction":true,)"
            R"("CameraShake":true,"ContextTutorial":false,"SelectTutorial":false,"WeaponTutorial":false,)"
            R"("RotationTutorial":false,"KillCount":0})");
}

TEST_F(SettingsFileTest, VolumesGoToTheMixerInDecibels) {
  ASSERT_TRUE(eng::writeFileAtomic(data / "setting.txt",
                                   R"({"UIVolume":50,"AmbientVolume":0,"EffectsVolume":100,"Mute":false,"Gore":true})")
                  .ok());
  SettingsData& s = start();
  // The volumes 0, 50 and 100 give -80, -40 and 0 decibels.
  EXPECT_FLOAT_EQ(param("UIVolume"), -40);
  EXPECT_FLOAT_EQ(param("AmbientVolume"), -80);
  EXPECT_FLOAT_EQ(param("EffectsVolume"), 0);
  EXPECT_FLOAT_EQ(param("MasterVolume"), 0);
  EXPECT_EQ(s.KillCount, 0) << "a missing member reads as 0";
  // With no file at all this is true, so a member missing from a readable file does not get its
  // default.
  EXPECT_FALSE(s.CameraShake) << "and as false";
  s.Mute = true;
  s.SaveVolume();
  EXPECT_FLOAT_EQ(param("MasterVolume"), -80);
  EXPECT_FLOAT_EQ(param("UIVolume"), -40) << "mute leaves the group volumes as they are";
}

TEST_F(SettingsFileTest, ResettingTheHintsChangesOnlyTheHints) {
  // UIVolume, Gore and KillCount differ from their defaults here, so a reset that went too far
  // would be noticed.
  ASSERT_TRUE(eng::writeFileAtomic(data / "setting.txt",
                                   R"({"UIVolume":30,"Gore":false,"ContextTutorial":true,"SelectTutorial":true,)"
                                   R"("WeaponTutorial":true,"RotationTutorial":true,"KillCount":7})")
                  .ok());
  SettingsData& s = start();
  s.ResetTutorial();
  // Looks at the file and not at the object: the hints were true on disk, so false shows that the
  // reset was saved.
  auto j = eng::parseJson(file());
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["UIVolume"], 30.f);
  EXPECT_EQ((*j)["Gore"], false);
  EXPECT_EQ((*j)["KillCount"], 7);
  for (const char* k : {"ContextTutorial", "SelectTutorial", "WeaponTutorial", "RotationTutorial"}) EXPECT_EQ((*j)[k], false) << k;
}

TEST_F(SettingsFileTest, ABrokenFileFallsBackToTheDefaultsAndIsKeptAside) {
  // Pairs the raw bytes of a file with the UI volume expected after loading it.
  struct Case {
    std::string text;
    float uiVolume;
  } cases[] = {
      {"{\"UIVolume\":3", 100},                                          // truncated
      {"[1,2]", 100},                                                    // not a record
      {R"({"UIVolume":"loud"})", 100},                                   // wrong type
      {std::string("\xEF\xBB\xBF") + R"({"UIVolume":20})", 20},          // a byte-order mark is fine
      {R"({"UIVolume":500,"UIScale":900,"slowMotionScale":-1,"KillCount":-4})", 100},  // clamped
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    scene.clear();
    GlobalSetting::resetShared();
    // A copy set aside by an earlier case would make the byte-order mark case look broken in the
    // comparison below.
    std::filesystem::remove(data / "setting.txt.broken");
    ASSERT_TRUE(eng::writeFileAtomic(data / "setting.txt", c.text).ok());
    // Must be listening before start(), which is when the message is logged.
    eng::LogCapture log;
    SettingsData& s = start();
    EXPECT_FLOAT_EQ(s.UIVolume, c.uiVolume);
    bool broken = log.contains("Broken settings file");
    // The message and the copy must come together: both for a broken file, neither for a readable
    // one.
    EXPECT_EQ(broken, eng::pathExists(data / "setting.txt.broken"));
    if (broken) {
      EXPECT_EQ(eng::readFile(data / "setting.txt.broken", 1 << 20).value(), c.text) << "kept as it was";
    }
    // These bounds matter for the last case, where 900, -1 and -4 must all be brought into range.
    EXPECT_GE(s.UIScale, 0);
    EXPECT_LE(s.UIScale, 100);
    EXPECT_GT(s.slowMotionScale, 0);
    EXPECT_GE(s.KillCount, 0);
    EXPECT_TRUE(eng::parseJson(file())) << "a good file is written at once";
  }
}
