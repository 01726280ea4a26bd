#pragma once
/// Sprites: a rectangle of a texture with a pivot and a pixels-per-unit scale, and the registry
/// of named pictures (assets/pictures/sprites.json: name -> {file, w, h, pivot, ppu}).
/// In template JSON a sprite field is the picture's name; it dumps as that name.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/render/Texture.h"

namespace eng {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  /// Rectangle in texture pixels (bottom-left corner and size).
  Rect rect;
  /// Pivot as a fraction of the rectangle (0.5, 0.5 is the centre).
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  /// A sprite over a texture; rect defaults to the whole texture.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> tex, Rect rect = {}, Vec2 pivot = {0.5f, 0.5f},
                                        float ppu = 100, std::string name = {});
  /// Size in world units at scale 1.
  Vec2 size() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }
  /// Pivot in pixels from the rectangle's corner.
  Vec2 pivotPixels() const { return {pivot.x * rect.w, pivot.y * rect.h}; }
  /// Rectangle in local units around the pivot.
  Rect localBounds() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  }
  /// Pixel of the sprite (coordinates inside its rectangle, bottom-left origin).
  Color32 pixel(int x, int y) const;
  /// Texture coordinates of the rectangle: u0, v0, u1, v1.
  void uv(float& u0, float& v0, float& u1, float& v1) const;
};

class Sprites {
 public:
  /// The named picture, loaded on first use; null (and one log line) when unknown or unreadable.
  static std::shared_ptr<Sprite> get(const std::string& name);
  /// True when the manifest (or add) knows the name; does not load the picture.
  static bool has(const std::string& name);
  /// Registers a sprite made in code under a name (mods, generated pictures).
  static void add(const std::string& name, std::shared_ptr<Sprite> s);
  /// Every name of the manifest and of add(), sorted.
  static std::vector<std::string> names();
  /// Reads another manifest (tests); "" goes back to assets/pictures/sprites.json. Forgets loaded pictures.
  static void setManifest(const std::string& path);
};

template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static Json write(const std::shared_ptr<Sprite>& s, FieldWriter&) {
    if (!s || s->name.empty()) return nullptr;
    return s->name;
  }
  static bool read(std::shared_ptr<Sprite>& s, const Json& j, FieldReader& r) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      s.reset();
      return true;
    }
    if (!j.is_string()) return false;
    auto found = Sprites::get(j.get<std::string>());
    if (!found) {
      r.problem("unknown sprite " + j.get<std::string>());
      return true;
    }
    s = std::move(found);
    return true;
  }
};

/// A texture field names a picture too (its whole texture), as glow maps do.
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static Json write(const std::shared_ptr<Texture>& t, FieldWriter&) {
    if (!t || t->name.empty()) return nullptr;
    return t->name;
  }
  static bool read(std::shared_ptr<Texture>& t, const Json& j, FieldReader& r) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      t.reset();
      return true;
    }
    if (!j.is_string()) return false;
    auto found = Sprites::get(j.get<std::string>());
    if (!found) {
      r.problem("unknown picture " + j.get<std::string>());
      return true;
    }
    t = found->texture;
    return true;
  }
};

}  // namespace eng
