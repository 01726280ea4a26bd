#pragma once
/// Mod file records. A mod file is one compact JSON text in the mods folder, shared between
/// players' copies of the game, so member names, their order and their JSON forms are fixed:
/// every record lists its members once in visit(), in file order. Vectors and colours are objects
/// with named members ({"x":..,"y":..}, {"r":..,"g":..,"b":..,"a":..}), byte arrays are arrays of
/// numbers 0..255. Readers ignore members they do not know and give missing ones their default.
///
/// Two layouts exist: the current one (`ModObjectN`, `convertVersion` the number 2: an object or
/// a human of several parts, pictures as letter-pair text) and the older one (`ModObject`, one
/// object whose keys stand at the root, its picture as raw PNG bytes and `convertVersion` a
/// string). Any file whose `convertVersion` is not the number 2 is of the older layout.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Record.h"
#include "platform/io/Json.h"
#include "platform/io/Result.h"

namespace mods {

struct ModVec2 : eng::Record {
  float x = 0, y = 0;
  ModVec2() = default;
  ModVec2(eng::Vec2 v) : x(v.x), y(v.y) {}  // NOLINT: a file vector is the vector
  eng::Vec2 vec() const { return {x, y}; }
  void visit(eng::FieldVisitor& v) override {
    v("x", x);
    v("y", y);
  }
};
struct ModVec3 : eng::Record {
  float x = 0, y = 0, z = 0;
  ModVec3() = default;
  ModVec3(eng::Vec3 v) : x(v.x), y(v.y), z(v.z) {}  // NOLINT
  eng::Vec3 vec() const { return {x, y, z}; }
  void visit(eng::FieldVisitor& v) override {
    v("x", x);
    v("y", y);
    v("z", z);
  }
};
struct ModColor : eng::Record {
  float r = 0, g = 0, b = 0, a = 0;
  ModColor() = default;
  ModColor(eng::Color c) : r(c.r), g(c.g), b(c.b), a(c.a) {}  // NOLINT
  eng::Color color() const { return {r, g, b, a}; }
  void visit(eng::FieldVisitor& v) override {
    v("r", r);
    v("g", g);
    v("b", b);
    v("a", a);
  }
};

/// `convertVersion` of the current layout: written as a number; read from anything without
/// failing (a string, or any value that is not a number, reads as 0; a number that is not whole
/// reads as -1), so that the older layout is recognised by its not being 2.
struct LayoutNumber {
  int value = 0;
};
/// `convertVersion` of the older layout: written as a string; a number is read as its text.
struct LayoutText {
  std::string text;
};

}  // namespace mods

/// One collider of a part.
struct ColliderData : eng::Record {
  /// 0 box, 1 circle, 2 capsule, 3 polygon.
  int colliderIndex = 0;
  /// Index in the ordered list of physics materials; -1 when the material is not in it.
  int materialIndex = 0;
  mods::ModVec2 position;
  /// Box and capsule: width and height. Circle: (radius, 0). Polygon: (0, 0).
  mods::ModVec2 size;
  /// Polygon points in the part's local coordinates; empty for other shapes.
  std::vector<mods::ModVec2> points;
  void visit(eng::FieldVisitor& v) override {
    v("colliderIndex", colliderIndex);
    v("materialIndex", materialIndex);
    v("position", position);
    v("size", size);
    v("points", points);
  }
};

/// One object, or one limb of a human.
struct ModPart : eng::Record {
  /// The picture as a PNG file in letter-pair text.
  std::string mainTexture;
  float pixelsPerUnit = 0;
  int mainTextureWidth = 0;
  int mainTextureHeight = 0;
  /// One ColliderData JSON text per collider.
  std::vector<std::string> collidersJson;
  /// Glow rectangles, 8 characters each (four hex pairs x0 y0 x1 y1).
  std::vector<std::string> glowMap;
  /// The grab point in the part's local coordinates.
  mods::ModVec3 grabPosition;
  bool canBeTaken = false;
  bool canGlow = false;
  bool canBurn = false;
  bool canFloat = false;
  void visit(eng::FieldVisitor& v) override {
    v("mainTexture", mainTexture);
    v("pixelsPerUnit", pixelsPerUnit);
    v("mainTextureWidth", mainTextureWidth);
    v("mainTextureHeight", mainTextureHeight);
    v("collidersJson", collidersJson);
    v("glowMap", glowMap);
    v("grabPosition", grabPosition);
    v("canBeTaken", canBeTaken);
    v("canGlow", canGlow);
    v("canBurn", canBurn);
    v("canFloat", canFloat);
  }
};

/// What a human mod adds.
struct ModHumanData : eng::Record {
  bool canBlink = false;
  mods::ModColor eyeLid;
  mods::ModColor bloodColor;
  /// One per limb, in limb order: the second and third damage-stage pictures (PNG, letter-pair text).
  std::vector<std::string> secondTextures;
  std::vector<std::string> thirdTextures;
  void visit(eng::FieldVisitor& v) override {
    v("canBlink", canBlink);
    v("eyeLid", eyeLid);
    v("bloodColor", bloodColor);
    v("secondTextures", secondTextures);
    v("thirdTextures", thirdTextures);
  }
};

