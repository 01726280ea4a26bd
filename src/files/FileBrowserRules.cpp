/*
 * Treats browser paths as strings with "/" between the pieces and decides what is listed, in which
 * order and where Back leads. normalised() is the common ground: comparisons go through it, and
 * the folder functions return paths in that form, so they can be compared and extended with "/"
 * and a name. listShown reads the folder from disk and joins its names to the normalised folder
 * path.
 */
#include "files/FileBrowserRules.h"

#include <algorithm>
#include <cctype>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

namespace files {

std::string slashes(std::string_view path) {
  std::string s(path);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::string lastPiece(std::string_view path) {
  std::string s = slashes(path);
  std::size_t cut = s.rfind('/');
  return cut == std::string::npos ? s : s.substr(cut + 1);
}

Kind kindOfLabel(std::string_view label) {
  // Only the text after the last dot counts, and case matters: "a.b.zip" is kZip, "a.ZIP" is
  // kFolder.
  std::size_t dot = label.rfind('.');
  if (dot == std::string_view::npos) return kFolder;
  std::string_view ext = label.substr(dot + 1);
  if (ext == "vyxsave") return kSave;
  if (ext == "vyxmod") return kMod;
  if (ext == "zip") return kZip;
  return kFolder;
}

bool isListedFile(std::string_view name) {
  // The name has to be longer than the extension, so a file called just ".zip" is not listed.
  auto ends = [&](std::string_view e) { return name.size() > e.size() && name.substr(name.size() - e.size()) == e; };
  return ends(".vyxmod") || ends(".vyxsave") || ends(".zip");
}

std::string normalised(std::string_view path) {
  // The size test below keeps the root from becoming empty: "/a//" gives "/a" and "//" gives "/".
  // Doubled slashes inside the path stay.
  std::string s = slashes(path);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

bool samePath(std::string_view a, std::string_view b) { return normalised(a) == normalised(b); }

std::optional<std::string> backPath(std::string_view localPath, std::string_view dataFolder) {
  std::string s = slashes(localPath);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Empty pieces are kept, so "/a/b" splits into "", "a" and "b".
  for (;;) {
    std::size_t cut = s.find('/', start);
    pieces.push_back(s.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (cut == std::string::npos) break;
    start = cut + 1;
  }
  // "/a" has two pieces and gets no Back; "/a/b" has three and leads to "/a".
  if (pieces.size() <= 2 || samePath(localPath, dataFolder)) return std::nullopt;
  // Empty pieces at the end are passed over, so "/a/b/" leads to "/a" and not to "/a/b".
  std::size_t last = pieces.size();
  while (last > 0 && pieces[last - 1].empty()) --last;
  if (last == 0) return std::nullopt;
  std::string up;
  // The empty first piece of an absolute path brings its leading "/" back when the second piece is
  // joined.
  for (std::size_t i = 0; i + 1 < last; ++i) up += (i ? "/" : "") + pieces[i];
  // "/top/" climbs to the root itself.
  return up.empty() ? std::string("/") : up;
}

namespace {
bool lessBlind(const std::string& a, const std::string& b) {
  // The unsigned char parameters matter: tolower is undefined for negative values, which bytes
  // above 0x7f could give as plain char.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) < std::tolower(y);
  });
}
}  // namespace

std::optional<std::vector<std::string>> listShown(std::string_view folder, std::string_view dataFolder) {
  auto listed = eng::listFolder(std::filesystem::path(slashes(folder)));
  if (!listed) return std::nullopt;
  std::vector<std::string> folders, names;
  for (const eng::FolderEntry& e : listed.value()) {
    // Paths are written with "/" and "\" alike, so a name holding a "\" (or a control character)
    // would name another file once joined: such entries, and hidden ones, are not shown.
    if (!eng::safeFileName(e.name)) continue;
    if (e.isFolder) folders.push_back(e.name);
    else if (isListedFile(e.name)) names.push_back(e.name);
  }
  bool inData = samePath(folder, dataFolder);
  // Outside the data folder all names rank 2, so a folder called "Mods" there is sorted by name
  // like the rest.
  auto rank = [inData](const std::string& n) { return !inData ? 2 : n == "Mods" ? 0 : n == "Saves" ? 1 : 2; };
  std::sort(folders.begin(), folders.end(), [&](const std::string& a, const std::string& b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return lessBlind(a, b);
  });
  std::sort(names.begin(), names.end(), lessBlind);
  std::string base = normalised(folder);
  // The root already ends in "/"; a second one would give "//name".
  if (base != "/") base += "/";
  std::vector<std::string> out;
  for (auto& n : folders) out.push_back(base + n);
  for (auto& n : names) out.push_back(base + n);
  return out;
}

std::string dataFolderPath() { return normalised(eng::DataFolder::root().generic_string()); }

std::string gameFolderPath(std::string_view folderName) {
  return normalised(eng::DataFolder::path(folderName).generic_string());
}

bool isInGameFolder(std::string_view path, std::string_view fileName, std::string_view folderName) {
  // A name with a separator could point into a sub-folder, which is not directly in the game
  // folder.
  if (fileName.empty() || fileName.find_first_of("/\\") != std::string_view::npos) return false;
  std::string g = gameFolderPath(folderName);
  return !g.empty() && samePath(path, g + "/" + std::string(fileName));
}

std::string downloadsPath() {
  std::filesystem::path d = eng::DataFolder::downloadFolder();
  return d.empty() ? std::string() : normalised(d.generic_string());
}

}  // namespace files
