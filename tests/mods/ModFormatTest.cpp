// The mod file format: the text encodings inside values, the record layouts and their keys, how
// the layout is told apart, identifiers, and the glow rectangles found in and painted from pictures.
#include <ctime>

#include "ModFixture.h"

namespace {

using eng::Json;

TEST(ModEncoding, PngSignatureGivesTheFixedLetterPairTextAndBack) {
  const std::vector<std::uint8_t> sig = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_EQ(ModPacker::BytesToAscii(sig), "IJFAEOEHANAKBKAK");
  auto back = ModPacker::AsciiToBytes("IJFAEOEHANAKBKAK");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, sig);
  // Every picture the game encodes starts so.
  EXPECT_EQ(ModPacker::BytesToAscii(ModTest::png(3, 2)).substr(0, 16), "IJFAEOEHANAKBKAK");
  // Each byte of all 256 survives the round trip and takes exactly two letters A..P.
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[size_t(i)] = std::uint8_t(i);
  std::string text = ModPacker::BytesToAscii(all);
  ASSERT_EQ(text.size(), 512u);
  EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOP"), std::string::npos);
  EXPECT_EQ(*ModPacker::AsciiToBytes(text), all);
}

TEST(ModEncoding, LetterPairTextOfOddLengthFailsAndOtherLettersFollowTheFormula) {
  EXPECT_FALSE(ModPacker::AsciiToBytes("ABC").ok());
  EXPECT_TRUE(ModPacker::AsciiToBytes("").ok());
  // ((c0 - 65) * 16 + (c1 - 65)) mod 256: "a" is 97, "0" is 48 (negative before the modulo).
  struct Case {
    const char* text;
    int byte;
  } cases[] = {{"aA", (32 * 16) % 256}, {"Aa", 32}, {"00", ((-17 * 16 - 17) % 256 + 256) % 256}, {"ZZ", (25 * 16 + 25) % 256}};
  // The expected bytes work out to 0, 32, 223 and 169. For "00" the sum is -289, whose remainder
  // in C++ is -33; adding 256 brings it to 223.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto b = ModPacker::AsciiToBytes(c.text);
    ASSERT_TRUE(b.ok());
    ASSERT_EQ(b->size(), 1u);
    EXPECT_EQ(int((*b)[0]), c.byte);
  }
}

