// Fuzz target of the PNG reader (libFuzzer): any bytes are refused or decoded within the picture
// size limit, and a decoded picture encodes and decodes back to the same pixels.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/Png.h"

namespace fuzz {
int pngReader(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)eng::readPngHeader(bytes);
  auto img = eng::decodePng(bytes);
  if (!img.ok()) return 0;
  if (img->width <= 0 || img->height <= 0 || img->width > eng::kMaxPictureSize || img->height > eng::kMaxPictureSize ||
      img->pixels.size() != std::size_t(img->width) * std::size_t(img->height) * 4)
    std::abort();
  auto png = eng::encodePng(*img);
  if (!png.ok()) std::abort();
  auto back = eng::decodePng(*png);
  if (!back.ok() || !(*back == *img)) std::abort();
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::pngReader(data, size); }
#endif
