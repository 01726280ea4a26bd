#pragma once
/// Where the game keeps its files. The app sets the root once at start (from the back-end's
/// preference folder, or --data-dir); game code names files by game paths such as "/Saves/x.vyxsave".
#include <filesystem>
#include <string_view>

namespace eng {

class DataFolder {
 public:
  /// Sets the data folder root; call at start, before any file work.
  static void setRoot(const std::filesystem::path& root);
  /// The data folder root (empty until set).
  static const std::filesystem::path& root();
  /// The file for a game path: "/Saves/x.vyxsave" -> <root>/Saves/x.vyxsave ("\" read as "/").
  /// Empty when the root is unset or the game path has a ".." piece, so that the file call fails.
  static std::filesystem::path path(std::string_view gamePath);
  /// Sets the folder shared files are exported to and imported from (a setting).
  static void setDownloadFolder(const std::filesystem::path& folder);
  /// The download folder: the setting; without one, on desktop the user's download folder (else
  /// <root>/Download); empty on a platform that has none (actions that go there then do nothing).
  static std::filesystem::path downloadFolder();
  /// The desktop user's download folder: XDG_DOWNLOAD_DIR from the environment or from
  /// user-dirs.dirs (under XDG_CONFIG_HOME, else ~/.config), else ~/Downloads; empty without a home.
  static std::filesystem::path userDownloadFolder();
};

}  // namespace eng
