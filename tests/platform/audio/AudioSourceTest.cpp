/*
 * Runs audio sources through the engine's frames with silent clips and no sound device, and checks
 * when voices start, hold and end and what each frame sends to the output. A source keeps its
 * voices; engine.frame moves them on, and the audio service gathers them into a frame that can be
 * read back or passed to an installed output. Lengths are counted in frames of 1/60 s, mostly with
 * one frame of slack for rounding. Clock, scheduler, mixer and listener are shared, so the fixture
 * sets them before each test.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    eng::AudioMixer::main().reset();
    // Ten in front of the world plane; the distances in the attenuation test are measured from
    // here.
    eng::AudioListener::setPosition({0, 0, -10});
  }
  void TearDown() override { eng::AudioMixer::main().reset(); }

  // Each call creates a new object in the same scene, so sources from earlier loop passes are
  // still there, though finished.
  eng::AudioSource* makeSource(float seconds, const char* name = "Speaker") {
    auto* s = scene.create(name)->addComponent<eng::AudioSource>();
    s->clip = eng::makeSilentClip("clip", seconds);
    return s;
  }
  /// Frames run until the source stops playing (capped).
  int framesWhilePlaying(eng::AudioSource& s, int cap = 10000) {
    int n = 0;
    while (s.isPlaying() && n < cap) {
      engine.frame(kFrame);
      ++n;
    }
    return n;
  }

  // The engine is built from the scene, so the scene must be declared first; it is then also
  // destroyed last.
  eng::Scene scene;
  eng::Engine engine{scene};
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitch) {
  struct Case {
    float seconds, pitch;
  };
  for (Case c : {Case{0.5f, 1}, Case{0.5f, 2}, Case{1.f, 0.5f}, Case{0.1f, 1}}) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at pitch " << c.pitch);
    auto* s = makeSource(c.seconds);
    s->pitch = c.pitch;
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // Pitch divides the length: 0.5 s at pitch 2 is 15 frames, 1 s at pitch 0.5 is 120.
    float expected = c.seconds / c.pitch / kFrame;
    EXPECT_NEAR(framesWhilePlaying(*s), expected, 1.01f);
    EXPECT_EQ(s->time(), 0.f);
  }
}

TEST_F(AudioSourceTest, PitchZeroHoldsTheVoiceWithoutEndingIt) {
  auto* s = makeSource(0.5f);
  s->play();
  for (int i = 0; i < 15; ++i) engine.frame(kFrame);
  float held = s->time();
  EXPECT_NEAR(held, 0.25f, 1e-3f);
  s->pitch = 0;
  // Five seconds, ten times the clip's length, so a voice that still moved would have ended.
  for (int i = 0; i < 300; ++i) engine.frame(kFrame);
  EXPECT_TRUE(s->isPlaying());
  // Held by pitch is not the same as paused: the source still counts as playing.
  EXPECT_FALSE(s->isPaused());
  EXPECT_FLOAT_EQ(s->time(), held);
  auto& frame = scene.service<eng::AudioService>().lastFrame();
  ASSERT_EQ(frame.voices.size(), 1u);
  EXPECT_TRUE(frame.voices[0].held);
  s->pitch = 1;
  // Half of the 0.5 s clip is left, 15 frames.
  EXPECT_NEAR(framesWhilePlaying(*s), 15, 1.01f);
}

TEST_F(AudioSourceTest, TimeScaleZeroFreezesASourceWhosePitchFollowsIt) {
  auto* s = makeSource(0.3f);
  s->play();
  eng::Time::setTimeScale(0);
  for (int i = 0; i < 120; ++i) {
    // The source does not follow the time scale by itself here; the pitch is set from it before
    // each frame.
    s->pitch = eng::Time::timeScale();
    engine.frame(kFrame);
  }
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.f);
  eng::Time::setTimeScale(0.5f);
  s->pitch = eng::Time::timeScale();
  EXPECT_NEAR(framesWhilePlaying(*s), 0.3f / 0.5f / kFrame, 1.01f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsTime) {
  auto* s = makeSource(0.2f);
  s->loop = true;
  s->play();
  for (int i = 0; i < 75; ++i) engine.frame(kFrame);  // 1.25 s: six and a quarter passes
  EXPECT_TRUE(s->isPlaying());
  // 75 frames are 1.25 s; less six passes of 0.2 s, that leaves 0.05 s.
  EXPECT_NEAR(s->time(), 0.05f, 1e-3f);
  s->loop = false;  // ends at the end of the current pass
  EXPECT_NEAR(framesWhilePlaying(*s), 0.15f / kFrame, 1.01f);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
  auto* s = makeSource(0.5f);
  s->play();
  for (int i = 0; i < 20; ++i) engine.frame(kFrame);
  uint64_t firstVoice = s->voices()[0]->id;
  s->play();
  EXPECT_EQ(s->time(), 0.f);
  EXPECT_NE(s->voices()[0]->id, firstVoice);
  // The full 30 frames again, not the 10 that were left before the restart.
  EXPECT_NEAR(framesWhilePlaying(*s), 30, 1.01f);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
  auto* s = makeSource(1.f);
  s->play();
  s->playOneShot(eng::makeSilentClip("shot", 0.25f), 0.5f);
  engine.frame(kFrame);
  s->playOneShot(eng::makeSilentClip("shot2", 0.5f));
  auto& frame = scene.service<eng::AudioService>().lastFrame();
  ASSERT_EQ(frame.voices.size(), 2u);  // the second shot was started after the frame was sent
  // The clip's own voice comes first, so index 1 is the shot, with its volume scale of 0.5.
  EXPECT_FLOAT_EQ(frame.voices[1].gain, 0.5f);
  EXPECT_EQ(s->voices().size(), 3u);
  // The first shot has now run 21 frames (0.35 s) and is over; the second has run 20 (0.33 s) of
  // its 0.5 s.
  for (int i = 0; i < 20; ++i) engine.frame(kFrame);
  EXPECT_EQ(s->voices().size(), 2u);  // the 0.25 s shot ended
  EXPECT_NEAR(s->time(), 21 * kFrame, 1e-4f);  // shots leave the clip's own time alone
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->voices().empty());
}

TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlaying) {
  auto* s = makeSource(1.f);
  s->clip = nullptr;
  s->play();  // no clip: nothing
  EXPECT_FALSE(s->isPlaying());
  s->playOneShot(eng::makeSilentClip("beep", 0.1f));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(framesWhilePlaying(*s), 6, 1.01f);
}

TEST_F(AudioSourceTest, PauseHoldsAndIsNotPlaying) {
  auto* s = makeSource(0.5f);
  s->play();
  s->playOneShot(eng::makeSilentClip("shot", 0.2f));
  for (int i = 0; i < 6; ++i) engine.frame(kFrame);
  s->pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  float held = s->time();
  for (int i = 0; i < 60; ++i) engine.frame(kFrame);
  EXPECT_FLOAT_EQ(s->time(), held);
  // The pause lasts longer than either sound had left, so both voices were held, the one-shot too.
  EXPECT_EQ(s->voices().size(), 2u);
  s->unPause();
  EXPECT_TRUE(s->isPlaying());
  // The clip had played 6 of its 30 frames; the shot ends sooner and does not change the count.
  EXPECT_NEAR(framesWhilePlaying(*s), 24, 1.01f);
}

TEST_F(AudioSourceTest, EnableAndDisableStartAndStop) {
  auto* obj = scene.create("Ambient");
  // Made inactive before the source is added, so playOnAwake cannot start it yet.
  obj->setActive(false);
  auto* s = obj->addComponent<eng::AudioSource>();
  s->clip = eng::makeSilentClip("wind", 5);
  s->playOnAwake = true;
  s->play();
  EXPECT_FALSE(s->isPlaying()) << "an inactive source does not play";
  // Activation starts it through playOnAwake; the refused play() above is not needed for that, as
  // enabling it again below shows.
  obj->setActive(true);
  EXPECT_TRUE(s->isPlaying());
  s->setEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  engine.frame(kFrame);
  EXPECT_EQ(scene.service<eng::AudioService>().sourceCount(), 0u);
  s->setEnabled(true);
  EXPECT_TRUE(s->isPlaying());
  engine.frame(kFrame);
  EXPECT_EQ(scene.service<eng::AudioService>().sourceCount(), 1u);
}

TEST_F(AudioSourceTest, ClonesStartSilent) {
  auto* s = makeSource(1.f);
  s->volume = 0.7f;
  s->play();
  auto* copy = scene.instantiate(s->gameObject())->getComponent<eng::AudioSource>();
  EXPECT_FLOAT_EQ(copy->volume, 0.7f);
  EXPECT_EQ(copy->clip, s->clip);
  // The copy takes the settings and shares the clip but not the running voice.
  EXPECT_FALSE(copy->isPlaying());
  copy->play();
  engine.frame(kFrame);
  EXPECT_EQ(scene.service<eng::AudioService>().sourceCount(), 2u);
}

TEST_F(AudioSourceTest, OneShotObjectsRemoveThemselvesWhenDone) {
  auto* parent = scene.create("Limb");
  parent->transform().setPosition(eng::Vec3{3, 4, 0});
  eng::AudioSource* s = eng::OneShot::play(scene, eng::makeSilentClip("splat", 0.2f), {3, 4, 0}, 0.3f, 1,
                                           eng::MixerGroup::Effects, parent);
  // The Ref turns false once the object is destroyed. The plain pointer s does not, so it must not
  // be used after that.
  eng::Ref<eng::GameObject> obj(&s->gameObject());
  EXPECT_EQ(obj->parent(), parent);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume, 0.3f);
  int frames = 0;
  while (obj && frames < 100) {
    engine.frame(kFrame);
    ++frames;
  }
  EXPECT_NEAR(frames, 12, 1.01f);

  // Frozen time keeps the emitter alive.
  s = eng::OneShot::play(scene, eng::makeSilentClip("boom", 0.1f), {0, 0, 0}, 1, 0);
  obj = &s->gameObject();
  for (int i = 0; i < 100; ++i) engine.frame(kFrame);
  EXPECT_TRUE(obj);
  s->pitch = 1;
  for (int i = 0; i < 8; ++i) engine.frame(kFrame);
  EXPECT_FALSE(obj);

  // Nothing to play: the object does not linger.
  s = eng::OneShot::play(scene, nullptr, {0, 0, 0});
  obj = &s->gameObject();
  engine.frame(kFrame);
  EXPECT_FALSE(obj);
}

TEST_F(AudioSourceTest, DistanceAttenuation) {
  struct Case {
    const char* what;
    eng::Vec3 source;
    float blend, minDistance, want;
  };
  // The listener sits at the camera, 10 in front of the world plane.
  std::vector<Case> cases = {
      {"in front, at the minimum distance", {0, 0, 0}, 1, 10, 1},
      {"depth +100 sounds farther off", {0, 0, 100}, 1, 10, 10.f / 110.f},
      {"sideways", {30, 0, 0}, 1, 10, 10.f / std::sqrt(1000.f)},
      {"2D ignores distance", {0, 0, 100}, 0, 10, 1},
      {"half 3D", {0, 0, 10}, 0.5f, 10, 10.f / 15.f},
      {"capped at the maximum", {0, 0, 1000}, 1, 10, 10.f / 500.f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* s = makeSource(1);
    s->transform().setPosition(c.source);
    s->spatialBlend = c.blend;
    s->minDistance = c.minDistance;
    EXPECT_NEAR(s->attenuation(eng::AudioListener::position()), c.want, 1e-5f);
  }
}

TEST_F(AudioSourceTest, FramesCarryGroupGainsAndPlacement) {
  auto& mixer = eng::AudioMixer::main();
  mixer.setFloat("MasterVolume", -6.0206f);
  mixer.setFloat("UIVolume", -80);
  mixer.setFloat("EffectsLowpass", 2200);
  auto* fx = makeSource(1, "Fx");
  fx->volume = 0.8f;
  fx->transform().setPosition(eng::Vec3{1, 2, 3});
  fx->play();
  auto* ui = makeSource(1, "Ui");
  ui->group = eng::MixerGroup::UI;
  ui->play();
  auto* muted = makeSource(1, "Muted");
  muted->mute = true;
  muted->play();
  eng::AudioListener::setPosition({5, 5, -15});
  engine.frame(kFrame);
  const eng::AudioFrame& f = scene.service<eng::AudioService>().lastFrame();
  // Silent voices are still sent, with gain 0, so they keep their time and can be heard again
  // later.
  ASSERT_EQ(f.voices.size(), 3u);
  EXPECT_EQ(f.listener, (eng::Vec3{5, 5, -15}));
  EXPECT_FLOAT_EQ(f.effectsLowpass, 2200);
  // Volume 0.8 times the master's 0.5; the Effects group adds no change.
  EXPECT_NEAR(f.voices[0].gain, 0.4f, 1e-4f);
  EXPECT_EQ(f.voices[0].position, (eng::Vec3{1, 2, 3}));
  EXPECT_EQ(f.voices[0].group, eng::MixerGroup::Effects);
  EXPECT_FLOAT_EQ(f.voices[1].gain, 0);
  EXPECT_FLOAT_EQ(f.voices[2].gain, 0);
  EXPECT_FALSE(f.voices[0].held);
}

/// A backend stand-in: keeps what it was sent.
struct RecordingOutput : eng::AudioOutput {
  // Copies, because the frame passed to submit is only a reference.
  std::vector<eng::AudioFrame> frames;
  void submit(const eng::AudioFrame& f) override { frames.push_back(f); }
};

TEST_F(AudioSourceTest, TheInstalledOutputGetsOneFramePerFrame) {
  RecordingOutput out;
  eng::AudioOutput::install(&out);
  auto* s = makeSource(0.06f);
  s->play();
  for (int i = 0; i < 5; ++i) engine.frame(kFrame);
  // Removed before the checks: out is a local, and a failing ASSERT would return with the output
  // still pointing at it.
  eng::AudioOutput::install(nullptr);
  ASSERT_EQ(out.frames.size(), 5u);
  EXPECT_EQ(out.frames[0].voices.size(), 1u);
  EXPECT_EQ(out.frames[2].voices.size(), 1u);
  // The 0.06 s clip is still going after 3 frames (0.05 s) and over after the fourth (0.067 s).
  EXPECT_TRUE(out.frames[3].voices.empty());
  // Time moves on before the frame is sent, so the frame at index 1 already carries two steps.
  EXPECT_NEAR(out.frames[1].voices[0].time, 2 * kFrame, 1e-5f);
}

}  // namespace
