/*
 * Builds WAV files in memory, byte by byte, and checks what the clip decoders and the named clip
 * registry make of them; an Ogg file on disk covers the other format. The decoder tests pass raw
 * bytes and compare samples or the reason for a refusal. The registry tests write a temporary
 * folder with a sounds.json list, point the registry at it, then load by name, directly or through
 * component JSON. The registry is shared static state, so tests that change it reset it
 * afterwards.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"

namespace fs = std::filesystem;

namespace {

/// A sound bank: a list of clips read by name.
class ClipBankForTest : public eng::Component {
  COMPONENT(ClipBankForTest, eng::Component)
 public:
  std::vector<eng::AudioClipPtr> clips;
  // The base class's fields are visited first, then the list under the key "clips", which the bank
  // JSON below uses.
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("clips", clips);
  }
};
// Registration lets loadTree create this component from the JSON type "ClipBankForTest".
REGISTER_COMPONENT(ClipBankForTest)

void put16(std::vector<uint8_t>& b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
// Lowest byte first, as RIFF stores numbers: 0x01020304 is written as 04 03 02 01.
void put32(std::vector<uint8_t>& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
// Copies exactly four characters and no terminator, so a short tag needs its space, as in "fmt ".
void putTag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

// What makeWav writes; the defaults give a valid 16-bit mono file with no samples. The tests set
// fields by designated initialisers, which must follow the declaration order, so moving a field
// breaks them.
struct WavSpec {
  uint16_t format = 1;
  uint16_t channels = 1;
  uint32_t rate = 44100;
  uint16_t bits = 16;
  std::vector<uint8_t> pcm;
  bool extensible = false;
  bool junkBefore = false;  // an odd-sized chunk before fmt, padded to even
  bool withFmt = true, withData = true;
};

std::vector<uint8_t> makeWav(const WavSpec& s) {
  std::vector<uint8_t> b;
  putTag(b, "RIFF");
  // A placeholder for the RIFF size, filled in at the end when the length is known.
  put32(b, 0);
  putTag(b, "WAVE");
  if (s.junkBefore) {
    putTag(b, "LIST");
    // The size counts the 3 data bytes and not the pad. A reader that ignores the padding looks
    // for the next chunk one byte early and misses fmt.
    put32(b, 3);
    b.insert(b.end(), {'a', 'b', 'c', 0});  // 3 bytes and a pad byte
  }
  if (s.withFmt) {
    putTag(b, "fmt ");
    // The extensible form adds 24 bytes to the basic 16: 2 for the extension's size, 2 for the
    // valid bits, 4 for the speaker mask and 16 for the sub-format.
    put32(b, s.extensible ? 40 : 16);
    put16(b, s.extensible ? 0xFFFE : s.format);
    put16(b, s.channels);
    put32(b, s.rate);
    // Bytes per second: 44100 frames of one 16-bit channel give 88200.
    put32(b, s.rate * s.channels * s.bits / 8);
    put16(b, uint16_t(s.channels * s.bits / 8));
    put16(b, s.bits);
    if (s.extensible) {
      put16(b, 22);
      put16(b, s.bits);
      put32(b, 0);
      // With the extensible tag in the usual place, the real format code is the first two bytes of
      // the 16-byte sub-format; the loop fills the other 14 with zeros.
      put16(b, s.format);
      for (int i = 0; i < 14; ++i) b.push_back(0);
    }
  }
  if (s.withData) {
    putTag(b, "data");
    put32(b, uint32_t(s.pcm.size()));
    b.insert(b.end(), s.pcm.begin(), s.pcm.end());
  }
  // RIFF counts what follows its own tag and size field, hence 8 less than the whole.
  uint32_t riff = uint32_t(b.size() - 8);
  std::memcpy(b.data() + 4, &riff, 4);
  return b;
}

// The cast keeps the bit pattern of negative samples: -7 becomes 0xFFF9 and is stored as F9 FF.
std::vector<uint8_t> pcm16(std::initializer_list<int16_t> v) {
  std::vector<uint8_t> b;
  for (int16_t s : v) put16(b, uint16_t(s));
  return b;
}

}  // namespace

TEST(AudioClipWav, DecodesSampleFormatsTo16Bit) {
  struct Case {
    const char* what;
    WavSpec spec;
    std::vector<int16_t> want;
    int channels;
  };
  std::vector<uint8_t> f32;
  for (float f : {0.5f, -1.f, 2.f}) {  // 2 is clipped
    uint32_t u;
    // Copies the float's bits; a cast would convert the value to an integer instead.
    std::memcpy(&u, &f, 4);
    put32(f32, u);
  }
  // Worked values: 8-bit audio is centred on 128, so 255 gives 127 << 8 = 32512 and 0 gives
  // -32768. The 24-bit bytes 00 34 12 are 0x123400, whose top 16 bits are 0x1234. Float 0.5 times
  // 32767 is 16383.5, expected as 16384. Three samples in stereo make one frame and a half, so the
  // third is dropped.
  std::vector<Case> cases = {
      {"16-bit mono", {.pcm = pcm16({0, 1000, -32768, 32767})}, {0, 1000, -32768, 32767}, 1},
      {"8-bit unsigned", {.bits = 8, .pcm = {128, 255, 0}}, {0, 127 << 8, -32768}, 1},
      {"24-bit keeps the top bytes", {.bits = 24, .pcm = {0x00, 0x34, 0x12, 0xff, 0xff, 0xff}}, {0x1234, -1}, 1},
      {"32-bit float", {.format = 3, .bits = 32, .pcm = f32}, {16384, -32767, 32767}, 1},
      {"stereo", {.channels = 2, .pcm = pcm16({1, 2, 3, 4})}, {1, 2, 3, 4}, 2},
      {"extensible header", {.pcm = pcm16({7, -7}), .extensible = true}, {7, -7}, 1},
      {"odd chunk before fmt", {.pcm = pcm16({5}), .junkBefore = true}, {5}, 1},
      {"partial frame dropped", {.channels = 2, .pcm = pcm16({1, 2, 3})}, {1, 2}, 2},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto bytes = makeWav(c.spec);
    eng::ClipLoad l = eng::decodeWav("x", bytes.data(), bytes.size());
    ASSERT_TRUE(l.clip) << l.error;
    EXPECT_EQ(l.clip->channels, c.channels);
    EXPECT_EQ(l.clip->rate, int(c.spec.rate));
    EXPECT_EQ(l.clip->samples, c.want);
  }
}

TEST(AudioClipWav, LengthFollowsFramesAndRate) {
  WavSpec s;
  s.rate = 22050;
  s.channels = 2;
  // 44100 bytes at 4 bytes a frame are 11025 frames, which at 22050 Hz last 0.5 s.
  s.pcm.assign(22050 * 2 * 2 / 2, 0);  // half a second of stereo 16-bit
  auto bytes = makeWav(s);
  auto l = eng::decodeWav("half", bytes.data(), bytes.size());
  ASSERT_TRUE(l.clip);
  EXPECT_EQ(l.clip->frames(), 11025u);
  EXPECT_FLOAT_EQ(l.clip->length(), 0.5f);
  EXPECT_EQ(l.clip->name, "half");
}

TEST(AudioClipWav, RejectsBrokenFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  WavSpec adpcm;
  adpcm.format = 2;
  adpcm.bits = 4;
  WavSpec noFmt;
  noFmt.withFmt = false;
  WavSpec noData;
  noData.withData = false;
  WavSpec badBits;
  // The format code stays 1, so the sample size is the reason for the refusal.
  badBits.bits = 12;
  WavSpec zeroChannels;
  zeroChannels.channels = 0;
  std::vector<Case> cases = {
      {"empty", {}, "not a RIFF"},
      {"other RIFF", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF"},
      {"compressed", makeWav(adpcm), "unsupported encoding"},
      {"no fmt", makeWav(noFmt), "no fmt"},
      {"no data", makeWav(noData), "no data"},
      {"12-bit", makeWav(badBits), "sample size"},
      {"no channels", makeWav(zeroChannels), "channel"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Goes through decodeClip, which has to pick a decoder first. The empty case passes size 0 and
    // possibly a null pointer, and must still come back with a reason.
    auto l = eng::decodeClip("bad", c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(l.clip);
    EXPECT_NE(l.error.find(c.reason), std::string::npos) << l.error;
  }
}

TEST(AudioClipWav, TruncatedDataKeepsWholeFrames) {
  auto bytes = makeWav({.pcm = pcm16({1, 2, 3, 4})});
  // 8 bytes of samples become 5 while the header still says 8: two whole samples remain and a
  // loose byte is ignored.
  bytes.resize(bytes.size() - 3);  // cut into the last two samples
  auto l = eng::decodeWav("cut", bytes.data(), bytes.size());
  ASSERT_TRUE(l.clip) << l.error;
  EXPECT_EQ(l.clip->samples, (std::vector<int16_t>{1, 2}));
}

// data/tone_stereo_22k.ogg: half a second at 22050 Hz, 440 Hz on the left and 660 Hz on the right,
// amplitude 12000, made with `oggenc -q 0 --discard-comments` from a WAV written by a script.
TEST(AudioClipOgg, DecodesAVorbisFile) {
  auto l = eng::loadClipFile("tone", std::string(SANDBOX_SOURCE_DIR) + "/tests/platform/audio/data/tone_stereo_22k.ogg");
  ASSERT_TRUE(l.clip) << l.error;
  const eng::AudioClip& c = *l.clip;
  EXPECT_EQ(c.channels, 2);
  EXPECT_EQ(c.rate, 22050);
  EXPECT_EQ(c.frames(), 11025u);
  EXPECT_NEAR(c.length(), 0.5f, 1e-4f);
  for (int ch = 0; ch < 2; ++ch) {
    SCOPED_TRACE(ch);
    int peak = 0, crossings = 0;
    for (size_t f = 1; f < c.frames(); ++f) {
      // Samples are interleaved, so channel ch of frame f is at f * 2 + ch. Starting at frame 1
      // gives each step a previous sample to compare with.
      int a = c.samples[(f - 1) * 2 + size_t(ch)], b = c.samples[f * 2 + size_t(ch)];
      peak = std::max(peak, std::abs(b));
      if ((a < 0) != (b < 0)) ++crossings;
    }
    // Vorbis is lossy, so peak and crossings are compared with a tolerance and not sample by
    // sample.
    EXPECT_NEAR(peak, 12000, 2000);
    EXPECT_NEAR(crossings, ch == 0 ? 440 : 660, 20);  // two crossings per cycle over half a second
  }
}

TEST(AudioClipOgg, BadStreamsFailWithAReason) {
  // Starts with the Ogg tag, so decodeClip takes it for Ogg, but no Vorbis stream follows.
  std::vector<uint8_t> fake = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6};
  auto l = eng::decodeClip("fake", fake.data(), fake.size());
  EXPECT_FALSE(l.clip);
  EXPECT_NE(l.error.find("Vorbis"), std::string::npos) << l.error;
  // Calls the Ogg decoder directly, since decodeClip would choose by content.
  std::vector<uint8_t> wav = makeWav({.pcm = pcm16({1})});
  EXPECT_FALSE(eng::decodeOgg("wav", wav.data(), wav.size()).clip);
}

// Gives each test its own folder with one good clip, one file that is no sound and one listed file
// that is never written.
class AudioClipsRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs out of each other's folders.
    dir = fs::temp_directory_path() / ("clips-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "sub");
    writeFile("sub/click.wav", makeWav({.pcm = pcm16({1, 2, 3})}));
    writeFile("broken.wav", {'n', 'o', 'p', 'e'});
    std::ofstream(dir / "sounds.json") << R"({"click": {"file": "sub/click.wav", "seconds": 0.0001},
      "broken": {"file": "broken.wav", "seconds": 1}, "missing": {"file": "gone.wav", "seconds": 2}})";
    eng::AudioClips::setDirectory(dir.string());
  }
  void TearDown() override {
    eng::AudioClips::reset();
    fs::remove_all(dir);
  }
  void writeFile(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::ofstream f(dir / rel, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  fs::path dir;
};

TEST_F(AudioClipsRegistry, LoadsListedClipsOnceByName) {
  EXPECT_TRUE(eng::AudioClips::has("click"));
  // The length comes from the list and not from the samples: three frames at 44100 Hz last about
  // 0.00007 s.
  EXPECT_FLOAT_EQ(eng::AudioClips::listedSeconds("click"), 0.0001f);
  EXPECT_EQ(eng::AudioClips::listedSeconds("nothing"), -1.f);
  auto a = eng::AudioClips::get("click");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "click");
  EXPECT_EQ(a->samples, (std::vector<int16_t>{1, 2, 3}));
  // The second request returns the same clip object, not a second decode.
  EXPECT_EQ(eng::AudioClips::get("click"), a);
  // Names come sorted and include listed clips that cannot be loaded.
  EXPECT_EQ(eng::AudioClips::names(), (std::vector<std::string>{"broken", "click", "missing"}));
}

TEST_F(AudioClipsRegistry, MissesAreNullAndLoggedOnce) {
  eng::LogCapture log;
  // Each name is asked for twice, so the counts of 1 below show that a failure is remembered and
  // not logged again.
  for (const char* n : {"unknown", "broken", "missing"}) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(eng::AudioClips::get(n));
    EXPECT_FALSE(eng::AudioClips::get(n));
  }
  EXPECT_EQ(log.count("unknown"), 1);
  EXPECT_EQ(log.count("broken"), 1);
  EXPECT_EQ(log.count("gone.wav"), 1);
}

TEST_F(AudioClipsRegistry, AddedClipsReplaceListedOnes) {
  // The name is already listed; the added clip wins, so the length is 2 s and not that of
  // click.wav.
  eng::AudioClips::add(eng::makeSilentClip("click", 2));
  ASSERT_TRUE(eng::AudioClips::get("click"));
  EXPECT_FLOAT_EQ(eng::AudioClips::get("click")->length(), 2.f);
  eng::AudioClips::add(eng::makeSilentClip("made", 1));
  EXPECT_TRUE(eng::AudioClips::has("made"));
}

TEST_F(AudioClipsRegistry, ClipFieldsReadNamesFromTemplateJson) {
  eng::Scene scene;
  eng::Json j = {{"name", "Box"},
                 {"components", {{{"type", "AudioSource"}, {"clip", "click"}, {"group", "UI"}, {"volume", 0.5}}}}};
  auto r = eng::loadTree(scene, j, nullptr, [](const std::string&) { return nullptr; });
  ASSERT_TRUE(r.root) << r.error;
  EXPECT_TRUE(r.problems.empty());
  auto* s = r.root->getComponent<eng::AudioSource>();
  ASSERT_TRUE(s && s->clip);
  EXPECT_EQ(s->clip->name, "click");
  EXPECT_EQ(s->group, eng::MixerGroup::UI);
  eng::Json dumped = eng::dumpComponent(*s);
  EXPECT_EQ(dumped["clip"], "click");
  EXPECT_EQ(dumped["group"], "UI");

  eng::Json bank = {{"name", "Bank"}, {"components", {{{"type", "ClipBankForTest"}, {"clips", {"click", "click", nullptr}}}}}};
  auto rb = eng::loadTree(scene, bank, nullptr, [](const std::string&) { return nullptr; });
  ASSERT_TRUE(rb.root) << rb.error;
  auto& clips = rb.root->getComponent<ClipBankForTest>()->clips;
  ASSERT_EQ(clips.size(), 3u);
  // Both entries and the source's field share the registry's one clip, while a JSON null stays an
  // empty entry and keeps its place in the list.
  EXPECT_EQ(clips[0], s->clip);
  EXPECT_EQ(clips[1], s->clip);
  EXPECT_FALSE(clips[2]);
  EXPECT_EQ(eng::dumpComponent(*rb.root->getComponent<ClipBankForTest>())["clips"],
            eng::Json::array({"click", "click", nullptr}));

  // An unknown clip name does not fail the load: the object is built, the field stays null and one
  // problem names the clip.
  eng::Json bad = {{"name", "Box2"}, {"components", {{{"type", "AudioSource"}, {"clip", "nope"}}}}};
  auto r2 = eng::loadTree(scene, bad, nullptr, [](const std::string&) { return nullptr; });
  ASSERT_TRUE(r2.root);
  ASSERT_EQ(r2.problems.size(), 1u);
  EXPECT_NE(r2.problems[0].find("nope"), std::string::npos);
  EXPECT_FALSE(r2.root->getComponent<eng::AudioSource>()->clip);
}

TEST(AudioClipsAssets, ManifestClipsDecodeAndMatchTheirListedLength) {
  // Drops any folder an earlier test set, so the list is the one in the assets folder.
  eng::AudioClips::reset();
  auto names = eng::AudioClips::names();
  if (names.empty()) GTEST_SKIP() << "no sounds in the assets folder";
  int checked = 0;
  for (auto& n : names) {
    float listed = eng::AudioClips::listedSeconds(n);
    auto c = eng::AudioClips::get(n);
    ASSERT_TRUE(c) << n;
    // The list may differ from the decoded length by up to 10 ms.
    EXPECT_NEAR(c->length(), listed, 0.01f) << n;
    ++checked;
  }
  EXPECT_EQ(checked, int(names.size()));
  eng::AudioClips::reset();
}
