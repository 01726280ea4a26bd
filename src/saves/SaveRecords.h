#pragma once
/// Save file records, as far as the spawn menu reads them: the root record's icon, version and
/// icon size, and the rule that turns a save file's name into its menu label. The object list
/// and the writer come with the save system.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/Json.h"
#include "platform/io/Result.h"

namespace eng {
struct Sprite;
}

/// The root record of a save file (`SaveObjectDataContainer`), the members the menu needs.
struct SaveObjectDataContainer {
  /// PNG bytes of the 64 x 64 icon.
  std::vector<std::uint8_t> icon;
  int versionId = 0;
  eng::Vec2 iconSize{64, 64};
  /// Number of saved objects (the records themselves are read by the loader).
  std::size_t objectCount = 0;
};

namespace saves {

/// Extension of save files, with its dot.
inline constexpr std::string_view kSaveExtension = ".vyxsave";
/// The copy buffer's file name; it never gets a menu button.
inline constexpr std::string_view kCopyFile = "Copy.vyxsave";
/// Saves folder under the data folder.
inline constexpr std::string_view kSavesFolder = "/Saves/";
/// Largest icon side accepted from a file (icons are written 64 x 64).
inline constexpr int kMaxIconSide = 256;
/// Most icon bytes read from a file.
inline constexpr std::size_t kMaxIconBytes = 1u << 20;

/// Reads the root record from save file text; a failure says why (not JSON, not an object,
/// an icon member that is not a byte array).
eng::Result<SaveObjectDataContainer> parseSaveHeader(std::string_view text);

/// The icon as a sprite of the whole picture, pivot at the centre, 100 pixels per unit, point
/// sampled, registered under spriteName so interface images can show it. The size is checked
/// from the PNG header before any pixel memory is taken (iconSize only has to be a sane size);
/// a failure says why.
eng::Result<std::shared_ptr<eng::Sprite>> decodeIcon(const SaveObjectDataContainer& save, const std::string& spriteName);

/// The menu label of a save file: the file name up to its first "." ("a.b.vyxsave" gives "a").
std::string saveLabel(std::string_view fileName);
/// True for a file name that the menu lists: ends in ".vyxsave" and is not the copy buffer.
bool isListedSave(std::string_view fileName);
/// True when the text after the last "." is "vyxsave" (the delete rule).
bool hasSaveExtension(std::string_view path);

}  // namespace saves
