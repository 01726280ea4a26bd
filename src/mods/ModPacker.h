#pragma once
/// ModPacker: writes and reads mod files. It turns an edited object (or a whole human) into the
/// file record `ModObjectN` and back, and holds the text encodings used inside mod files.
///
/// Packing (the builder's save): ConvertObjectToJson(preview, settings) packs the preview's first
/// child with the builder's settings and writes "/Mods/" + fileName + ".vyxmod" atomically.
/// pack() alone makes the record without writing it.
///
/// Unpacking (the builder's open and the start-up loader): applyMod() pours a current-layout
/// record into a clone of the object or human template; applyModOld() does the same for the
/// older layout. ConvertJsonToObject(fileName, target, ...) reads a file of either layout and
/// applies it. Steps already done stay done when one fails: the caller decides what to do with
/// the half-built object.
///
/// Every call runs to its end on the main thread and never throws; failures come back as a
/// Status or Result with the reason.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mods/ModRecords.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/io/Result.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

class Properties;
class ShowDebugText;

namespace mods {

/// What packing reads besides the object: the builder's shared settings.
struct PackSettings {
  /// 0 an object, 1 a human.
  int objectMode = 0;
  /// The name typed in the builder; the file is fileName + ".vyxmod" in the mods folder.
  std::string fileName = "Untitled";
  std::string type = "Misc";
  std::string category = "Other";
  std::string customCategory;
  /// The chosen icon; when empty the default icon is stored and becomes the chosen one.
  std::shared_ptr<eng::Sprite> iconSprite;
  std::shared_ptr<eng::Sprite> defaultIconSprite;
  /// The ordered list of physics material names that `materialIndex` indexes.
  std::vector<std::string> physicMaterials;
  /// Where "Saved" is shown when the file is written (optional).
  ShowDebugText* banner = nullptr;
};

/// What opening a file gives the builder besides the object itself.
struct OpenedMod {
  /// The icon (100 pixels per unit).
  std::shared_ptr<eng::Sprite> iconSprite;
  /// The file name up to its first ".".
  std::string fileName;
  std::string type, category, customCategory;
  int modType = 0;
  /// True when the file was of the older layout.
  bool olderLayout = false;
};

}  // namespace mods

class ModPacker : public eng::Component {
  COMPONENT(ModPacker, eng::Component)
 public:
  /// The object being packed (the preview's first child), set at the start of every save.
  eng::Ref<eng::GameObject> objectToConvert;

  void visit(eng::FieldVisitor& v) override;

  // ---- text encodings inside mod files ----
  /// Letter-pair text: each byte b becomes the letters 65 + (b >> 4) and 65 + (b & 15).
  static std::string BytesToAscii(std::span<const std::uint8_t> bytes);
  /// The bytes of letter-pair text: byte k = ((c[2k] - 65) * 16 + (c[2k+1] - 65)) mod 256 for
  /// any characters; fails on text of odd length.
  static eng::Result<std::vector<std::uint8_t>> AsciiToBytes(std::string_view text);
  /// Two characters for n >= 0: 48 + q or 55 + q (q = n / 16, so "G" is 16 and "w" 64), then
  /// 48 + r or 55 + r (r = n mod 16). Every value up to 1151 stays in printable ASCII.
  static std::string intToHexPair(int n);
  /// 16 * value(first) + value(second), where value(c) is code - 48 up to code 64 and code - 55
  /// above ("vF" is 1023, "ff" is 799); nullopt for a text shorter than two characters.
  static std::optional<int> hexPairToInt(std::string_view text);

