/*
 * Checks the mixer's named parameters, their limits and the gains worked out from them. Values go
 * in by name in decibels or hertz and come back by name, by group or as a linear gain. Each test
 * builds its own mixer, so no setting carries over.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

namespace {

TEST(AudioMixer, ExposedParametersSetAndGetByName) {
  struct Case {
    const char* param;
    float set, want;
  };
  // Volumes are held to -80..20 dB and the cutoff to 10..22000 Hz: -200 reads back as -80, and 1e6
  // as 22000.
  std::vector<Case> cases = {
      {"MasterVolume", -80, -80},   {"UIVolume", 50 * 0.8f - 80, -40}, {"AmbientVolume", 0, 0},
      {"EffectsVolume", -12.5f, -12.5f}, {"EffectsVolume", -200, -80},  {"MasterVolume", 40, 20},
      {"EffectsLowpass", 2200, 2200}, {"EffectsLowpass", 1e6f, 22000}, {"EffectsLowpass", 0, 10},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.param << " = " << c.set);
    eng::AudioMixer m;
    EXPECT_TRUE(m.setFloat(c.param, c.set));
    float got = -1;
    EXPECT_TRUE(m.getFloat(c.param, got));
    EXPECT_FLOAT_EQ(got, c.want);
  }
}

TEST(AudioMixer, UnknownParametersAreRefused) {
  eng::AudioMixer m;
  float v = 123;
  for (const char* p : {"", "Volume", "masterVolume", "MusicVolume", "EffectsLowPass"}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(m.setFloat(p, -10));
    EXPECT_FALSE(m.getFloat(p, v));
  }
  // A refused read leaves the caller's variable as it was.
  EXPECT_EQ(v, 123);
  EXPECT_FLOAT_EQ(m.volumeDb(eng::MixerGroup::Master), 0);
}

TEST(AudioMixer, GroupGainIncludesMaster) {
  eng::AudioMixer m;
  // -6.0206 dB is 10^(-6.0206 / 20) = 0.5, so Effects under Master gives 0.5 * 0.5 = 0.25.
  m.setFloat("MasterVolume", -6.0206f);
  m.setFloat("EffectsVolume", -6.0206f);
  EXPECT_NEAR(m.gain(eng::MixerGroup::Master), 0.5f, 1e-4f);
  EXPECT_NEAR(m.gain(eng::MixerGroup::Effects), 0.25f, 1e-4f);
  EXPECT_NEAR(m.gain(eng::MixerGroup::UI), 0.5f, 1e-4f);
  m.setFloat("MasterVolume", -80);  // mute silences every group
  // Exactly zero: the plain formula would leave 0.0001 at -80 dB, so the floor counts as mute.
  for (auto g : {eng::MixerGroup::UI, eng::MixerGroup::Ambient, eng::MixerGroup::Effects})
    EXPECT_EQ(m.gain(g), 0.f);
  m.reset();
  EXPECT_EQ(m.gain(eng::MixerGroup::Effects), 1.f);
  EXPECT_EQ(m.effectsLowpass(), 22000.f);
}

TEST(AudioMixer, GroupsByNameAndTheirVolumeParameter) {
  for (auto g : {eng::MixerGroup::Master, eng::MixerGroup::UI, eng::MixerGroup::Ambient, eng::MixerGroup::Effects}) {
    eng::MixerGroup back = eng::MixerGroup::Master;
    ASSERT_TRUE(eng::AudioMixer::groupFromName(eng::AudioMixer::groupName(g), back));
    EXPECT_EQ(back, g);
    eng::AudioMixer m;
    EXPECT_TRUE(m.setFloat(eng::AudioMixer::volumeParameter(g), -3));
    EXPECT_FLOAT_EQ(m.volumeDb(g), -3);
  }
  eng::MixerGroup g = eng::MixerGroup::UI;
  EXPECT_FALSE(eng::AudioMixer::groupFromName("Music", g));
  EXPECT_EQ(g, eng::MixerGroup::UI);
}

TEST(AudioMixer, LowpassLosesTrebleAsTheCutoffFalls) {
  float open = eng::AudioMixer::highFrequencyGain(22000);
  float zoomed = eng::AudioMixer::highFrequencyGain(2200);
  EXPECT_GT(open, 0.95f);
  // The gain of a one-pole low-pass at 5000 Hz: with a 2200 Hz cutoff, 1 / sqrt(1 + 2.27^2) is
  // about 0.40.
  EXPECT_NEAR(zoomed, 1 / std::sqrt(1 + (5000.f / 2200) * (5000.f / 2200)), 1e-5f);
  EXPECT_LT(eng::AudioMixer::highFrequencyGain(10), 0.01f);
}

}  // namespace
