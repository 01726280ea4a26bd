// The text encodings inside mod files and the painting of glow rectangles: the parts of the packer
// that need nothing but pictures (the fuzz targets link only these and the records).
#include <algorithm>

#include "mods/ModPacker.h"
#include "platform/core/Random.h"

using eng::Result;
using eng::fail;

// ---- encodings ----

std::string ModPacker::BytesToAscii(std::span<const std::uint8_t> bytes) {
  // Each byte becomes two letters from A to P, high half first: 0x4F gives 4 and 15, so "EP".
  std::string out(bytes.size() * 2, 'A');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = char(65 + (bytes[i] >> 4));
    out[2 * i + 1] = char(65 + (bytes[i] & 15));
  }
  return out;
}

Result<std::vector<std::uint8_t>> ModPacker::AsciiToBytes(std::string_view text) {
  if (text.size() % 2 != 0) return fail("Letter-pair text of odd length");
  std::vector<std::uint8_t> out(text.size() / 2);
  for (std::size_t k = 0; k < out.size(); ++k) {
    // Letters outside A to P are not refused; they wrap in the sum below. "EP" gives 4 * 16 + 15 =
    // 79, while "@A" gives -16, stored as 240.
    int hi = int(static_cast<unsigned char>(text[2 * k])) - 65;
    int lo = int(static_cast<unsigned char>(text[2 * k + 1])) - 65;
    out[k] = std::uint8_t((hi * 16 + lo) & 0xFF);  // modulo 256, negative values included
  }
  return out;
}

std::string ModPacker::intToHexPair(int n) {
  // Negative numbers become "00", and 26 gives "1A". Above 255 the first digit runs on past F: 256
  // gives "G0", which hexPairToInt reads back as 256. This holds up to 3215, where the digit
  // reaches its cap.
  n = std::max(n, 0);
  int q = n / 16, r = n % 16;
  auto digit = [](int d) { return char(d < 10 ? 48 + d : std::min(55 + d, 255)); };
  return std::string{digit(q), digit(r)};
}

std::optional<int> ModPacker::hexPairToInt(std::string_view text) {
  // Only a short text gives no value. Other characters are not checked, so a result can be
  // negative, and anything after the second character is ignored.
  if (text.size() < 2) return std::nullopt;
  auto value = [](char ch) {
    int code = static_cast<unsigned char>(ch);
    return code <= 64 ? code - 48 : code - 55;
  };
  return 16 * value(text[0]) + value(text[1]);
}

Result<std::shared_ptr<eng::Texture>> ModPacker::ArrayToMap(const std::vector<std::string>& glowMap,
                                                            const eng::Texture& picture) {
  const int W = picture.width(), H = picture.height();
  if (glowMap.size() > std::size_t(W) * std::size_t(H)) return fail("More glow rectangles than pixels");
  auto map = eng::Texture::create(W, H, {0, 0, 0, 0});
  for (const std::string& e : glowMap) {
    // Guarantees four full pairs, so the optionals dereferenced below hold a value.
    if (e.size() < 8) return fail("Glow entry shorter than 8 characters: " + e);
    // Channels start at 0.2 to keep each rectangle distinct from the empty background; the colours
    // differ from call to call.
    float r = eng::Random::range(0.2f, 1.f), g = eng::Random::range(0.2f, 1.f), b = eng::Random::range(0.2f, 1.f);
    eng::Color32 c = eng::Color32::from(eng::Color{r, g, b, 1});
    // The right column is included but the end row is not: "00000202" paints x 0 to 2 and y 0 to
    // 1. Corners are clipped to the picture, reversed ones paint nothing, and later entries cover
    // earlier ones.
    int x0 = std::max(0, *hexPairToInt(e.substr(0, 2))), y0 = std::max(0, *hexPairToInt(e.substr(2, 2)));
    int x1 = std::min(W - 1, *hexPairToInt(e.substr(4, 2))), y1 = std::min(H, *hexPairToInt(e.substr(6, 2)));
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x <= x1; ++x) map->setPixel32(x, y, c);
  }
  map->filter = eng::FilterMode::Point;
  map->apply();
  return map;
}