/// The current layout.
struct ModObjectN : eng::Record {
  mods::LayoutNumber convertVersion{2};
  /// 0 an object, 1 a human.
  int modType = 0;
  std::string uniqueId;
  /// The spawn-menu tab.
  std::string type;
  std::string category;
  std::string customCategory;
  bool isActivated = false;
  /// The icon as a PNG file.
  std::vector<std::uint8_t> icon;
  int iconWidth = 0;
  int iconHeight = 0;
  std::vector<ModPart> parts;
  std::vector<ModHumanData> modHuman;
  void visit(eng::FieldVisitor& v) override {
    v("convertVersion", convertVersion);
    v("modType", modType);
    v("uniqueId", uniqueId);
    v("type", type);
    v("category", category);
    v("customCategory", customCategory);
    v("isActivated", isActivated);
    v("icon", icon);
    v("iconWidth", iconWidth);
    v("iconHeight", iconHeight);
    v("parts", parts);
    v("modHuman", modHuman);
  }
};

/// The older layout: one object, its picture as raw PNG bytes.
struct ModObject : eng::Record {
  mods::LayoutText convertVersion;
  std::string uniqueId;
  std::string type;
  std::string category;
  std::string customCategory;
  bool isActivated = false;
  std::vector<std::uint8_t> icon;
  int iconWidth = 0;
  int iconHeight = 0;
  std::vector<std::uint8_t> mainTexture;
  float pixelsPerUnit = 0;
  int mainTextureWidth = 0;
  int mainTextureHeight = 0;
  std::vector<std::string> collidersJson;
  std::vector<std::string> glowMap;
  mods::ModVec3 grabPosition;
  bool canBeTaken = false;
  bool canGlow = false;
  bool canBurn = false;
  bool canFloat = false;
  void visit(eng::FieldVisitor& v) override {
    v("convertVersion", convertVersion);
    v("uniqueId", uniqueId);
    v("type", type);
    v("category", category);
    v("customCategory", customCategory);
    v("isActivated", isActivated);
    v("icon", icon);
    v("iconWidth", iconWidth);
    v("iconHeight", iconHeight);
    v("mainTexture", mainTexture);
    v("pixelsPerUnit", pixelsPerUnit);
    v("mainTextureWidth", mainTextureWidth);
    v("mainTextureHeight", mainTextureHeight);
    v("collidersJson", collidersJson);
    v("glowMap", glowMap);
    v("grabPosition", grabPosition);
    v("canBeTaken", canBeTaken);
    v("canGlow", canGlow);
    v("canBurn", canBurn);
    v("canFloat", canFloat);
  }
};

namespace eng {
template <>
struct FieldTraits<mods::LayoutNumber> {
  static Json write(const mods::LayoutNumber& v, FieldWriter&) { return v.value; }
  static bool read(mods::LayoutNumber& v, const Json& j, FieldReader&);
};
template <>
struct FieldTraits<mods::LayoutText> {
  static Json write(const mods::LayoutText& v, FieldWriter&) { return v.text; }
  static bool read(mods::LayoutText& v, const Json& j, FieldReader&);
};
}  // namespace eng

namespace mods {

/// The mods folder as a game path.
inline constexpr const char* kModsFolder = "/Mods/";
/// The older mods folder, moved into the mods folder when the builder starts.
inline constexpr const char* kOldModsFolder = "/mod/";
/// The extension of every mod file (compared exactly, case-sensitive).
inline constexpr std::string_view kModExtension = ".vyxmod";

/// Caps on what a file may ask for (the builder writes far less): parts (a human has 14),
/// colliders per part, polygon points, glow rectangles per part, bytes of one PNG.
inline constexpr std::size_t kMaxParts = 64;
inline constexpr std::size_t kMaxColliders = 256;
inline constexpr std::size_t kMaxPolygonPoints = 1024;
inline constexpr std::size_t kMaxGlowEntries = 1u << 20;
inline constexpr std::size_t kMaxPngBytes = 32u << 20;

/// The mod's display name: the file name up to its first "." (my.sword.vyxmod gives my).
std::string displayName(std::string_view fileName);
/// True when the name ends exactly in ".vyxmod".
bool hasModExtension(std::string_view fileName);

/// Parses the text of a mod file with the size and depth caps; fails when it is not JSON.
eng::Result<eng::Json> parseModText(std::string_view text);
/// True when the file's `convertVersion` is the number 2 (the current layout).
bool isCurrentLayout(const eng::Json& j);

/// Reads the current layout. Fails with the reason when the text is not a JSON object, a member
/// has the wrong type, a list is longer than its cap, or a number is not finite.
eng::Result<ModObjectN> readModObjectN(const eng::Json& j);
/// Reads the older layout, with the same checks.
eng::Result<ModObject> readModObject(const eng::Json& j);
/// Reads one collider from its JSON text (an element of `collidersJson`).
eng::Result<ColliderData> readColliderData(std::string_view text);

/// The file text of a record (compact JSON, members in file order).
std::string writeMod(const ModObjectN& mod);
std::string writeMod(const ModObject& mod);
/// The JSON text of one collider, as `collidersJson` holds it.
std::string writeCollider(const ColliderData& c);

}  // namespace mods