// The second character is an ordinary hex digit, but the first keeps climbing through the
// character table after F. 256 is 16 * 16, so its first digit is 16, written G; 1023 is 63 * 16 +
// 15, written vF. That is how two characters reach beyond 255.
TEST(ModEncoding, HexPairsWriteAndReadAsTheFormatSays) {
  struct Case {
    int n;
    const char* pair;
  } cases[] = {{0, "00"}, {5, "05"}, {26, "1A"}, {255, "FF"}, {256, "G0"}, {1023, "vF"}, {1024, "w0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(ModPacker::intToHexPair(c.n), c.pair);
    EXPECT_EQ(ModPacker::hexPairToInt(c.pair), c.n);
  }
  // Lower-case letters are not the capitals: "ff" is 16 * 47 + 47.
  EXPECT_EQ(ModPacker::hexPairToInt("ff"), 799);
  EXPECT_NE(ModPacker::hexPairToInt("ff"), 255);
  // Only the first two characters count; fewer than two read nothing.
  EXPECT_EQ(ModPacker::hexPairToInt("1A99"), 26);
  EXPECT_EQ(ModPacker::hexPairToInt("1"), std::nullopt);
  // 1151 is 71 * 16 + 15, and digit 71 is character 126, the last printable one. The next number
  // up would need character 127, so the loop ends here.
  for (int n = 0; n <= 1151; ++n) {
    std::string p = ModPacker::intToHexPair(n);
    ASSERT_EQ(ModPacker::hexPairToInt(p), n) << n;
    ASSERT_TRUE(p[0] >= '0' && p[0] < 127) << n;
  }
}

// An entry is four hex pairs: first x, first y, last x, and the y just above the last row. The 3x2
// picture gives 01000201 first, which is x 1 to 2 on row 0, and then 00000001 for the pixel at x
// 0. The order of the entries is compared too, so a search that covers the same pixels in another
// order fails.
TEST(ModGlow, RectanglesOfTheExamplePicturesComeInTheSearchOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;  // top row first
    std::vector<std::string> expected;
  } cases[] = {
      {"6x5 block x 1-3, y 1-2", {"......", "......", ".###..", ".###..", "......"}, {"01010303"}},
      {"fully opaque 3x2", {"###", "###"}, {"01000201", "00000001", "01010202", "00010002"}},
      {"4x2 with (0,0) and (1,0)", {"....", "##.."}, {"01000101", "00000001"}},
      {"6x4 rows of 4 and 2", {"......", "......", "##....", "####.."}, {"01000301", "00000001", "01010102", "00010002"}},
      {"touching the right edge and the top", {"..##", "..##", "...."}, {"02010303"}},
      {"a single column", {"#", "#", "#"}, {"00000003"}},
      {"nothing opaque", {"...", "..."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ModPacker::MapToArray(ModTest::mask(c.rows).get(), true), c.expected);
  }
}

TEST(ModGlow, OnlyFullyOpaquePixelsCountAndCanGlowFalseGivesNothing) {
  auto t = ModTest::mask({"##", "##"});
  // One step below full opacity at (0, 0). The list then covers (1, 0), (1, 1) and (0, 1), and
  // that pixel is left out.
  t->setPixel32(0, 0, {255, 255, 255, 254});
  auto list = ModPacker::MapToArray(t.get(), true);
  EXPECT_EQ(list, (std::vector<std::string>{"01000101", "01010102", "00010002"}));
  EXPECT_TRUE(ModPacker::MapToArray(t.get(), false).empty());
  EXPECT_TRUE(ModPacker::MapToArray(nullptr, true).empty());
}

// Every opaque pixel lands in exactly one rectangle, and painting the list back gives the
// picture's opaque set again, for random pictures (the fast search must agree with the rule).
TEST(ModGlow, RectanglesCoverEveryOpaquePixelOnceOnRandomPictures) {
  // The seed is fixed so that a failing round, named in the message, comes up again with the same
  // picture.
  eng::Random::seed(3);
  for (int round = 0; round < 40; ++round) {
    int w = eng::Random::range(1, 24), h = eng::Random::range(1, 24);
    auto t = eng::Texture::create(w, h);
    float density = eng::Random::range(0.1f, 0.95f);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (eng::Random::value() < density) t->setPixel32(x, y, {255, 255, 255, 255});
    std::vector<int> count(size_t(w * h));
    for (const std::string& e : ModPacker::MapToArray(t.get(), true)) {
      int x0 = *ModPacker::hexPairToInt(e.substr(0, 2)), y0 = *ModPacker::hexPairToInt(e.substr(2, 2));
      int x1 = *ModPacker::hexPairToInt(e.substr(4, 2)), y1 = *ModPacker::hexPairToInt(e.substr(6, 2));
      // One column gives x0 equal to x1, because the last x is included. The end row is not, so y1
      // must be greater than y0 even for a single row. The loops below use the same bounds.
      ASSERT_LE(x0, x1);
      ASSERT_LT(y0, y1);
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x <= x1; ++x) ++count[size_t(y * w + x)];
    }
    // A count of 2 would mean overlapping rectangles, 0 on an opaque pixel a gap, and 1 on another
    // pixel a rectangle that spills over.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(count[size_t(y * w + x)], t->getPixel32(x, y).a == 255 ? 1 : 0) << round << " at " << x << "," << y;
  }
}

TEST(ModGlow, PaintingColoursExactlyTheRectangleInOneColour) {
  auto pic = eng::Texture::create(4, 4);
  auto map = ModPacker::ArrayToMap({"00000202"}, *pic);
  ASSERT_TRUE(map.ok());
  // The colour is not predicted. The first pixel is taken as the pattern, and the rest of the
  // rectangle must match it.
  eng::Color32 first = (*map)->getPixel32(0, 0);
  EXPECT_EQ(first.a, 255);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // 00000202 covers x 0 to 2 with the last column included, and y 0 to 1 with the end row 2
      // left out: 6 pixels of the 16.
      bool inside = x <= 2 && y <= 1;
      eng::Color32 c = (*map)->getPixel32(x, y);
      if (inside) {
        EXPECT_EQ(c, first) << x << "," << y;
        EXPECT_GE(c.r, 50);  // at least 0.2
      } else {
        EXPECT_EQ(c, (eng::Color32{0, 0, 0, 0})) << x << "," << y;
      }
    }
  // Rectangles outside the picture are clipped; a short entry or more entries than pixels fail.
  EXPECT_TRUE(ModPacker::ArrayToMap({"0000vFvF", "//00FF05"}, *pic).ok());
  // Seven characters, one short of the four pairs an entry needs.
  EXPECT_FALSE(ModPacker::ArrayToMap({"0000020"}, *pic).ok());
  // The picture has 16 pixels, so 17 entries are one too many although each is valid by itself.
  EXPECT_FALSE(ModPacker::ArrayToMap(std::vector<std::string>(17, "00000101"), *pic).ok());
}

