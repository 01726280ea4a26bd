#include "platform/io/DataFolder.h"

#include <string>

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
    if (piece == "..") return {};
    // Game paths are joined by string ("/Mods/" + name), so doubled and trailing separators occur.
    if (!piece.empty() && piece != ".") out /= std::string(piece);
    start = end + 1;
  }
  return out;
}

void DataFolder::setDownloadFolder(const fs::path& folder) { folders().download = folder; }

fs::path DataFolder::downloadFolder() {
  const Folders& f = folders();
  if (!f.download.empty()) return f.download;
  switch (platformKind()) {
    case PlatformKind::Desktop: return f.root.empty() ? fs::path() : f.root / "Download";
    case PlatformKind::Android: return "/storage/emulated/0/Download/";
    case PlatformKind::OtherPhone: return {};
  }
  return {};
}

}  // namespace eng
