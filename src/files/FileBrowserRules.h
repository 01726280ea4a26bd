#pragma once
/// The file browser's rules on paths and names, apart from its interface: which kind an entry is,
/// where Back leads, what a folder shows, and where the game's own folders are.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

/// Kinds of browser entries (the index of an entry's icon).
enum Kind { kFolder = 0, kSave = 1, kMod = 2, kZip = 3, kBack = 4 };

inline constexpr std::string_view kModsFolder = "/Mods/";
inline constexpr std::string_view kSavesFolder = "/Saves/";

/// The path with every "\" turned into "/".
std::string slashes(std::string_view path);
/// The last "/"-piece of the path ("\" read as "/"); for a path ending in "/", the empty piece.
std::string lastPiece(std::string_view path);
/// The kind an entry's label names: save, mod or zip by the piece after its last "." (a label
/// without a dot is a folder), otherwise folder.
Kind kindOfLabel(std::string_view label);
/// True for a file the browser lists: its extension is exactly ".vyxmod", ".vyxsave" or ".zip".
bool isListedFile(std::string_view name);
/// The same place written the same way: "/" separators, no trailing "/" (except the root itself).
std::string normalised(std::string_view path);
/// True when both strings name the same place once normalised.
bool samePath(std::string_view a, std::string_view b);

/// Where the Back entry of the folder shown leads: the path without its last non-empty "/"-piece,
/// when the path has more than two "/"-pieces and is not the data folder; none otherwise.
std::optional<std::string> backPath(std::string_view localPath, std::string_view dataFolder);

/// The entries of a folder: its sub-folders, then its listed files, each group by name (case
/// blind); in the data folder "Mods" and "Saves" lead. Hidden names and names that are not one
/// safe file name (a "\" in them, control characters) are left out. None when the folder cannot
/// be read.
std::optional<std::vector<std::string>> listShown(std::string_view folder, std::string_view dataFolder);

/// The data folder as the browser writes it.
std::string dataFolderPath();
/// A game folder ("/Mods/", "/Saves/") under the data folder, as the browser writes it.
std::string gameFolderPath(std::string_view folderName);
/// True when path is fileName directly in that game folder.
bool isInGameFolder(std::string_view path, std::string_view fileName, std::string_view folderName);
/// The download folder as the browser writes it; empty where the platform has none.
std::string downloadsPath();

}  // namespace files
