/*
 * Holds a picture as one flat array of pixels, bottom row first, and converts it from and to PNG.
 * The constructors, resize() and loadPng() size px_ to exactly w_ times h_, and the pixel
 * accessors index on that basis. Each object takes its own id from a process-wide counter; the
 * destructor hands that id to the release hook, if one is set, and then to the atlases.
 */
#include "platform/render/Texture.h"

#include <atomic>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/TextureAtlas.h"

namespace eng {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
int clampSize(int v) { return std::clamp(v, 1, Texture::kMaxSize); }
}  // namespace

void (*Texture::releaseHook)(uint64_t id) = nullptr;

Texture::Texture() : w_(1), h_(1), px_(1), id_(g_nextTextureId++) {}

// px_ is declared after w_ and h_, so it is sized from the clamped values: asking for 0 x 5000
// gives 1 x 4096.
Texture::Texture(int w, int h, Color32 fill)
    : w_(clampSize(w)), h_(clampSize(h)), px_(size_t(w_) * h_, fill), id_(g_nextTextureId++) {}

// The copy takes a new id, since atlas entries are keyed by it, and its version starts again at 1.
Texture::Texture(const Texture& o)
    : filter(o.filter), wrap(o.wrap), name(o.name), w_(o.w_), h_(o.h_), px_(o.px_), id_(g_nextTextureId++) {}

Texture::~Texture() {
  if (releaseHook) releaseHook(id_);
  textureGoneFromAtlases(id_);
}

std::shared_ptr<Texture> Texture::create(int w, int h, Color32 fill) { return std::make_shared<Texture>(w, h, fill); }

std::shared_ptr<Texture> Texture::loadFile(const std::string& path) {
  auto file = readFile(path, kMaxAssetBytes);
  if (!file.ok()) {
    Log::error("Cannot open picture " + path + ": " + file.message());
    return nullptr;
  }
  auto t = std::make_shared<Texture>();
  if (!t->loadPng(reinterpret_cast<const uint8_t*>(file->data()), file->size(), kMaxPictureSize)) {
    Log::error("Cannot decode picture " + path + ": " + t->lastError());
    return nullptr;
  }
  return t;
}

Color32 Texture::getPixel32(int x, int y) const {
  x = std::clamp(x, 0, w_ - 1);
  y = std::clamp(y, 0, h_ - 1);
  // In a picture 4 wide, pixel (1, 2) is at index 2 * 4 + 1 = 9.
  return px_[size_t(y) * w_ + x];
}

void Texture::setPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[size_t(y) * w_ + x] = c;
}

bool Texture::setPixels(const std::vector<Color32>& px) {
  if (px.size() != px_.size()) return false;
  px_ = px;
  return true;
}

void Texture::fill(Color32 c) { std::fill(px_.begin(), px_.end(), c); }

void Texture::resize(int w, int h) {
  w_ = clampSize(w);
  h_ = clampSize(h);
  px_.assign(size_t(w_) * h_, Color32{});
}

bool Texture::loadPng(const uint8_t* data, size_t size, int maxSide) {
  if (!data || size == 0) {
    lastError_ = "the file is empty (0 bytes), there is no picture to decode";
    return false;
  }
  // maxSide can tighten the limit but not lift it above kMaxPictureSize.
  int side = std::clamp(maxSide, 1, kMaxPictureSize);
  auto img = decodePng(std::string_view(reinterpret_cast<const char*>(data), size), side, side);
  if (!img) {
    lastError_ = img.message();
    return false;
  }
  w_ = img->width;
  h_ = img->height;
  px_.resize(size_t(w_) * h_);
  // Relies on Color32 being exactly four bytes, in the decoder's channel order.
  std::memcpy(px_.data(), img->pixels.data(), px_.size() * 4);  // both bottom row first
  return true;
}

std::vector<uint8_t> Texture::encodePng() const {
  Image img;
  img.width = w_;
  img.height = h_;
  img.pixels.resize(px_.size() * 4);
  std::memcpy(img.pixels.data(), px_.data(), img.pixels.size());
  auto png = eng::encodePng(img);
  // An encoder failure comes back as an empty vector.
  if (!png) return {};
  return std::vector<uint8_t>(png->begin(), png->end());
}

}  // namespace eng
