/*
 * Lists the PNG files of two folders and turns a chosen one into a sprite, checking file size,
 * then header, then the decoded picture, and giving up with a message at the first step that
 * fails.
 */
#include "modbuilder/PictureGallery.h"

#include <algorithm>
#include <cctype>

#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/Texture.h"

using namespace eng;

namespace modbuilder {

std::filesystem::path picturesFolder() { return DataFolder::path("/Pictures/"); }

namespace {
bool isPng(const std::string& name) {
  // The shortest name that passes has five characters, such as "a.png"; names starting with a dot
  // are skipped.
  if (name.size() < 5 || name[0] == '.') return false;
  std::string ext = name.substr(name.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".png";
}

void listInto(const std::filesystem::path& folder, const char* label, std::vector<GalleryPicture>& out) {
  if (folder.empty()) return;
  auto entries = listFolder(folder);
  if (!entries) return;
  std::vector<GalleryPicture> found;
  for (const FolderEntry& e : *entries)
    if (!e.isFolder && isPng(e.name)) found.push_back({e.name, e.path, label});
  // Sorted within this folder only, by character code, so "Z.png" comes before "a.png".
  std::sort(found.begin(), found.end(), [](const GalleryPicture& a, const GalleryPicture& b) { return a.name < b.name; });
  out.insert(out.end(), found.begin(), found.end());
}
}  // namespace

std::vector<GalleryPicture> listGallery() {
  std::vector<GalleryPicture> out;
  listInto(picturesFolder(), "Pictures", out);
  listInto(DataFolder::downloadFolder(), "Downloads", out);
  return out;
}

Result<std::shared_ptr<Sprite>> loadGalleryPicture(const std::filesystem::path& path, float pixelsPerUnit) {
  const std::string cannot = "Couldn't load texture from " + path.string();
  auto bytes = readFile(path, kMaxPictureFileBytes);
  if (!bytes) return fail(cannot);
  auto header = readPngHeader(*bytes);
  if (!header) return fail(cannot);
  if (header->width > kMaxPictureSize || header->height > kMaxPictureSize)
    return fail("Max texture size is 1024x1024");
  auto tex = std::make_shared<Texture>();
  // The size limit is given to the decoder too, besides the header check above.
  if (!tex->loadPng(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size(), kMaxPictureSize))
    return fail(cannot);
  tex->filter = FilterMode::Point;
  tex->name = path.filename().string();
  // Zero, negative and NaN values all become 100, as the sprite's size is divided by this number.
  if (!(pixelsPerUnit > 0)) pixelsPerUnit = 100;
  return Sprite::create(tex, {}, {0.5f, 0.5f}, pixelsPerUnit, tex->name);
}

}  // namespace modbuilder
