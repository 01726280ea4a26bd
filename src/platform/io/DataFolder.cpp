/*
 * Keeps two process-wide folders, the data root and the download setting, and derives paths from
 * them. A game path is split at its separators and appended to the root piece by piece, which
 * gives an empty path until setRoot has run. The download folder comes from the setting if there
 * is one, otherwise from the platform, and on desktop from the environment, the user-dirs.dirs
 * file and the home folder in turn.
 */
#include "platform/io/DataFolder.h"

#include <cstdlib>
#include <string>

#include "platform/io/Files.h"
#include "platform/io/PlatformInfo.h"

namespace eng {
namespace fs = std::filesystem;
namespace {
struct Folders {
  fs::path root;
  fs::path download;
};
Folders& folders() {
  static Folders f;
  return f;
}
}  // namespace

void DataFolder::setRoot(const fs::path& root) { folders().root = root; }
const fs::path& DataFolder::root() { return folders().root; }

fs::path DataFolder::path(std::string_view gamePath) {
  const fs::path& r = folders().root;
  if (r.empty()) return {};
  fs::path out = r;
  std::size_t start = 0;
  while (start < gamePath.size()) {
    std::size_t end = gamePath.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = gamePath.size();
    std::string_view piece = gamePath.substr(start, end - start);
    // Refuses the whole path, since ".." could climb out of the root. Only an exact ".." piece
    // counts; a name such as "..a" passes.
    if (piece == "..") return {};
    // Game paths are joined by string ("/Mods/" + name), so doubled and trailing separators occur.
    if (!piece.empty() && piece != ".") out /= std::string(piece);
    // Steps over the separator. After the last piece start is size + 1, which ends the loop.
    start = end + 1;
  }
  return out;
}

namespace {
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The XDG_DOWNLOAD_DIR line of user-dirs.dirs: XDG_DOWNLOAD_DIR="$HOME/Downloads".
fs::path fromUserDirs(const fs::path& file, const std::string& home) {
  // A missing file, or one above 64 KiB, counts as having no setting.
  auto text = readTextFile(file, 64 << 10);
  if (!text) return {};
  const std::string key = "XDG_DOWNLOAD_DIR=";
  std::size_t at = 0;
  const std::string& t = text.value();
  while (at < t.size()) {
    std::size_t end = t.find('\n', at);
    if (end == std::string::npos) end = t.size();
    std::string line = t.substr(at, end - at);
    at = end + 1;
    // Matches at column 0 only, so a line commented out with # is passed over.
    if (line.rfind(key, 0) != 0) continue;
    std::string v = line.substr(key.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    if (v.rfind("$HOME", 0) == 0) {
      if (home.empty()) return {};
      // Drops the 5 characters of "$HOME": with home "/home/u", "$HOME/Downloads" becomes
      // "/home/u/Downloads".
      v = home + v.substr(5);
    }
    if (!v.empty() && v.front() == '/') return v;
  }
  return {};
}
}  // namespace

fs::path DataFolder::userDownloadFolder() {
  if (std::string d = env("XDG_DOWNLOAD_DIR"); !d.empty() && d.front() == '/') return d;
  std::string home = env("HOME");
  std::string config = env("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty())
    if (fs::path d = fromUserDirs(fs::path(config) / "user-dirs.dirs", home); !d.empty()) return d;
  if (!home.empty()) return fs::path(home) / "Downloads";
  return {};
}

void DataFolder::setDownloadFolder(const fs::path& folder) { folders().download = folder; }

fs::path DataFolder::downloadFolder() {
  const Folders& f = folders();
  if (!f.download.empty()) return f.download;
  switch (platformKind()) {
    case PlatformKind::Desktop:
      if (fs::path d = userDownloadFolder(); !d.empty()) return d;
      // Without the check an unset root would give the relative path "Download", which depends on
      // the working directory.
      return f.root.empty() ? fs::path() : f.root / "Download";
    case PlatformKind::Android: return "/storage/emulated/0/Download/";
    case PlatformKind::OtherPhone: return {};
  }
  return {};
}

}  // namespace eng
