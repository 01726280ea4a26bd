/*
 * Checks the record helpers of saves without building a scene or touching the save folder. File
 * names are turned into labels and into answers on listing and extension, JSON text is parsed into
 * a header with defaults, and icon bytes are decoded into a named sprite. The name and icon tests
 * walk tables of cases under a trace, so a failure names its row. The icon rows get their bytes
 * from a small helper that encodes a one-colour PNG in memory.
 */
#include "saves/SaveRecords.h"

#include <gtest/gtest.h>

#include "platform/io/Png.h"
#include "platform/render/Sprite.h"

namespace {

TEST(SaveRecords, LabelsAndListingFollowTheFileName) {
  struct Case {
    const char* file;
    const char* label;
    bool listed, deletable;
  } cases[] = {
      {"a.b.vyxsave", "a", true, true},
      {"house.vyxsave", "house", true, true},
      {"Copy.vyxsave", "Copy", false, true},  // deletable by extension; the spawner refuses the buffer itself
      {"notes.txt", "notes", false, false},
      {"house.vyxsave.bak", "house", false, false},
      {".vyxsave", "", false, true},
      {"vyxsave", "vyxsave", false, false},
  };
  // The label ends at the first dot while the extension is judged at the end of the name:
  // "a.b.vyxsave" gives "a" and still counts as a save, but "house.vyxsave.bak" does not. A bare
  // ".vyxsave" has the extension but an empty label, so it is deletable and not listed.
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(saves::saveLabel(c.file), c.label);
    EXPECT_EQ(saves::isListedSave(c.file), c.listed);
    EXPECT_EQ(saves::hasSaveExtension(c.file), c.deletable);
  }
}

std::vector<uint8_t> png(int w, int h) {
  auto bytes = eng::encodePng(eng::Image(w, h, {1, 2, 3, 255}));
  return {bytes.value().begin(), bytes.value().end()};
}

TEST(SaveRecords, HeadersThatCannotBeReadSayWhy) {
  const char* bad[] = {"", "{", "[1,2]", "\"text\"", R"({"icon":"AAAA"})", R"({"icon":[1,2,300]})", R"({"icon":[1,-2]})",
                       R"({"icon":[1.5]})"};
  for (const char* t : bad) {
    auto r = saves::parseSaveHeader(t);
    EXPECT_FALSE(r.ok()) << t;
    EXPECT_FALSE(r.message().empty()) << t;
  }
  std::string deep(200, '[');
  EXPECT_FALSE(saves::parseSaveHeader("{\"x\":" + deep + "}").ok());
  auto ok = saves::parseSaveHeader(R"({"icon":[],"versionId":1,"iconSize":{"x":64,"y":32},"saveObjectContainers":[{},{}],"extra":1})");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok->versionId, 1);
  EXPECT_EQ(ok->iconSize.vec(), (eng::Vec2{64, 32}));
  EXPECT_EQ(ok->saveObjectContainers.size(), 2u);
  // Missing members keep their defaults.
  auto empty = saves::parseSaveHeader("{}");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(empty->versionId, 0);
  EXPECT_EQ(empty->iconSize.vec(), (eng::Vec2{64, 64}));
}

TEST(SaveRecords, IconsAreCheckedBeforeAnythingIsAllocated) {
  struct Case {
    eng::Vec2 size;
    int pngW, pngH;
    bool ok;
  } cases[] = {
      {{64, 64}, 64, 64, true},
      {{64.9f, 64.2f}, 64, 64, true},  // truncated to whole pixels
      {{64, 64}, 32, 48, true},        // the picture's own size wins
      {{0, 64}, 64, 64, false},
      {{-64, 64}, 64, 64, false},
      {{65535, 65535}, 64, 64, false},
      {{64, 64}, 1024, 4, false},      // a picture far bigger than an icon
  };
  int n = 0;
  for (auto& c : cases) {
    SCOPED_TRACE(n);
    SaveObjectDataContainer rec;
    rec.iconSize = c.size;
    rec.icon = png(c.pngW, c.pngH);
    // Each row decodes under its own name, since a successful decode registers the sprite and the
    // last check of the loop looks it up by that name.
    auto s = saves::decodeIcon(rec, "test/icon" + std::to_string(n++));
    ASSERT_EQ(s.ok(), c.ok) << s.message();
    // A refused icon has no sprite behind value(), so its row must end here.
    if (!c.ok) continue;
    EXPECT_EQ(s.value()->rect.w, c.pngW);
    EXPECT_EQ(s.value()->rect.h, c.pngH);
    EXPECT_EQ(s.value()->pivot, (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(s.value()->pixelsPerUnit, 100);
    EXPECT_EQ(s.value()->texture->filter, eng::FilterMode::Point);
    EXPECT_EQ(s.value()->texture->getPixel32(0, 0), (eng::Color32{1, 2, 3, 255}));
    EXPECT_TRUE(eng::Sprites::has(s.value()->name));
  }
  SaveObjectDataContainer garbage;
  garbage.icon = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(saves::decodeIcon(garbage, "test/garbage").ok());
  SaveObjectDataContainer none;
  EXPECT_FALSE(saves::decodeIcon(none, "test/none").ok());
}

}  // namespace
