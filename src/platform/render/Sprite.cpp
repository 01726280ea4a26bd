/*
 * Makes sprites from textures and keeps one static registry of them by name. The first lookup
 * reads a JSON manifest into entries that hold only a file and its settings; the picture is loaded
 * when get() first asks for it, and the sprite or the failure is remembered. Code can add sprites
 * of its own beside those of the manifest, and setManifest starts the registry afresh.
 */
#include "platform/render/Sprite.h"

#include <filesystem>
#include <map>

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

namespace eng {

// A rect with neither width nor height stands for the whole texture, and a ppu of 0 or less
// becomes 100.
std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> tex, Rect rect, Vec2 pivot, float ppu,
                                       std::string name) {
  auto s = std::make_shared<Sprite>();
  if (tex && rect.w <= 0 && rect.h <= 0) rect = {0, 0, float(tex->width()), float(tex->height())};
  s->texture = std::move(tex);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = ppu > 0 ? ppu : 100;
  s->name = std::move(name);
  return s;
}

// Coordinates count from the rect's corner and are not held to its size, so callers keep them
// within it.
Color32 Sprite::pixel(int x, int y) const {
  if (!texture) return {};
  return texture->getPixel32(mathf::toInt(rect.x) + x, mathf::toInt(rect.y) + y);
}

// A rect at x 16, 16 wide, on a 64 wide texture gives u 0.25 to 0.5. Without a texture the rect's
// own numbers come back.
void Sprite::uv(float& u0, float& v0, float& u1, float& v1) const {
  float tw = texture ? float(texture->width()) : 1.f, th = texture ? float(texture->height()) : 1.f;
  u0 = rect.x / tw;
  v0 = rect.y / th;
  u1 = (rect.x + rect.w) / tw;
  v1 = (rect.y + rect.h) / th;
}

namespace {

// With neither loaded nor failed set, the picture has not been tried yet. A w or h of 0 means the
// manifest states no size to check.
struct Entry {
  std::string file;
  int w = 0, h = 0;
  Vec2 pivot{0.5f, 0.5f};
  float ppu = 100;
  std::shared_ptr<Sprite> loaded;
  bool failed = false;
};

struct Registry {
  std::string manifestPath;  // empty: the default under assetsDir()
  bool read = false;
  std::string baseDir;
  std::map<std::string, Entry> entries;
};

Registry& reg() {
  static Registry r;
  return r;
}

void readManifest() {
  Registry& r = reg();
  if (r.read) return;
  // Set before reading, so a missing or broken manifest is reported once and not at every lookup.
  r.read = true;
  std::string path = r.manifestPath.empty() ? assetsDir() + "/pictures/sprites.json" : r.manifestPath;
  r.baseDir = std::filesystem::path(path).parent_path().string();
  auto text = readFile(path, kMaxAssetBytes);
  if (!text.ok()) {
    Log::warn("No picture manifest at " + path + ": " + text.message());
    return;
  }
  auto j = parseJson(*text);
  if (!j || !j->is_object()) {
    Log::error("Picture manifest is not a JSON object: " + path);
    return;
  }
  for (auto& [name, v] : j->items()) {
    if (!v.is_object() || !v.contains("file") || !v["file"].is_string()) {
      Log::warn("Picture manifest entry without a file: " + name);
      continue;
    }
    Entry e;
    // A picture's file stays inside the pictures folder: "a/b.png", never "../" or "/etc/...".
    auto file = normaliseRelative(v["file"].get<std::string>());
    if (!file) {
      Log::warn("Picture manifest entry " + name + ": file " + v["file"].get<std::string>() + " leaves the pictures folder; skipped");
      continue;
    }
    e.file = *file;
    e.w = readInt(v, "w", 0);
    e.h = readInt(v, "h", 0);
    if (float ppu = readFloat(v, "ppu", 0); ppu > 0) e.ppu = ppu;
    if (const Json* pv = readArray(v, "pivot"); pv && pv->size() == 2)
      if (auto p = asVec2(*pv)) e.pivot = *p;
    auto [it, fresh] = r.entries.emplace(name, std::move(e));
    if (!fresh) it->second = std::move(e);
  }
}

}  // namespace

std::shared_ptr<Sprite> Sprites::get(const std::string& name) {
  readManifest();
  auto it = reg().entries.find(name);
  if (it == reg().entries.end()) {
    Log::warn("Unknown sprite: " + name);
    return nullptr;
  }
  Entry& e = it->second;
  // After a failure loaded is null, so the file is not tried again and callers get null.
  if (e.loaded || e.failed) return e.loaded;
  auto tex = Texture::loadFile(reg().baseDir + "/" + e.file);
  if (!tex) {
    e.failed = true;
    return nullptr;
  }
  // A wrong size is only reported; the empty rect passed below makes the sprite cover the picture
  // as it really is.
  if ((e.w && e.w != tex->width()) || (e.h && e.h != tex->height()))
    Log::warn("Picture " + name + " is " + std::to_string(tex->width()) + "x" + std::to_string(tex->height()) +
              ", the manifest says " + std::to_string(e.w) + "x" + std::to_string(e.h));
  tex->name = name;
  e.loaded = Sprite::create(tex, {}, e.pivot, e.ppu, name);
  return e.loaded;
}

bool Sprites::has(const std::string& name) {
  readManifest();
  return reg().entries.count(name) > 0;
}

// Reading the manifest first lets the sprite given here replace an entry of the same name. A null
// sprite leaves the name known to has() while get() returns null.
void Sprites::add(const std::string& name, std::shared_ptr<Sprite> s) {
  readManifest();
  if (s && s->name.empty()) s->name = name;
  if (s && s->texture && s->texture->name.empty()) s->texture->name = name;
  Entry e;
  e.loaded = std::move(s);
  e.failed = !e.loaded;
  reg().entries[name] = std::move(e);
}

std::vector<std::string> Sprites::names() {
  readManifest();
  std::vector<std::string> out;
  for (auto& [n, e] : reg().entries) out.push_back(n);
  return out;
}

// Drops sprites put in by add() as well; those still held elsewhere live on. The new manifest is
// read at the next lookup, and an empty path means the default one.
void Sprites::setManifest(const std::string& path) {
  Registry& r = reg();
  r.manifestPath = path;
  r.read = false;
  r.entries.clear();
}

}  // namespace eng
