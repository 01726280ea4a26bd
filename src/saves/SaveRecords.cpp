#include "saves/SaveRecords.h"

#include <cmath>

#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace saves {

namespace {

/// Most elements of an array member of the given name.
std::size_t arrayCap(std::string_view key) {
  if (key == "icon") return kMaxIconBytes;
  if (key == "texture") return kMaxLimbTextureText / 2;
  return kMaxEntries;
}

/// Checks the parsed tree before any record is sized from it: numbers are finite, arrays are
/// within their caps (a vector is sized from the array before its elements are read), strings
/// are not huge. Depth is already capped by the parser's limits.
std::string checkTree(const eng::Json& j, std::string_view key) {
  switch (j.type()) {
    case eng::Json::value_t::number_float:
      if (!std::isfinite(j.get<float>())) return "a number that is not finite in " + std::string(key);
      return {};
    case eng::Json::value_t::string:
      if (j.get_ref<const std::string&>().size() > kMaxLimbTextureText) return "text too long in " + std::string(key);
      return {};
    case eng::Json::value_t::array: {
      if (j.size() > arrayCap(key)) return "too many elements in " + std::string(key);
      if (key == "icon" || key == "texture") return {};  // byte arrays are checked as bytes
      for (const eng::Json& e : j)
        if (auto why = checkTree(e, key); !why.empty()) return why;
      return {};
    }
    case eng::Json::value_t::object:
      for (auto it = j.begin(); it != j.end(); ++it)
        if (auto why = checkTree(it.value(), it.key()); !why.empty()) return why;
      return {};
    default:
      return {};
  }
}

/// The caps the loader's work depends on, checked on the records.
std::string checkCounts(const SaveObject& o) {
  if (o.constraints.size() > kMaxLinks) return "too many links";
  if (o.humanData.size() > 1) return "more than one human record";
  for (const HumanData& h : o.humanData)
    if (h.clothesIds.size() > kMaxClothes) return "too many clothes";
  return {};
}

}  // namespace

eng::Result<SaveObjectDataContainer> readSave(std::string_view text) {
  eng::JsonLimits limits;
  limits.maxBytes = eng::kMaxSaveBytes;
  auto parsed = eng::parseJsonLimited(text, limits);
  if (!parsed.ok()) return eng::fail(parsed.message());
  const eng::Json& j = parsed.value();
  if (!j.is_object()) return eng::fail("not a save record");
  if (auto why = checkTree(j, ""); !why.empty()) return eng::fail(why);
  // Byte arrays with a hole or a fraction are no longer the same picture.
  if (eng::findMember(j, "icon") && !eng::readByteArray(j, "icon", kMaxIconBytes))
    return eng::fail("icon is not a byte array");

  SaveObjectDataContainer out;
  eng::ValueReader reader;
  eng::readRecord(out, j, reader);
  if (!reader.problems().empty()) return eng::fail("wrong type: " + reader.problems().front());
  for (const SaveObjectsContainer& e : out.saveObjectContainers) {
    if (e.saveObjectChildren.size() > kMaxChildren) return eng::fail("too many parts in one object");
    if (auto why = checkCounts(e.saveObjects); !why.empty()) return eng::fail(why);
    for (const SaveObjectChild& c : e.saveObjectChildren) {
      if (c.childIndex.size() > kMaxPathLength) return eng::fail("a part path that is too long");
      if (auto why = checkCounts(c); !why.empty()) return eng::fail(why);
    }
  }
  return out;
}

std::string writeSave(const SaveObjectDataContainer& save) { return eng::dumpCompact(eng::writeRecord(save)); }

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

std::string BytesToAscii(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.resize(bytes.size() * 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    out[2 * i] = char(0x30 + (bytes[i] >> 4));
    out[2 * i + 1] = char(0x30 + (bytes[i] & 0x0F));
  }
  return out;
}

std::vector<std::uint8_t> AsciiToBytes(std::string_view text) {
  std::vector<std::uint8_t> out(text.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned hi = static_cast<unsigned char>(text[2 * i]), lo = static_cast<unsigned char>(text[2 * i + 1]);
    out[i] = static_cast<std::uint8_t>((hi * 16 + lo - 48) & 0xFF);
  }
  return out;
}

std::string keepNameCharacters(std::string_view typed) {
  std::string out;
  for (char c : typed) {
    if (out.size() >= kMaxSaveNameLength) break;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ') out += c;
  }
  return out;
}

std::string cleanSaveName(std::string_view typed) {
  std::string out = keepNameCharacters(typed);
  if (out.empty()) return std::string(kDefaultSaveName);
  // The copy buffer's name would make the save vanish into the clipboard.
  if (out == kCopyName) return "Copy 1";
  return out;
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
