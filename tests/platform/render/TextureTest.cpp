/*
 * Checks the texture class by itself: PNG in and out, byte storage, access past the edges, failed
 * decoding and the version number that tells others of a change. Pixel rows count from the bottom,
 * while PNG rows count from the top, so encoding and decoding must each turn the picture over.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/io/Png.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderTestUtil.h"

using namespace eng;

TEST(Texture, PngKeepsTheBottomLeftOriginBothWays) {
  Texture t(3, 2);
  t.setPixel32(0, 0, {255, 0, 0, 255});    // bottom-left
  t.setPixel32(2, 1, {0, 0, 255, 255});    // top-right
  t.setPixel32(0, 1, {0, 255, 0, 128});    // top-left
  auto png = t.encodePng();
  ASSERT_FALSE(png.empty());

  // PNG stores the top row first: its first pixel is our top-left one
  int w = 0, h = 0, comp = 0;
  // Decoded with stb directly: if encodePng and loadPng both forgot to turn the rows, a round trip
  // alone would still pass.
  stbi_uc* raw = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &comp, 4);
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(raw[1], 255) << "first PNG pixel is green (top-left)";
  EXPECT_EQ(raw[3], 128);
  // The index is (row * width + column) * 4 + channel, so row 1, column 0, red is byte 12.
  EXPECT_EQ(raw[(1 * 3 + 0) * 4 + 0], 255) << "second PNG row starts with red (bottom-left)";
  stbi_image_free(raw);

  Texture back;
  ASSERT_TRUE(back.loadPng(png));
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.height(), 2);
  EXPECT_EQ(back.pixels(), t.pixels());
}

TEST(Texture, ChannelsAreStoredAsBytes) {
  Texture t(1, 1);
  // 0.99 * 255 = 252.45 is stored as 252, which reads back as about 0.988.
  t.setPixel(0, 0, {0.2f, 0.5f, 1.f, 0.99f});
  Color c = t.getPixel(0, 0);
  EXPECT_EQ(t.getPixel32(0, 0).a, 252);
  EXPECT_LT(c.a, 0.99f) << "0.99 comes back as 252/255";
  EXPECT_FLOAT_EQ(c.b, 1.f);
}

TEST(Texture, ReadsClampToTheEdgeAndWritesOutsideAreIgnored) {
  Texture t = *rendertest::gradientTexture(4, 4);
  std::vector<Color32> before = t.pixels();
  t.setPixel32(-1, 0, {1, 2, 3, 4});
  t.setPixel32(4, 4, {1, 2, 3, 4});
  EXPECT_EQ(t.pixels(), before);
  // Each axis is clamped alone: -5 becomes 0 while y stays 2, and (9, 9) becomes the corner (3,
  // 3).
  EXPECT_EQ(t.getPixel32(-5, 2), t.getPixel32(0, 2));
  EXPECT_EQ(t.getPixel32(9, 9), t.getPixel32(3, 3));
}

TEST(Texture, AFailedDecodeLeavesThePictureAlone) {
  Texture t = *rendertest::gradientTexture(4, 2);
  std::vector<Color32> before = t.pixels();
  uint32_t v = t.version();
  std::vector<uint8_t> junk{1, 2, 3, 4, 5};
  // The old size, pixels and version must all survive, so a failed load does not look like a
  // change.
  EXPECT_FALSE(t.loadPng(junk));
  EXPECT_FALSE(t.lastError().empty());
  EXPECT_EQ(t.width(), 4);
  EXPECT_EQ(t.pixels(), before);
  EXPECT_EQ(t.version(), v);

  // One limit for every decoded picture: 1024 a side, even when a caller asks for more.
  Texture wide(1100, 2);
  auto png = wide.encodePng();
  EXPECT_FALSE(t.loadPng(png));
  EXPECT_FALSE(t.loadPng(png, Texture::kMaxSize));
  EXPECT_EQ(t.width(), 4);
  // Exactly at the limit is still accepted.
  Texture edge(eng::kMaxPictureSize, 2);
  EXPECT_TRUE(t.loadPng(edge.encodePng(), Texture::kMaxSize));
  EXPECT_EQ(t.width(), eng::kMaxPictureSize);
}

TEST(Texture, ApplyMarksAChangeAndCopiesAreNewTextures) {
  Texture t(2, 2);
  uint32_t v = t.version();
  t.setPixel32(1, 1, {9, 9, 9, 9});
  EXPECT_EQ(t.version(), v) << "changes show only after apply";
  t.apply();
  EXPECT_GT(t.version(), v);
  // The copy has equal pixels but its own id, so the two can be told apart.
  Texture c(t);
  EXPECT_NE(c.id(), t.id());
  EXPECT_EQ(c.pixels(), t.pixels());
  t.resize(5, 3);
  EXPECT_EQ(t.pixels().size(), 15u);
  // Resizing clears the picture: this pixel held 9s before.
  EXPECT_EQ(t.getPixel32(1, 1), (Color32{0, 0, 0, 0}));
}