// The type counts as well as the value: 2 and 2.0 are the same number and both pass, while the
// text "2" does not.
TEST(ModLayout, TheCurrentLayoutIsTheNumberTwoAndEverythingElseIsOlder) {
  struct Case {
    const char* json;
    bool current;
  } cases[] = {{R"({"convertVersion":2})", true},   {R"({"convertVersion":2.0})", true},
               {R"({"convertVersion":"1.0"})", false}, {R"({"convertVersion":"2"})", false},
               {R"({"convertVersion":1})", false},   {R"({"convertVersion":2.5})", false},
               {R"({})", false},                     {R"({"convertVersion":null})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto j = mods::parseModText(c.json);
    ASSERT_TRUE(j.ok());
    EXPECT_EQ(mods::isCurrentLayout(*j), c.current);
    // Either reader takes a string or a number in convertVersion without failing.
    EXPECT_TRUE(mods::readModObjectN(*j).ok());
    EXPECT_TRUE(mods::readModObject(*j).ok());
  }
  // A number in convertVersion is kept as its text, so the older record has one field for both
  // spellings.
  auto old = mods::readModObject(*mods::parseModText(R"({"convertVersion":1})"));
  EXPECT_EQ(old->convertVersion.text, "1");
}

TEST(ModLayout, RecordsWriteTheirKeysInOrderWithNamedVectorMembers) {
  ModObjectN m;
  m.uniqueId = "Rock1";
  m.type = "Misc";
  m.isActivated = true;
  m.icon = {137, 80};
  ModPart p;
  p.grabPosition = eng::Vec3{1, 2, 0};
  p.collidersJson.push_back(mods::writeCollider(ModTest::collider(1, {0.5f, 0}, {0, 0.25f})));
  m.parts.push_back(p);
  std::string text = mods::writeMod(m);
  // Compared as a prefix through a predicate, so that a failure prints the whole text written. Key
  // order is part of the check.
  EXPECT_PRED2([](const std::string& t, const std::string& prefix) { return t.starts_with(prefix); }, text,
            R"({"convertVersion":2,"modType":0,"uniqueId":"Rock1","type":"Misc","category":"","customCategory":"","isActivated":true,"icon":[137,80])");
  EXPECT_NE(text.find(R"("grabPosition":{"x":1.0,"y":2.0,"z":0.0})"), std::string::npos) << text;
  EXPECT_NE(text.find(R"("modHuman":[])"), std::string::npos);
  // A circle of radius 0.5 at (0, 0.25): index 1, its offset, (radius, 0), no points; stored as a
  // JSON string inside the part, so its quotes are escaped in the file.
  EXPECT_EQ(p.collidersJson[0],
            R"({"colliderIndex":1,"materialIndex":11,"position":{"x":0.0,"y":0.25},"size":{"x":0.5,"y":0.0},"points":[]})");
  EXPECT_NE(text.find(R"(\"colliderIndex\":1)"), std::string::npos);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  auto back = mods::readModObjectN(*mods::parseModText(text));
  ASSERT_TRUE(back.ok());
  // Writing what was read must give the same text again. This covers the fields without naming
  // them one by one.
  EXPECT_EQ(mods::writeMod(*back), text);

  ModObject o;
  o.convertVersion.text = "1.0";
  o.mainTexture = {1, 2};
  std::string old = mods::writeMod(o);
  // The 23 characters are the opening brace, the key with its quotes, the colon and the quoted
  // 1.0.
  EXPECT_EQ(old.substr(0, 23), R"({"convertVersion":"1.0")");
  // The older layout keeps the picture as a list of byte values, where a part of the current one
  // holds letter pairs.
  EXPECT_NE(old.find(R"("mainTexture":[1,2],"pixelsPerUnit")"), std::string::npos) << old;
}

TEST(ModLayout, ReadersIgnoreUnknownKeysAndRefuseWrongTypesAndHugeLists) {
  auto ok = mods::readModObjectN(*mods::parseModText(R"({"convertVersion":2,"extra":{"a":1},"type":"Misc"})"));
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->type, "Misc");
  // An absent list is not an error; the record simply has no parts.
  EXPECT_EQ(ok->parts.size(), 0u);
  EXPECT_FALSE(mods::readModObjectN(*mods::parseModText(R"({"convertVersion":2,"parts":5})")).ok());
  // 300 does not fit in a byte, and the reader fails instead of cutting it down.
  EXPECT_FALSE(mods::readModObjectN(*mods::parseModText(R"({"convertVersion":2,"icon":[1,300]})")).ok());
  EXPECT_FALSE(mods::readModObjectN(*mods::parseModText("[1,2]")).ok());
  std::string many = R"({"convertVersion":2,"parts":[)";
  // Makes 70 empty parts separated by commas. The JSON is well formed, so it is their number that
  // gets refused.
  for (int i = 0; i < 70; ++i) many += std::string(i ? "," : "") + "{}";
  EXPECT_FALSE(mods::readModObjectN(*mods::parseModText(many + "]}")).ok());
  // 1e40 is a valid JSON number but lies beyond the largest float, about 3.4e38.
  EXPECT_FALSE(mods::readColliderData(R"({"colliderIndex":0,"size":{"x":1e40,"y":1}})").ok());
  EXPECT_FALSE(mods::readColliderData("not json").ok());
  // Brackets that match but nest 100 deep: the parser refuses by depth, not for a syntax error.
  EXPECT_FALSE(mods::parseModText(std::string(100, '[') + std::string(100, ']')).ok());
}

