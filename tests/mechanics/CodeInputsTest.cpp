/*
 * Operates a keypad and a Morse key by messages or direct calls and by counted engine steps, then
 * compares the entry, the pitch and the clips that play. The fixture gives each device silent
 * clips with distinct names, so an answer is recognised by its clip name. A keypad press only adds
 * a digit and a tone; the four digits are judged at the next step, so the tests look both before
 * and after it. The Morse reader measures how many steps a press lasts, so there the step counts
 * are the input itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "mechanics/MorzeReader.h"
#include "mechanics/Numpad.h"
#include "mechanics/NumpadKey.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

using namespace eng;

namespace {

/// What a source played: the pitch of each one-shot as it started, and which clips.
struct Played {
  std::vector<float> pitches;
  std::vector<std::string> clips;
};

class CodeInputsTest : public ::testing::Test {
 protected:
  // The clock and the scheduler outlive a test, so both are cleared before and after, or pending
  // work and elapsed time would reach the next one.
  void SetUp() override {
    Time::reset();
    Scheduler::instance().clear();
  }
  void TearDown() override {
    scene.clear();
    Scheduler::instance().clear();
    Time::reset();
  }
  // Key tones and the error sound get separate sources, so a test can count tones without the
  // error among them.
  Numpad* keypad() {
    GameObject* o = scene.create("Keypad");
    auto* pad = o->addComponent<Numpad>();
    pad->audioSource = o->addComponent<AudioSource>();
    pad->audioSource->clip = makeSilentClip("key", 0.2f);
    GameObject* err = scene.create("Error", o);
    pad->audioSourceError = err->addComponent<AudioSource>();
    pad->audioSourceError->clip = makeSilentClip("error", 0.3f);
    return pad;
  }
  /// Keys the symbols: each press held 5 steps (short) or 40 (long), with 3 steps between.
  void key(MorzeReader& m, const std::string& symbols) {
    for (char c : symbols) {
      m.gameObject().sendMessage("OnDown");
      // The limit is 30 steps, so 5 is clearly short and 40 clearly long. Any symbol other than p
      // is held long.
      engine.steps(c == 'p' ? 5 : 40);
      m.gameObject().sendMessage("OnUp");
      // The gap lets the reader set its ticker back to 0, so the next press is measured from the
      // start.
      engine.steps(3);
    }
  }
  MorzeReader* morse() {
    GameObject* o = scene.create("Morse");
    auto* m = o->addComponent<MorzeReader>();
    m->source = o->addComponent<AudioSource>();
    m->csaClip = makeSilentClip("csa", 1);
    m->iduClip = makeSilentClip("idu", 1);
    m->sosClip = makeSilentClip("sos", 1);
    m->updClip = makeSilentClip("upd", 1);
    return m;
  }
  static std::vector<std::string> clipsOf(const AudioSource& s) {
    std::vector<std::string> out;
    // A voice without a clip adds an empty name, so the list still has one entry for each voice.
    for (const auto* v : s.voices()) out.push_back(v->clip ? v->clip->name : "");
    return out;
  }

  // Must stay declared before the engine, which is built from it: members are initialised in this
  // order and destroyed in reverse.
  Scene scene;
  Engine engine{scene};
};

TEST_F(CodeInputsTest, KeypadTonesRiseWithTheDigitsAndZeroIsHighest) {
  // Digits 1 to 9 give 0.45 + 0.05 x digit, so 1 is 0.5 and 9 is 0.9. Zero counts as ten and gives
  // 0.95.
  float want[] = {0.95f, 0.5f, 0.55f, 0.6f, 0.65f, 0.7f, 0.75f, 0.8f, 0.85f, 0.9f};
  for (int d = 0; d <= 9; ++d) EXPECT_FLOAT_EQ(Numpad::pitchOf(d), want[d]) << d;
}

TEST_F(CodeInputsTest, AWrongCodePlaysFourTonesThenTheErrorAndClears) {
  Numpad* pad = keypad();
  const char* keys[] = {"one", "two", "three"};
  for (const char* k : keys) pad->gameObject().sendMessage(k);
  EXPECT_EQ(pad->code, "123");
  // The source keeps the pitch of the last key, here three: 0.45 + 0.15.
  EXPECT_FLOAT_EQ(pad->audioSource->pitch, 0.6f);
  EXPECT_EQ(pad->audioSource->voices().size(), 3u);
  EXPECT_FALSE(pad->audioSourceError->isPlaying());
  pad->gameObject().sendMessage("four");
  EXPECT_FLOAT_EQ(pad->audioSource->pitch, 0.65f);
  // A fifth key in the same frame never reaches the entry: four digits are tested first.
  pad->gameObject().sendMessage("five");
  EXPECT_EQ(pad->code, "1234");
  EXPECT_EQ(pad->audioSource->voices().size(), 4u);
  engine.steps(1);
  EXPECT_EQ(pad->code, "");
  EXPECT_TRUE(pad->audioSourceError->isPlaying());
}

TEST_F(CodeInputsTest, TheAcceptedCodeLocksTheKeypadSilently) {
  Numpad* pad = keypad();
  for (const char* k : {"nine", "four", "seven", "five"}) pad->gameObject().sendMessage(k);
  engine.steps(3);
  // Unlike a wrong code, the accepted one stays in the entry, and later keys cannot change it.
  EXPECT_EQ(pad->code, "9475");
  EXPECT_FALSE(pad->audioSourceError->isPlaying());
  size_t tones = pad->audioSource->voices().size();
  pad->gameObject().sendMessage("one");
  engine.steps(1);
  EXPECT_EQ(pad->code, "9475");
  EXPECT_EQ(pad->audioSource->voices().size(), tones) << "no tone once locked";
}

TEST_F(CodeInputsTest, KeypadKeysPressTheirDigitOnTheKeypadAbove) {
  Numpad* pad = keypad();
  // The keys are grandchildren of the keypad, so a key has to look further up than its direct
  // parent.
  GameObject* face = scene.create("Face", &pad->gameObject());
  for (int d : {9, 4}) {
    auto* k = scene.create("Key", face)->addComponent<NumpadKey>();
    k->digit = d;
    k->gameObject().sendMessage("Active");
  }
  EXPECT_EQ(pad->code, "94");
}

TEST_F(CodeInputsTest, MorseHeld29StepsIsShortAnd30IsLong) {
  MorzeReader* m = morse();
  // code holds the expected message, while localCode collects what is keyed.
  EXPECT_EQ(m->code.size(), 27u) << "the stored message is set when created";
  EXPECT_EQ(std::string(MorzeReader::kSecondMessage).size(), 24u);
  for (int held : {29, 30, 1}) {
    m->OnDown();
    engine.steps(held);
    EXPECT_EQ(m->ticker, float(held));
    m->OnUp();
    engine.steps(1);
    EXPECT_EQ(m->ticker, 0);
  }
  EXPECT_EQ(m->localCode, "plp");
}

TEST_F(CodeInputsTest, MorseAnswersSosTheSecondMessageTheStoredOneAndAWrongOne) {
  struct Case {
    std::string keyed;
    const char* clip;
  } cases[] = {{"ppplllppp", "sos"},
               {MorzeReader::kSecondMessage, "upd"},
               {MorzeReader::kMessage, "csa"},
               {std::string(27, 'p'), "idu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    MorzeReader* m = morse();
    key(*m, c.keyed);
    EXPECT_EQ(m->localCode, "") << "cleared after the answer";
    EXPECT_EQ(clipsOf(*m->source), std::vector<std::string>{c.clip});
    // Each case has a reader of its own, and the step completes the removal before the next one is
    // built.
    scene.destroy(&m->gameObject());
    engine.steps(1);
  }
}

}  // namespace
