#include "platform/render/Texture.h"

#include <stb_image.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

extern "C" {
// Exported by libstb; declared here because the write header defines its functions static
// unless the implementation is compiled in.
typedef void stbi_write_func(void* context, void* data, int size);
int stbi_write_png_to_func(stbi_write_func* func, void* context, int w, int h, int comp, const void* data,
                           int stride_in_bytes);
}

namespace eng {
namespace {
std::atomic<uint64_t> g_nextTextureId{1};
int clampSize(int v) { return std::clamp(v, 1, Texture::kMaxSize); }
}  // namespace

void (*Texture::releaseHook)(uint64_t id) = nullptr;

Texture::Texture() : w_(1), h_(1), px_(1), id_(g_nextTextureId++) {}

Texture::Texture(int w, int h, Color32 fill)
    : w_(clampSize(w)), h_(clampSize(h)), px_(size_t(w_) * h_, fill), id_(g_nextTextureId++) {}

Texture::Texture(const Texture& o)
    : filter(o.filter), wrap(o.wrap), name(o.name), w_(o.w_), h_(o.h_), px_(o.px_), id_(g_nextTextureId++) {}

Texture::~Texture() {
  if (releaseHook) releaseHook(id_);
}

std::shared_ptr<Texture> Texture::create(int w, int h, Color32 fill) { return std::make_shared<Texture>(w, h, fill); }

std::shared_ptr<Texture> Texture::loadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::error("Cannot open picture " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto t = std::make_shared<Texture>();
  if (!t->loadPng(bytes)) {
    Log::error("Cannot decode picture " + path);
    return nullptr;
  }
  return t;
}

Color32 Texture::getPixel32(int x, int y) const {
  x = std::clamp(x, 0, w_ - 1);
  y = std::clamp(y, 0, h_ - 1);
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

bool Texture::loadPng(const uint8_t* data, size_t size) {
  if (!data || size == 0 || size > size_t(1) << 30) return false;
  int w = 0, h = 0, comp = 0;
  // The header is read first so a hostile file cannot make the decoder allocate a huge image.
  if (!stbi_info_from_memory(data, int(size), &w, &h, &comp)) return false;
  if (w <= 0 || h <= 0 || w > kMaxSize || h > kMaxSize) return false;
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
  if (!rgba) return false;
  w_ = w;
  h_ = h;
  px_.resize(size_t(w) * h);
  for (int y = 0; y < h; ++y)  // PNG rows start at the top, ours at the bottom
    std::memcpy(&px_[size_t(h - 1 - y) * w], rgba + size_t(y) * w * 4, size_t(w) * 4);
  stbi_image_free(rgba);
  return true;
}

std::vector<uint8_t> Texture::encodePng() const {
  std::vector<uint8_t> rows(size_t(w_) * h_ * 4);
  for (int y = 0; y < h_; ++y) std::memcpy(&rows[size_t(y) * w_ * 4], &px_[size_t(h_ - 1 - y) * w_], size_t(w_) * 4);
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* ctx, void* d, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(d), static_cast<uint8_t*>(d) + n);
      },
      &out, w_, h_, 4, rows.data(), w_ * 4);
  return out;
}

}  // namespace eng
