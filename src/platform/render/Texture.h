#pragma once
/// Writable 8-bit RGBA pictures. Pixel (0, 0) is the bottom-left corner; channels are stored as
/// bytes, so a value written as a float reads back quantised to 1/255. apply() marks the pixels
/// for upload; the GL renderer uploads a texture when its version changed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  /// Largest side of a texture the game draws into (camera pictures at the window's size).
  /// Pictures decoded from PNG bytes keep to the one picture limit, kMaxPictureSize.
  static constexpr int kMaxSize = 4096;

  Texture();
  Texture(int w, int h, Color32 fill = {0, 0, 0, 0});
  ~Texture();
  Texture(const Texture& o);
  Texture& operator=(const Texture&) = delete;

  /// A new texture of w x h pixels (clamped to 1..kMaxSize), filled with one colour.
  static std::shared_ptr<Texture> create(int w, int h, Color32 fill = {0, 0, 0, 0});
  /// Decodes a PNG file; null (and a log line) when it cannot be read or is too large.
  static std::shared_ptr<Texture> loadFile(const std::string& path);

  /// Size in pixels.
  int width() const { return w_; }
  int height() const { return h_; }
  /// Pixel with bottom-left origin; coordinates outside are clamped to the edge.
  Color32 getPixel32(int x, int y) const;
  /// The same pixel as floats.
  Color getPixel(int x, int y) const { return getPixel32(x, y).toColor(); }
  /// Writes one pixel (ignored outside the picture). Call apply() to show the change.
  void setPixel32(int x, int y, Color32 c);
  /// Writes one pixel from floats, quantised to bytes.
  void setPixel(int x, int y, Color c) { setPixel32(x, y, Color32::from(c)); }
  /// Every pixel, row by row from the bottom row.
  const std::vector<Color32>& pixels() const { return px_; }
  /// Replaces every pixel; false (nothing changed) when the count does not match.
  bool setPixels(const std::vector<Color32>& px);
  /// Fills the whole picture with one colour.
  void fill(Color32 c);
  /// Changes the size; the content is cleared to transparent.
  void resize(int w, int h);
  /// Marks the pixels as changed so the renderer uploads them.
  void apply() { ++version_; }
  /// Counts apply() calls (and loads).
  uint32_t version() const { return version_; }
  /// Unique for the life of the process (the GL renderer keys its textures by it).
  uint64_t id() const { return id_; }

  /// Replaces size and pixels with a decoded PNG (the PNG's own size wins). On failure the
  /// texture is left as it was and false is returned. Pictures wider or taller than maxSide are
  /// refused (the default is the limit for pictures from users: 1024).
  bool loadPng(const uint8_t* data, size_t size, int maxSide = 1024);
  bool loadPng(const std::vector<uint8_t>& bytes, int maxSide = 1024) {
    return loadPng(bytes.data(), bytes.size(), maxSide);
  }
  /// The picture as PNG bytes (top row first, as PNG stores it).
  std::vector<uint8_t> encodePng() const;
  /// Why the last loadPng failed.
  const std::string& lastError() const { return lastError_; }

  FilterMode filter = FilterMode::Point;
  WrapMode wrap = WrapMode::Clamp;
  /// Name for dumps and lookups (the sprite name for pictures from the manifest).
  std::string name;

  /// Called with the id of every texture that goes away (the GL renderer frees its copy).
  static void (*releaseHook)(uint64_t id);

 private:
  int w_ = 0, h_ = 0;
  std::vector<Color32> px_;
  uint32_t version_ = 1;
  uint64_t id_;
  std::string lastError_;
};

}  // namespace eng
