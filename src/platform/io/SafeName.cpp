#include "platform/io/SafeName.h"

#include <system_error>
#include <vector>

namespace eng {
namespace fs = std::filesystem;
namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

bool hasControl(std::string_view s) {
  for (char c : s)
    if (isControl(static_cast<unsigned char>(c))) return true;
  return false;
}

// "C:" and "C:x" name a drive on the systems players share files with.
bool hasDrivePrefix(std::string_view s) {
  if (s.size() < 2 || s[1] != ':') return false;
  char c = s[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) return fs::absolute(p, ec).lexically_normal();
  return r;
}

}  // namespace

std::optional<std::string> safeFileName(std::string_view name, std::size_t maxBytes) {
  if (name.empty() || name.size() > maxBytes || name.size() > kMaxNameBytes) return std::nullopt;
  if (name.front() == '.') return std::nullopt;  // ".", "..", and hidden files the lists skip
  if (name.find_first_of("/\\") != std::string_view::npos) return std::nullopt;
  if (hasControl(name) || hasDrivePrefix(name)) return std::nullopt;
  return std::string(name);
}

std::optional<std::string> normaliseRelative(std::string_view path) {
  if (path.empty() || hasControl(path) || hasDrivePrefix(path)) return std::nullopt;
  std::string out;
  out.reserve(path.size());
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view piece = path.substr(start, end - start);
    // An empty first piece is a leading separator: an absolute path.
    if (piece.empty() || piece == "." || piece == ".." || piece.size() > kMaxNameBytes) return std::nullopt;
    if (!out.empty()) out += '/';
    out += piece;
    start = end + 1;
  }
  return out;
}

bool isInside(const fs::path& folder, const fs::path& path) {
  fs::path f = resolved(folder), p = resolved(path);
  auto fi = f.begin(), pi = p.begin();
  for (; fi != f.end(); ++fi, ++pi) {
    if (fi->empty()) continue;  // a trailing separator on the folder
    if (pi == p.end() || *fi != *pi) return false;
  }
  for (; pi != p.end(); ++pi)
    if (!pi->empty()) return true;
  return false;
}

Result<fs::path> childPath(const fs::path& folder, std::string_view name, std::size_t maxBytes) {
  auto safe = safeFileName(name, maxBytes);
  if (!safe) return fail("Not a usable file name: \"" + std::string(name) + "\"");
  fs::path p = folder / *safe;
  // A link of that name that points elsewhere would carry the write out of the folder.
  if (resolved(p).parent_path() != resolved(folder))
    return fail("File name leads outside its folder: \"" + std::string(name) + "\"");
  return p;
}

}  // namespace eng