  // ---- identifier ----
  /// The identifier of a mod saved under fileName: the one in the mods folder's file of that
  /// name when it exists, reads and holds a non-empty `uniqueId`; otherwise fileName followed by
  /// the local year, month, day, hour, minute, second and millisecond of `now`, each in plain
  /// decimal (Sword saved on 7 May 2024 at 09:03:05.042 gets Sword20245793542).
  static std::string GetUniqueId(const std::string& fileName,
                                 std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
  /// The identifier a reader gives a record: uniqueId, or the display name of the file when it is
  /// empty or absent (an absent member reads as "").
  static std::string idOrName(const std::string& uniqueId, const std::string& fileName);

  // ---- packing ----
  /// Makes the record of obj (an object, or a human's root for objectMode 1) without writing it.
  /// Fails when a picture cannot be encoded or a human lacks its head or damage pictures.
  static eng::Result<ModObjectN> pack(eng::GameObject& obj, mods::PackSettings& settings);
  /// The builder's save: packs the first child of preview and writes the file, replacing one of
  /// the same name atomically. Logs "Started converting", the number of parts and "Ended
  /// converting", and shows "Saved" on the banner. On any failure nothing is written (an old
  /// file keeps its content) and the reason is returned.
  eng::Status ConvertObjectToJson(eng::GameObject& preview, mods::PackSettings& settings);
  /// One part (an object, or one limb) of the record.
  static eng::Result<ModPart> SetPart(eng::GameObject& part, const std::vector<std::string>& physicMaterials);
  /// One record per collider on the object itself (not its children), in the object's order.
  static std::vector<ColliderData> GetCollidersInObject(eng::GameObject& obj,
                                                        const std::vector<std::string>& physicMaterials);
  /// The grab point in the part's local coordinates; (0, 0, 0) unless it can be taken and has a
  /// grab transform.
  static eng::Vec3 GetGrabPosition(const Properties& p);
  /// The glow picture's fully opaque pixels as rectangles "x0y0x1y1" (hex pairs, x1 inclusive,
  /// y1 exclusive), in the order a row-by-row search restarting from the first row finds them.
  /// Empty without a picture or when canGlow is false. Logs "Map convert time: " and the seconds.
  static std::vector<std::string> MapToArray(const eng::Texture* map, bool canGlow);
  /// A new picture of the sprite's rectangle holding those pixels of its texture.
  static std::shared_ptr<eng::Texture> SpriteToTexture(const eng::Sprite& sprite);

  // ---- unpacking ----
  /// A new picture of picture's size, transparent except for the glow rectangles, each painted in
  /// one random colour (red, green, blue in [0.2, 1], alpha 1). Rectangles are clipped to the
  /// picture. Fails on an entry shorter than 8 characters or more entries than pixels.
  static eng::Result<std::shared_ptr<eng::Texture>> ArrayToMap(const std::vector<std::string>& glowMap,
                                                               const eng::Texture& picture);
  /// Pours a current-layout record into target (a clone of the object template, or of the human
  /// template when modType is 1): pictures, grab points, glow, burning, layers, colliders (by
  /// materialIndex in physicMaterials), a human's colours and damage pictures, and the
  /// ModedObjectData identifier. Returns the icon sprite. Fails at the first bad value.
  static eng::Result<std::shared_ptr<eng::Sprite>> applyMod(const ModObjectN& mod, eng::GameObject& target,
                                                             const std::vector<std::string>& physicMaterials,
                                                             const std::string& fileName);
  /// The icon of a record: a sprite of 100 pixels per unit over the decoded PNG.
  static eng::Result<std::shared_ptr<eng::Sprite>> makeIcon(const std::vector<std::uint8_t>& png, int width, int height,
                                                            const std::string& spriteName = {});
  /// The older layout's part of applyMod, in the loader's steps: picture, properties, colliders.
  static eng::Status applyOldTexture(const ModObject& mod, eng::GameObject& target);
  static eng::Status applyOldProperties(const ModObject& mod, eng::GameObject& target);
  static eng::Status applyOldColliders(const ModObject& mod, eng::GameObject& target,
                                       const std::vector<std::string>& physicMaterials);
  /// The builder's open: reads "/Mods/" + fileName (either layout) and applies it to target.
  static eng::Result<mods::OpenedMod> ConvertJsonToObject(const std::string& fileName, eng::GameObject& target,
                                                          const std::vector<std::string>& physicMaterials);
  /// The builder's open of an older-layout record.
  static eng::Result<mods::OpenedMod> ConvertJsonToObjectOld(const ModObject& mod, const std::string& fileName,
                                                             eng::GameObject& target,
                                                             const std::vector<std::string>& physicMaterials);
  /// Removes the registry's first mod named fileName (display name) and destroys its template,
  /// so that the next loading pass loads the file afresh. Nothing happens when there is none.
  static void OverWrite(const std::string& fileName);
  /// Sets the identifier of obj's ModedObjectData, adding one when it has none.
  static void setModId(eng::GameObject& obj, const std::string& id);
};
