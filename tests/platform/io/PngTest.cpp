#include "platform/io/Png.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <random>

using namespace eng;

extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace {

std::uint32_t crc32(const std::string& s) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

std::string be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
  return be32(std::uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

std::string zlib(const std::string& raw) {
  int len = 0;
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(raw.data())), int(raw.size()), &len, 8);
  std::string out(reinterpret_cast<char*>(z), std::size_t(len));
  std::free(z);
  return out;
}

// A PNG built by hand, so tests can say anything in the header and the image data.
std::string makePng(std::uint32_t w, std::uint32_t h, int colorType, int depth, const std::string& raw,
                    bool withData = true) {
  std::string ihdr = be32(w) + be32(h) + char(depth) + char(colorType) + char(0) + char(0) + char(0);
  std::string png = "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr);
  if (withData) png += chunk("IDAT", zlib(raw));
  return png + chunk("IEND", "");
}

// Rows with filter byte 0 in front.
std::string rawRows(int rowBytes, int rows, char fill = 0) {
  std::string raw;
  for (int y = 0; y < rows; ++y) raw += char(0) + std::string(std::size_t(rowBytes), fill);
  return raw;
}

TEST(Png, RoundTripKeepsPixelsAndBottomLeftOrigin) {
  Image img(3, 2);
  img.set(0, 0, {255, 0, 0, 255});    // bottom-left
  img.set(2, 0, {0, 255, 0, 128});    // bottom-right
  img.set(0, 1, {0, 0, 255, 1});      // top-left
  img.set(2, 1, {10, 20, 30, 0});     // top-right
  auto png = encodePng(img);
  ASSERT_TRUE(png) << png.message();
  auto back = decodePng(*png);
  ASSERT_TRUE(back) << back.message();
  EXPECT_EQ(*back, img);

  // In the file the top row comes first.
  int w = 0, h = 0, c = 0;
  stbi_uc* px = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png->data()), int(png->size()), &w, &h, &c, 4);
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px[2], 255);      // first pixel of the file: our top-left, blue
  EXPECT_EQ(px[3], 1);
  EXPECT_EQ(px[3 * 4 + 0], 255);  // first pixel of the second file row: our bottom-left, red
  stbi_image_free(px);
}

TEST(Png, ImageAccessOutsideIsHarmless) {
  Image img(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(img.get(1, 1), (Color32{1, 2, 3, 4}));
  EXPECT_EQ(img.get(-1, 0), Color32{});
  EXPECT_EQ(img.get(2, 0), Color32{});
  img.set(5, 5, {9, 9, 9, 9});
  img.set(-1, 0, {9, 9, 9, 9});
  EXPECT_EQ(img, Image(2, 2, {1, 2, 3, 4}));
  EXPECT_FALSE(encodePng(Image()));
  Image broken(2, 2);
  broken.pixels.pop_back();
  EXPECT_FALSE(encodePng(broken));
}

TEST(Png, DecodesOtherColourTypesToRgba) {
  // Grey 8-bit, 2 x 2: file rows top first (10, 20) then (30, 40).
  std::string grey = std::string("\0", 1) + "\x0a\x14" + std::string("\0", 1) + "\x1e\x28";
  auto g = decodePng(makePng(2, 2, 0, 8, grey));
  ASSERT_TRUE(g) << g.message();
  EXPECT_EQ(g->get(0, 1), (Color32{10, 10, 10, 255}));  // top-left
  EXPECT_EQ(g->get(1, 0), (Color32{40, 40, 40, 255}));  // bottom-right
  // RGBA 16-bit, 1 x 1.
  std::string rgba16 = std::string("\0\xff\xff\x00\x00\x80\x00\xff\xff", 9);
  auto h = decodePng(makePng(1, 1, 6, 16, rgba16));
  ASSERT_TRUE(h) << h.message();
  EXPECT_EQ(h->get(0, 0).r, 255);
  EXPECT_EQ(h->get(0, 0).g, 0);
  EXPECT_EQ(h->get(0, 0).b, 128);
  EXPECT_EQ(h->get(0, 0).a, 255);
}

TEST(Png, HeaderChecks) {
  auto ok = readPngHeader(makePng(640, 480, 6, 8, ""));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->width, 640);
  EXPECT_EQ(ok->height, 480);
  EXPECT_FALSE(readPngHeader("GIF89a....................................."));
  EXPECT_FALSE(readPngHeader(""));
  EXPECT_FALSE(readPngHeader(makePng(0, 10, 6, 8, "")));
  EXPECT_FALSE(readPngHeader(makePng(10, 0x80000000u, 6, 8, "")));
  EXPECT_FALSE(readPngHeader(makePng(4, 4, 6, 4, "")));   // RGBA has no 4-bit form
  EXPECT_FALSE(readPngHeader(makePng(4, 4, 5, 8, "")));   // no colour type 5
  EXPECT_FALSE(readPngHeader(makePng(4, 4, 6, 8, "").substr(0, 20)));
}

TEST(Png, OversizedHeaderIsRefusedBeforeDecoding) {
  // The header claims 60000 x 60000 and no image data follows: the refusal must name the size,
  // which it can only do if the header was judged before any decoding was tried.
  auto huge = decodePng(makePng(60000, 60000, 6, 8, "", false));
  ASSERT_FALSE(huge);
  EXPECT_NE(huge.message().find("too large"), std::string::npos) << huge.message();
  EXPECT_NE(huge.message().find("60000x60000"), std::string::npos) << huge.message();

  // A complete, valid picture one pixel over the limit is refused; one at the limit is taken.
  auto over = decodePng(makePng(1025, 10, 6, 8, rawRows(1025 * 4, 10)));
  EXPECT_FALSE(over);
  EXPECT_NE(over.message().find("too large"), std::string::npos);
  auto at = decodePng(makePng(1024, 1024, 6, 8, rawRows(1024 * 4, 1024, 7)));
  ASSERT_TRUE(at) << at.message();
  EXPECT_EQ(at->get(1023, 1023), (Color32{7, 7, 7, 7}));
  EXPECT_FALSE(decodePng(makePng(64, 65, 6, 8, rawRows(64 * 4, 65)), 64, 64));
}

TEST(Png, ImageDataThatInflatesTooFarIsRefused) {
  // 16 x 16 needs 16 * 65 bytes; this data inflates to 8 MB.
  auto bomb = decodePng(makePng(16, 16, 6, 8, std::string(8 << 20, '\0')));
  ASSERT_FALSE(bomb);
  EXPECT_NE(bomb.message().find("inflates past"), std::string::npos) << bomb.message();
  // Too little data.
  EXPECT_FALSE(decodePng(makePng(16, 16, 6, 8, rawRows(64, 15))));
}

TEST(Png, DamagedFilesFailWithoutHarm) {
  Image img(20, 13);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 20; ++x) img.set(x, y, {std::uint8_t(x * 12), std::uint8_t(y * 19), 7, 255});
  std::string png = *encodePng(img);
  EXPECT_FALSE(decodePng(png.substr(0, png.size() / 2)));
  EXPECT_FALSE(decodePng(png.substr(0, 40)));
  EXPECT_FALSE(decodePng(std::string(100, 'x')));
  std::mt19937 rng(99);
  for (int i = 0; i < 300; ++i) {
    std::string bad = png;
    for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = char(rng());
    auto r = decodePng(bad);
    if (r) {
      EXPECT_LE(r->width, kMaxPictureSize);
      EXPECT_LE(r->height, kMaxPictureSize);
      EXPECT_EQ(r->pixels.size(), std::size_t(r->width) * std::size_t(r->height) * 4);
    }
  }
}

}  // namespace
