#pragma once
/// Where mod files live and how names from players and files become paths: a name never leads
/// out of the mods folder.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace mods {

/// The longest mod name a player may type, in UTF-8 bytes (the extension comes on top).
inline constexpr std::size_t kMaxModNameBytes = 64;

/// data folder + "/Mods/".
std::filesystem::path modsFolder();
/// The file of a mod name typed by a player: modsFolder() / (name + ".vyxmod"). Refuses names that
/// are empty, start with ".", hold "/", "\", NUL or control characters, or are longer than
/// kMaxModNameBytes; and any path that does not sit directly in the mods folder.
eng::Result<std::filesystem::path> modFileForName(std::string_view name);
/// The file of a mod file name (with its extension) as a listing or another file gave it; the same
/// checks on the whole name.
eng::Result<std::filesystem::path> modFile(std::string_view fileName);

/// Moves every file of the older folder data folder + "/mod/" into the mods folder. A file whose
/// name already exists there is kept as name + " (n)" before the extension, n from 2 up; a file that
/// cannot be moved stays where it was. The older folder is removed only when it is empty at the end,
/// so no file is ever lost. Returns the number of files moved.
int moveOldModFolder();

}  // namespace mods
