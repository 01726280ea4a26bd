// The OpenAL backend against a real device when there is one. Machines without a sound card get
// OpenAL Soft's null device (ALSOFT_DRIVERS=null) unless the environment chose a driver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/AudioService.h"
#include "platform/backend/AlAudio.h"
#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace {

using Status = eng::AudioDevice::VoiceStatus;

// Makes a sine of about 440 Hz (0.0627 radians a sample at 44100 Hz). Dividing i by the channel
// count gives the frame number, so all channels of a frame hold the same value.
eng::AudioClipPtr tone(const char* name, float seconds, int channels) {
  auto c = std::make_shared<eng::AudioClip>();
  c->name = name;
  c->channels = channels;
  size_t frames = size_t(seconds * 44100);
  for (size_t i = 0; i < frames * size_t(channels); ++i)
    c->samples.push_back(int16_t(8000 * std::sin(double(i / size_t(channels)) * 0.0627)));
  return c;
}

// Opens the device around each test and resets the shared clock, scheduler and mixer. When SetUp
// skips, TearDown still runs, so close is also called with no device open.
class AudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument, 0, keeps a driver the environment already chose. It must be set before
    // the device is opened.
    setenv("ALSOFT_DRIVERS", "null", 0);
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::AudioMixer::main().reset();
    if (!eng::AudioDevice::open()) GTEST_SKIP() << "no sound device";
  }
  void TearDown() override {
    scene.clear();
    eng::AudioDevice::close();
    eng::AudioMixer::main().reset();
  }
  eng::Scene scene;
  eng::Engine engine{scene};
};

TEST_F(AudioDeviceTest, VoicesFollowTheModel) {
  EXPECT_TRUE(eng::AudioDevice::isOpen());
  EXPECT_FALSE(eng::AudioDevice::deviceName().empty());
  auto* s = scene.create("Speaker")->addComponent<eng::AudioSource>();
  s->clip = tone("tone", 0.3f, 1);
  s->play();
  // The model gives the voice its id at play(); the device learns of it when the next frame is
  // sent.
  uint64_t id = s->voices()[0]->id;
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceCount(), 1);
  EXPECT_EQ(eng::AudioDevice::voiceStatus(id), Status::Playing);

  s->pitch = 0;  // time stopped: paused, not ended
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceStatus(id), Status::Paused);
  EXPECT_TRUE(s->isPlaying());
  s->pitch = 1;
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceStatus(id), Status::Playing);

  s->playOneShot(tone("stereo", 0.1f, 2));
  s->playOneShot(tone("surround", 0.1f, 4));  // folded down to mono on upload
  eng::AudioMixer::main().setFloat("EffectsLowpass", 2200);
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceCount(), 3);

  // The longest sound lasts 0.3 s, about 18 frames; the cap of 60 ends the loop if a voice never
  // finishes.
  for (int i = 0; i < 60 && s->isPlaying(); ++i) engine.frame(1.f / 60);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(eng::AudioDevice::voiceCount(), 0);
  EXPECT_EQ(eng::AudioDevice::voiceStatus(id), Status::None);
}

TEST_F(AudioDeviceTest, TheDeviceFollowsTheModelsTime) {
  auto* s = scene.create("Speaker")->addComponent<eng::AudioSource>();
  s->clip = tone("long", 3, 1);
  s->play();
  uint64_t id = s->voices()[0]->id;
  engine.frame(1.f / 60);
  ASSERT_EQ(eng::AudioDevice::voiceStatus(id), Status::Playing);
  // The bounds are loose because the device plays on its own clock, while the frames here step the
  // model by a fixed 1/60 s.
  EXPECT_LT(eng::AudioDevice::voiceOffset(id), 0.5f);
  s->setTime(1.5f);  // the model jumps; the playing AL source is put there
  engine.frame(1.f / 60);
  EXPECT_NEAR(eng::AudioDevice::voiceOffset(id), 1.5f, 0.2f);
  // An id the device does not know gives -1, which no real offset can be.
  EXPECT_EQ(eng::AudioDevice::voiceOffset(12345678), -1.f);
}

TEST_F(AudioDeviceTest, AHeldVoiceStartsPausedAndClosingSilences) {
  auto* s = scene.create("Speaker")->addComponent<eng::AudioSource>();
  s->clip = tone("tone", 1, 1);
  // Set before play(), so the device first meets this voice while it is held and must not let it
  // sound.
  s->pitch = 0;
  s->play();
  uint64_t id = s->voices()[0]->id;
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceStatus(id), Status::Paused);
  s->stop();
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceCount(), 0);

  s->pitch = 1;
  s->play();
  engine.frame(1.f / 60);
  EXPECT_EQ(eng::AudioDevice::voiceCount(), 1);
  // TearDown closes again, so closing twice must do no harm.
  eng::AudioDevice::close();
  EXPECT_FALSE(eng::AudioDevice::isOpen());
  EXPECT_EQ(eng::AudioDevice::voiceCount(), 0);
  engine.frame(1.f / 60);  // the model goes on silently
  EXPECT_TRUE(s->isPlaying());
}

}  // namespace