TEST(ModNames, DisplayNameIsTheFileNameUpToItsFirstDot) {
  EXPECT_EQ(mods::displayName("my.sword.vyxmod"), "my");
  EXPECT_EQ(mods::displayName("Rock.vyxmod"), "Rock");
  EXPECT_EQ(mods::displayName("Rock"), "Rock");
  EXPECT_TRUE(mods::hasModExtension("a.vyxmod"));
  // The extension is compared with case, and in the next check it must also stand at the very end
  // of the name.
  EXPECT_FALSE(mods::hasModExtension("a.VYXMOD"));
  EXPECT_FALSE(mods::hasModExtension("a.vyxmod.tmp"));
  // An empty identifier falls back to the display name of the file, so a mod without one still
  // gets something to be known by.
  EXPECT_EQ(ModPacker::idOrName("", "Rock.vyxmod"), "Rock");
  EXPECT_EQ(ModPacker::idOrName("Rock123", "Rock.vyxmod"), "Rock123");
}

// Uses the fixture because GetUniqueId looks for an existing file in the mods folder before it
// makes up a new identifier.
TEST_F(ModTest, IdentifierIsTheNameAndTheLocalTimeOrTheOneAlreadyInTheFile) {
  std::tm t{};
  // tm counts years from 1900 and months from 0, so these lines mean the seventh of May 2024.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 4;
  t.tm_mday = 7;
  t.tm_hour = 9;
  t.tm_min = 3;
  t.tm_sec = 5;
  // -1 lets mktime decide whether summer time applies. As mktime takes local time and the
  // identifier uses local time too, the expected text holds in any time zone.
  t.tm_isdst = -1;
  auto when = std::chrono::system_clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(42);
  // The numbers are joined without leading zeros: 2024, 5, 7, 9, 3, 5 and 42 milliseconds.
  EXPECT_EQ(ModPacker::GetUniqueId("Sword", when), "Sword20245793542");
  // A file of that name with an identifier keeps it; an empty one does not count.
  writeModFile("Rock.vyxmod", R"({"convertVersion":2,"uniqueId":"Rock20240101000"})");
  EXPECT_EQ(ModPacker::GetUniqueId("Rock", when), "Rock20240101000");
  writeModFile("Pebble.vyxmod", R"({"convertVersion":2,"uniqueId":""})");
  EXPECT_EQ(ModPacker::GetUniqueId("Pebble", when), "Pebble20245793542");
  // A file that cannot be parsed counts as having no identifier, so a new one is made and saving
  // over it stays possible.
  writeModFile("Broken.vyxmod", "{not json");
  EXPECT_EQ(ModPacker::GetUniqueId("Broken", when), "Broken20245793542");
}

}  // namespace
