#pragma once
/// Pictures as 8-bit RGBA with the bottom-left origin of the game's textures, and PNG files.
/// Sizes come from the PNG header and are checked before any pixel memory is taken.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/Result.h"

namespace eng {

/// The largest picture the game accepts from a file or the gallery, per side.
inline constexpr int kMaxPictureSize = 1024;

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, width * height * 4 bytes; row 0 is the bottom row

  Image() = default;
  /// A picture of the given size filled with one colour.
  Image(int w, int h, Color32 fill = {});
  bool empty() const { return width <= 0 || height <= 0; }
  /// The pixel at (x, y) from the bottom-left; transparent black outside the picture.
  Color32 get(int x, int y) const;
  /// Sets the pixel at (x, y) from the bottom-left; ignored outside the picture.
  void set(int x, int y, Color32 c);
  bool operator==(const Image&) const = default;
};

/// What a PNG's IHDR says about the picture.
struct PngHeader {
  int width = 0, height = 0;
  int bitDepth = 0, colorType = 0;
  bool interlaced = false;
};

/// Reads and checks the signature and IHDR only (no pixels).
Result<PngHeader> readPngHeader(std::string_view bytes);

/// Decodes a PNG into RGBA8, bottom row first. The header's size is refused when over the limits
/// (or zero) before decoding, and image data that inflates past what that size needs is refused
/// too, so a file can never make us take more memory than its checked size implies.
Result<Image> decodePng(std::string_view bytes, int maxWidth = kMaxPictureSize, int maxHeight = kMaxPictureSize);
inline Result<Image> decodePng(const std::vector<std::uint8_t>& bytes, int maxWidth = kMaxPictureSize,
                               int maxHeight = kMaxPictureSize) {
  return decodePng(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), maxWidth, maxHeight);
}

/// Encodes the picture as an RGBA PNG (top row first, as PNG stores it).
Result<std::string> encodePng(const Image& image);

}  // namespace eng
