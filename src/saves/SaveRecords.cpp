#include "saves/SaveRecords.h"

#include <cmath>

#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace saves {

eng::Result<SaveObjectDataContainer> parseSaveHeader(std::string_view text) {
  eng::JsonLimits limits;
  limits.maxBytes = eng::kMaxSaveBytes;
  auto parsed = eng::parseJsonLimited(text, limits);
  if (!parsed.ok()) return eng::fail(parsed.message());
  const eng::Json& j = parsed.value();
  if (!j.is_object()) return eng::fail("not a save record");
  SaveObjectDataContainer out;
  if (eng::findMember(j, "icon")) {
    auto bytes = eng::readByteArray(j, "icon", kMaxIconBytes);
    if (!bytes) return eng::fail("icon is not a byte array");
    out.icon = std::move(*bytes);
  }
  out.versionId = eng::readInt(j, "versionId", 0);
  out.iconSize = eng::readVec2(j, "iconSize", {64, 64});
  if (const eng::Json* list = eng::readArray(j, "saveObjectContainers")) out.objectCount = list->size();
  return out;
}

eng::Result<std::shared_ptr<eng::Sprite>> decodeIcon(const SaveObjectDataContainer& save, const std::string& spriteName) {
  // The stored size is only the size the texture starts with; the PNG's own size wins. Both are
  // checked before anything is allocated, so a file cannot ask for a huge picture.
  float w = std::trunc(save.iconSize.x), h = std::trunc(save.iconSize.y);
  if (!(w >= 1 && h >= 1 && w <= kMaxIconSide && h <= kMaxIconSide)) return eng::fail("bad icon size");
  if (save.icon.empty()) return eng::fail("no icon");
  auto image = eng::decodePng(save.icon, kMaxIconSide, kMaxIconSide);
  if (!image.ok()) return eng::fail("icon: " + image.message());
  auto tex = eng::Texture::create(image->width, image->height);
  std::vector<eng::Color32> px(size_t(image->width) * size_t(image->height));
  for (size_t i = 0; i < px.size(); ++i)
    px[i] = {image->pixels[i * 4], image->pixels[i * 4 + 1], image->pixels[i * 4 + 2], image->pixels[i * 4 + 3]};
  tex->setPixels(px);
  tex->filter = eng::FilterMode::Point;
  tex->name = spriteName;
  tex->apply();
  auto sprite = eng::Sprite::create(tex, {}, {0.5f, 0.5f}, 100, spriteName);
  eng::Sprites::add(spriteName, sprite);
  return sprite;
}

std::string saveLabel(std::string_view fileName) { return std::string(fileName.substr(0, fileName.find('.'))); }

bool isListedSave(std::string_view fileName) {
  return fileName.size() > kSaveExtension.size() && fileName.ends_with(kSaveExtension) && fileName != kCopyFile;
}

bool hasSaveExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  return dot != std::string_view::npos && path.substr(dot + 1) == "vyxsave";
}

}  // namespace saves
