/*
 * Converts between scene objects and mod records in both directions. ConvertObjectToJson packs the
 * previewed object: pack reads each part through SetPart, adds the human data and the icon, and
 * the text is written to the mods folder. In the other direction ConvertJsonToObject reads a file,
 * chooses the layout and changes a clone of the template that the caller supplies; the current
 * layout goes through applyMod, the older one through the applyOld methods, which the loader also
 * calls one by one. Both share the helpers for pictures, grab point, glow and colliders. Parts and
 * limbs are matched by their order alone, so packing and unpacking must walk the object alike.
 */
#include "mods/ModPacker.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/Pixel.h"
#include "mods/ModFiles.h"
#include "mods/ModedObjectData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/Png.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "spawn/SpawnButtonsList.h"
#include "ui/ShowDebugText.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

REGISTER_COMPONENT(ModPacker)

using eng::GameObject;
using eng::Result;
using eng::Status;
using eng::fail;

namespace {

/// Pixels per unit a part may have: finite and positive, within what a sprite can draw.
constexpr float kMinPixelsPerUnit = 0.001f, kMaxPixelsPerUnit = 100000.f;
/// The largest collider offset, size or point coordinate a file may give, in world units.
constexpr float kMaxColliderExtent = 1000.f;

// The bounds also shut out zero and negative values, and a number that is not finite fails the
// first test.
bool goodPpu(float p) { return std::isfinite(p) && p >= kMinPixelsPerUnit && p <= kMaxPixelsPerUnit; }

/// A picture made from PNG bytes: the PNG's own size wins; bytes that do not decode (or whose
/// header asks for more than the largest picture) leave a transparent picture of the recorded size
/// when that size is a sane one, else of one pixel. Nothing is ever allocated from the record
/// before it is checked.
std::shared_ptr<eng::Texture> makePicture(const std::uint8_t* data, std::size_t size, int w, int h) {
  bool sane = w > 0 && h > 0 && w <= eng::kMaxPictureSize && h <= eng::kMaxPictureSize;
  auto tex = eng::Texture::create(sane ? w : 1, sane ? h : 1);
  // An empty record is not worth a warning: it keeps the blank picture made above. The result is
  // never null.
  if (size > 0 && !tex->loadPng(data, size, eng::kMaxPictureSize))
    eng::Log::warn("Picture does not decode: " + tex->lastError());
  tex->filter = eng::FilterMode::Point;
  tex->apply();
  return tex;
}
std::shared_ptr<eng::Texture> makePicture(const std::vector<std::uint8_t>& png, int w, int h) {
  return makePicture(png.data(), png.size(), w, h);
}

// Fails only when the text cannot be turned back into bytes. Bytes that are no PNG still give a
// blank picture, so such a mod loads without its image.
Result<std::shared_ptr<eng::Texture>> pictureFromText(const std::string& text, int w, int h) {
  auto bytes = ModPacker::AsciiToBytes(text);
  if (!bytes) return fail(bytes.message());
  return makePicture(*bytes, w, h);
}

std::shared_ptr<eng::Sprite> spriteOver(std::shared_ptr<eng::Texture> tex, float ppu) {
  return eng::Sprite::create(std::move(tex), {}, {0.5f, 0.5f}, ppu);
}

Result<std::string> pngText(const eng::Texture& tex) {
  std::vector<std::uint8_t> png = tex.encodePng();
  if (png.empty()) return fail("Picture cannot be encoded");
  return ModPacker::BytesToAscii(png);
}

/// Removes a collider now when its object never ran (templates), else at the end of the phase.
void removeCollider(eng::Collider* c) {
  if (!c->engineState.created) {
    c->gameObject().detach(c);
    return;
  }
  c->scene().destroy(c);
}

// Written so that NaN is refused: a comparison with NaN is false, and so is one with infinity
// here.
bool withinExtent(eng::Vec2 v) { return std::fabs(v.x) <= kMaxColliderExtent && std::fabs(v.y) <= kMaxColliderExtent; }

/// Adds one collider of a record to obj; a shape index it does not know adds nothing.
Status addCollider(GameObject& obj, const ColliderData& c, const std::vector<std::string>& materials) {
  // Checked before the shape, so a bad index fails the mod even for a shape that would be skipped.
  // It also refuses the -1 that GetCollidersInObject writes for a material it cannot find.
  if (c.materialIndex < 0 || c.materialIndex >= int(materials.size()))
    return fail("materialIndex " + std::to_string(c.materialIndex) + " is outside the " +
                std::to_string(materials.size()) + " physics materials");
  eng::Vec2 pos = c.position.vec(), size = c.size.vec();
  if (!withinExtent(pos)) return fail("collider offset too large");
  eng::Collider* added = nullptr;
  switch (c.colliderIndex) {
    case 0:
    case 2: {
      // The negated form catches NaN as well, which a plain test for size <= 0 would let through.
      if (!(size.x > 0 && size.y > 0) || !withinExtent(size)) return fail("collider size must be positive");
      if (c.colliderIndex == 0) {
        auto* b = obj.addComponent<eng::BoxCollider2D>();
        b->setSize(size);
        added = b;
      } else {
        // The direction follows from the size: vertical when narrower than high, else horizontal.
        auto* k = obj.addComponent<eng::CapsuleCollider2D>();
        k->setSize(size);
        added = k;
      }
      break;
    }
    case 1: {
      // A circle keeps its radius in size.x; size.y is not looked at.
      if (!(size.x > 0) || size.x > kMaxColliderExtent) return fail("circle radius must be positive");
      auto* k = obj.addComponent<eng::CircleCollider2D>();
      k->setRadius(size.x);
      added = k;
      break;
    }
    case 3: {
      std::vector<eng::Vec2> pts;
      // Repeated points are left out of the count only. (0,0), (1,0), (0,0) has two distinct
      // points and is refused; (0,0), (1,0), (0,1), (0,0) has three, and all four points are then
      // given to the collider.
      for (const mods::ModVec2& p : c.points) {
        if (!withinExtent(p.vec())) return fail("polygon point too far out");
        if (std::find(pts.begin(), pts.end(), p.vec()) == pts.end()) pts.push_back(p.vec());
      }
      if (pts.size() < 3) return fail("a polygon needs three distinct points");
      std::vector<eng::Vec2> all;
      for (const mods::ModVec2& p : c.points) all.push_back(p.vec());
      auto* k = obj.addComponent<eng::PolygonCollider2D>();
      k->setPoints(std::move(all));
      added = k;
      break;
    }
    default:
      return Status::success();  // not a shape this game knows: skipped
  }
  // Reached only by the known shapes, so added is set by now.
  added->setOffset(pos);
  added->setSharedMaterial(materials[size_t(c.materialIndex)]);
  return Status::success();
}

Status applyColliders(GameObject& obj, const std::vector<std::string>& collidersJson,
                      const std::vector<std::string>& materials) {
  // The template's own colliders go first, so the object ends up with those of the record alone.
  // If a record fails further down, the colliders added before it stay on the object, and the
  // caller has to discard it.
  for (eng::Collider* c : obj.getComponents<eng::Collider>()) removeCollider(c);
  for (const std::string& text : collidersJson) {
    auto c = mods::readColliderData(text);
    if (!c) return fail(c.message());
    if (Status s = addCollider(obj, *c, materials); !s) return s;
  }
  return Status::success();
}

/// The grab point of a part: the template's own marker goes; a part that can be taken gets a
/// clone of the world's marker at its local grab position.
void applyGrab(Properties& p, GameObject& obj, bool canBeTaken, eng::Vec3 grabPosition) {
  p.canBeTaken = canBeTaken;
  // A part may be its own grab point; destroying that would destroy the part.
  if (GameObject* g = p.grabTransform.get(); g && g != &obj) obj.scene().destroy(g);
  p.grabTransform.reset();
  if (!canBeTaken) return;
  GameObject* marker = nullptr;
  if (GameObject* tpl = GlobalSetting::grabTransform.get()) marker = obj.scene().instantiate(*tpl, &obj);
  else marker = obj.scene().create("GrabTransform", &obj);
  marker->name = "GrabTransform";
  // Undoes GetGrabPosition: x and y are local and go through the transform, while z is a plain
  // distance from the part. A marker packed at z 1.5 on a part at z 2 is stored as -0.5, and lands
  // at -0.5 when the part is loaded at z 0.
  eng::Vec2 world = obj.transform().transformPoint(eng::Vec2{grabPosition.x, grabPosition.y});
  marker->transform().setPosition(eng::Vec3(world, obj.transform().position().z + grabPosition.z));
  p.grabTransform = marker;
}

Status applyGlow(Properties& p, bool canGlow, const std::vector<std::string>& glowMap, const eng::Texture& picture) {
  p.canGlow = canGlow;
  // A part that cannot glow keeps the meltMap it had; canGlow alone tells whether the map counts.
  if (!canGlow) return Status::success();
  auto map = ModPacker::ArrayToMap(glowMap, picture);
  if (!map) return fail(map.message());
  p.meltMap = *map;
  p.SetGlowMap();
  return Status::success();
}

void applyPicture(GameObject& obj, std::shared_ptr<eng::Texture> tex, float ppu) {
  auto* sr = obj.getComponent<eng::SpriteRenderer>();
  // A part without a renderer gets one, so a template does not need to bring it.
  if (!sr) sr = obj.addComponent<eng::SpriteRenderer>();
  sr->sprite = spriteOver(std::move(tex), ppu);
}

// The layer is the only place where the floating flag is kept on an object. SetPart reads it back
// by taking layer 6 or 8 as true.
int floatLayer(bool canFloat, bool human) { return canFloat ? (human ? 6 : 8) : 0; }

std::string num(int v) { return std::to_string(v); }

}  // namespace

void ModPacker::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("objectToConvert", objectToConvert);
}

// ---- identifier ----

std::string ModPacker::GetUniqueId(const std::string& fileName, std::chrono::system_clock::time_point now) {
  // Saving a mod again under the same name keeps its identifier, so objects saved under it can
  // still be found in the registry. A file that is missing, unreadable or without an identifier
  // leads to a new one.
  if (auto file = mods::modFileForName(fileName); file && eng::pathExists(*file)) {
    if (auto text = eng::readTextFile(*file, eng::kMaxModBytes))
      if (auto j = mods::parseModText(*text)) {
        std::string id = eng::readString(*j, "uniqueId");
        if (!id.empty()) return id;
      }
  }
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  // The remainder keeps the sign for times before the epoch: -1 becomes 999.
  if (ms < 0) ms += 1000;
  // The numbers are joined without leading zeros: 8 hours, 5 minutes, 3 seconds and 7 milliseconds
  // end the identifier in "8537".
  return fileName + num(local.tm_year + 1900) + num(local.tm_mon + 1) + num(local.tm_mday) +
         num(local.tm_hour) + num(local.tm_min) + num(local.tm_sec) + std::to_string(ms);
}

std::string ModPacker::idOrName(const std::string& uniqueId, const std::string& fileName) {
  return uniqueId.empty() ? mods::displayName(fileName) : uniqueId;
}

void ModPacker::setModId(GameObject& obj, const std::string& id) {
  auto* d = obj.getComponent<ModedObjectData>();
  // An object that has been marked before is marked again in place and never gets a second
  // ModedObjectData.
  if (!d) d = obj.addComponent<ModedObjectData>();
  d->id = id;
}

// ---- packing ----

std::vector<ColliderData> ModPacker::GetCollidersInObject(GameObject& obj, const std::vector<std::string>& materials) {
  std::vector<ColliderData> out;
  for (eng::Collider* c : obj.getComponents<eng::Collider>()) {
    ColliderData d;
    const eng::TypeInfo& t = c->type();
    // Compares the exact type, so a class derived from one of these shapes falls through to the
    // last branch.
    if (&t == &eng::BoxCollider2D::staticType()) {
      d.colliderIndex = 0;
      d.size = static_cast<eng::BoxCollider2D*>(c)->size();
    } else if (&t == &eng::CircleCollider2D::staticType()) {
      d.colliderIndex = 1;
      // The radius travels in x, where addCollider looks for it.
      d.size = eng::Vec2{static_cast<eng::CircleCollider2D*>(c)->radius(), 0};
    } else if (&t == &eng::CapsuleCollider2D::staticType()) {
      d.colliderIndex = 2;
      d.size = static_cast<eng::CapsuleCollider2D*>(c)->size();
    } else if (&t == &eng::PolygonCollider2D::staticType()) {
      d.colliderIndex = 3;
      for (eng::Vec2 p : static_cast<eng::PolygonCollider2D*>(c)->points()) d.points.emplace_back(p);
    } else {
      d.colliderIndex = 0;  // a kind the file cannot hold: written as an empty box
    }
    if (d.colliderIndex != 0 || &t == &eng::BoxCollider2D::staticType()) d.position = c->offset();
    auto it = std::find(materials.begin(), materials.end(), c->materialName());
    // Stored as a position in the list, not as a name, so the list used at loading must have the
    // same order. -1 stands for a name that is not in it.
    d.materialIndex = it == materials.end() ? -1 : int(it - materials.begin());
    out.push_back(std::move(d));
  }
  return out;
}

eng::Vec3 ModPacker::GetGrabPosition(const Properties& p) {
  const GameObject* g = p.grabTransform.get();
  // Zero also stands for a part without a grab point; canBeTaken is stored beside it and tells the
  // two apart.
  if (!p.canBeTaken || !g) return {};
  const GameObject& part = p.gameObject();
  eng::Vec2 local = part.transform().inverseTransformPoint(g->transform().position2());
  return {local.x, local.y, g->transform().position().z - part.transform().position().z};
}

// Covers the glowing pixels with rectangles and gives each as four hex numbers. A full map 3 wide
// and 2 high gives (1,0,2,1), (0,0,0,1), (1,1,2,2) and (0,1,0,2): column 0 is always split off,
// and this keeps the rows from joining. No map, or a part that cannot glow, gives an empty list.
std::vector<std::string> ModPacker::MapToArray(const eng::Texture* map, bool canGlow) {
  std::vector<std::string> out;
  if (!map || !canGlow) return out;
  auto started = std::chrono::steady_clock::now();
  const int W = map->width(), H = map->height();
  std::vector<std::uint8_t> M(std::size_t(W) * H);
  const auto& px = map->pixels();
  // Only full alpha counts as glowing; a half-transparent pixel is treated as clear.
  for (std::size_t i = 0; i < M.size(); ++i) M[i] = px[i].a >= 255;
  // Pixels outside the map read as clear, so the searches below need no edge tests of their own.
  auto set = [&](int x, int y) { return x >= 0 && y >= 0 && x < W && y < H && M[std::size_t(y) * W + x]; };
  // A pixel in column 0 cannot start a rectangle while its right neighbour is set. The run then
  // starts at column 1, and column 0 follows as a strip one pixel wide.
  auto startable = [&](int x, int y) { return set(x, y) && !(x == 0 && set(1, y)); };
  // The search restarts from the first row after every rectangle. Clearing a rectangle can only
  // make a column-0 pixel startable in the rectangle's rows (its right neighbour went), and only
  // row y0 of those lies before the rectangle's own start, so the scan resumes there instead of at
  // row 0: the same list in near-linear time.
  int sx = 0, sy = 0;
  while (true) {
    int fx = -1, fy = -1;
    for (int y = sy; y < H && fx < 0; ++y)
      for (int x = (y == sy ? sx : 0); x < W; ++x)
        if (startable(x, y)) {
          fx = x;
          fy = y;
          break;
        }
    if (fx < 0) break;
    int x0 = fx, y0 = fy, x1 = fx;
    while (set(x1 + 1, y0)) ++x1;
    // Cleared at once, so that no pixel is covered twice and each round leaves fewer pixels, which
    // is what ends the outer loop.
    for (int x = x0; x <= x1; ++x) M[std::size_t(y0) * W + x] = 0;
    int y1 = y0 + 1;
    for (; y1 < H; ++y1) {
      // A row joins only if its run has exactly the same ends. Below a run of columns 5 to 7, a
      // row with 5 to 8 set does not match and becomes a rectangle of its own.
      bool match = !set(x0 - 1, y1) && !set(x1 + 1, y1);
      for (int x = x0; match && x <= x1; ++x) match = set(x, y1);
      if (!match) break;
      for (int x = x0; x <= x1; ++x) M[std::size_t(y1) * W + x] = 0;
    }
    // x1 is the last column inside the rectangle, but y1 is the first row below it: a single pixel
    // at (4, 7) is written as 4, 7, 4, 8.
    out.push_back(intToHexPair(x0) + intToHexPair(y0) + intToHexPair(x1) + intToHexPair(y1));
    sy = y0;
    // After a rectangle from column 1, the pixel to its left may have become startable, so the
    // scan goes back to column 0 of that row.
    sx = x0 == 1 ? 0 : x0;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  eng::Log::info("Map convert time: " + std::to_string(seconds));
  return out;
}

std::shared_ptr<eng::Texture> ModPacker::SpriteToTexture(const eng::Sprite& sprite) {
  // An empty rect still gives a picture of one pixel, never one of size zero.
  int w = std::max(1, int(sprite.rect.w)), h = std::max(1, int(sprite.rect.h));
  auto tex = eng::Texture::create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex->setPixel32(x, y, sprite.pixel(x, y));
  tex->apply();
  return tex;
}

Result<ModPart> ModPacker::SetPart(GameObject& part, const std::vector<std::string>& materials) {
  ModPart out;
  auto* props = part.getComponent<Properties>();
  auto* sr = part.getComponent<eng::SpriteRenderer>();
  // A picture is required, while Properties are optional: without them the glow, grab and burn
  // fields keep the record's defaults.
  if (!sr || !sr->sprite || !sr->sprite->texture) return fail("Part " + part.name + " has no picture");
  for (const ColliderData& c : GetCollidersInObject(part, materials)) out.collidersJson.push_back(mods::writeCollider(c));
  // The whole texture is stored, not just the sprite's rect. Damage pictures are cut to their rect
  // by SpriteToTexture, and applyMod wants both to have the same size.
  const eng::Texture& tex = *sr->sprite->texture;
  auto text = pngText(tex);
  if (!text) return fail(text.message());
  out.mainTexture = std::move(*text);
  out.mainTextureWidth = tex.width();
  out.mainTextureHeight = tex.height();
  out.pixelsPerUnit = sr->sprite->pixelsPerUnit;
  if (props) {
    out.glowMap = MapToArray(props->meltMap.get(), props->canGlow);
    out.grabPosition = GetGrabPosition(*props);
    out.canBeTaken = props->canBeTaken;
    out.canGlow = props->canGlow;
    out.canBurn = props->canBurn;
  }
  out.canFloat = part.layer() == 8 || part.layer() == 6;
  return out;
}

Result<ModObjectN> ModPacker::pack(GameObject& obj, mods::PackSettings& s) {
  // Writes to the caller's settings: the default icon stays there as the chosen one after the
  // call.
  if (!s.iconSprite) s.iconSprite = s.defaultIconSprite;
  ModObjectN mod;
  mod.convertVersion.value = 2;
  mod.uniqueId = GetUniqueId(s.fileName);
  mod.isActivated = true;
  mod.modType = s.objectMode;
  mod.type = s.type;
  mod.category = s.category;
  mod.customCategory = s.customCategory;
  if (!s.iconSprite || !s.iconSprite->texture) return fail("No icon");
  mod.icon = s.iconSprite->texture->encodePng();
  if (mod.icon.empty()) return fail("Icon cannot be encoded");
  mod.iconWidth = s.iconSprite->texture->width();
  mod.iconHeight = s.iconSprite->texture->height();
  // Limbs are stored in the order in which the children are found. Parts, second and third
  // pictures grow together, so index i means the same limb in the three lists.
  if (s.objectMode == 1) {
    ModHumanData human;
    for (HumanController* limb : obj.getComponentsInChildren<HumanController>(true)) {
      auto part = SetPart(limb->gameObject(), s.physicMaterials);
      if (!part) return fail(part.message());
      mod.parts.push_back(std::move(*part));
      auto* px = limb->gameObject().getComponent<Pixel>();
      if (!px || !px->secondSprite || !px->thirdSprite) return fail("Limb " + limb->gameObject().name + " has no damage pictures");
      auto second = pngText(*SpriteToTexture(*px->secondSprite));
      auto third = pngText(*SpriteToTexture(*px->thirdSprite));
      if (!second || !third) return fail("Damage picture cannot be encoded");
      human.secondTextures.push_back(std::move(*second));
      human.thirdTextures.push_back(std::move(*third));
    }
    Head* head = obj.getComponentInChildren<Head>(true);
    // The eyelid values come from the Pixel on the head's own object; applyMod writes them back to
    // the same place.
    Pixel* eye = head ? head->gameObject().getComponent<Pixel>() : nullptr;
    if (!head || !eye) return fail("The human has no head");
    human.bloodColor = head->color;
    human.canBlink = eye->canBlink;
    human.eyeLid = eye->targetColor;
    mod.modHuman.push_back(std::move(human));
  } else {
    auto part = SetPart(obj, s.physicMaterials);
    if (!part) return fail(part.message());
    mod.parts.push_back(std::move(*part));
  }
  eng::Log::info(std::to_string(mod.parts.size()));
  return mod;
}

Status ModPacker::ConvertObjectToJson(GameObject& preview, mods::PackSettings& s) {
  if (preview.children().empty()) return fail("Nothing to save");
  // Only the first child of the preview is packed; further children are ignored.
  objectToConvert = preview.children()[0].get();
  eng::Log::info("Started converting");
  // The name is checked before the costly packing, and it is the one failure that is also shown on
  // the banner.
  auto file = mods::modFileForName(s.fileName);
  if (!file) {
    eng::Log::error(file.message());
    if (s.banner) s.banner->Log(file.message(), eng::Color{1, 0.4f, 0.4f, 1});
    return fail(file.message());
  }
  // Must run before the file is written, because GetUniqueId takes the identifier from the old
  // file of that name.
  auto mod = pack(*objectToConvert, s);
  if (!mod) {
    eng::Log::error(mod.message());
    return fail(mod.message());
  }
  if (Status made = eng::createFolders(mods::modsFolder()); !made) return made;
  if (Status w = eng::writeFileAtomic(*file, mods::writeMod(*mod)); !w) {
    eng::Log::error(w.message());
    return w;
  }
  eng::Log::info("Ended converting");
  if (s.banner) s.banner->Log("Saved", eng::Color{0.831f, 0.831f, 0.831f, 1});
  return Status::success();
}

// ---- unpacking ----

Result<std::shared_ptr<eng::Sprite>> ModPacker::makeIcon(const std::vector<std::uint8_t>& png, int w, int h,
                                                         const std::string& spriteName) {
  auto tex = makePicture(png, w, h);
  auto sprite = eng::Sprite::create(tex, {}, {0.5f, 0.5f}, 100, spriteName);
  // With an empty name the sprite is not registered and lives only through the returned pointer,
  // so interface images cannot find it by name.
  if (!spriteName.empty()) {
    tex->name = spriteName;
    eng::Sprites::add(spriteName, sprite);
  }
  return sprite;
}

// Changes the target as it goes and undoes nothing: after a failure the object is partly rebuilt
// and the caller has to discard it, as the loader does.
Result<std::shared_ptr<eng::Sprite>> ModPacker::applyMod(const ModObjectN& mod, GameObject& target,
                                                         const std::vector<std::string>& materials,
                                                         const std::string& fileName) {
  const bool human = mod.modType == 1;
  std::string id = idOrName(mod.uniqueId, fileName);
  // A: the icon, under a name of its own so interface images can show it.
  auto icon = makeIcon(mod.icon, mod.iconWidth, mod.iconHeight, "mod/" + id + "#" + fileName);
  if (!icon) return fail(icon.message());
  // B: each part into the template's Properties, in limb order.
  std::vector<Properties*> props = target.getComponentsInChildren<Properties>(true);
  std::vector<std::shared_ptr<eng::Texture>> pictures;
  for (std::size_t i = 0; i < mod.parts.size(); ++i) {
    // Too many parts are an error. Fewer are accepted here, and the remaining Properties keep the
    // template's look; for a human the limb check further down is stricter.
    if (i >= props.size()) return fail("The mod has more parts than its template");
    const ModPart& part = mod.parts[i];
    Properties& P = *props[i];
    GameObject& O = P.gameObject();
    if (!goodPpu(part.pixelsPerUnit)) return fail("Bad pixelsPerUnit");
    auto tex = pictureFromText(part.mainTexture, part.mainTextureWidth, part.mainTextureHeight);
    if (!tex) return fail(tex.message());
    // The picture goes first, because the glow map below is made against it.
    applyPicture(O, *tex, part.pixelsPerUnit);
    pictures.push_back(*tex);
    applyGrab(P, O, part.canBeTaken, part.grabPosition.vec());
    if (Status s = applyGlow(P, part.canGlow, part.glowMap, **tex); !s) return fail(s.message());
    P.canBurn = part.canBurn;
    O.setLayer(floatLayer(part.canFloat, human));
    if (Status s = applyColliders(O, part.collidersJson, materials); !s) return fail(s.message());
  }
  // C: a human's colours and damage pictures.
  if (human) {
    if (mod.modHuman.empty()) return fail("Human data missing");
    const ModHumanData& hd = mod.modHuman[0];
    Head* head = target.getComponentInChildren<Head>(true);
    Pixel* eye = head ? head->gameObject().getComponent<Pixel>() : nullptr;
    if (!head || !eye) return fail("The human template has no head");
    head->color = hd.bloodColor.color();
    eye->targetColor = hd.eyeLid.color();
    eye->canBlink = hd.canBlink;
    std::vector<Pixel*> limbs = target.getComponentsInChildren<Pixel>(true);
    for (std::size_t i = 0; i < limbs.size(); ++i) {
      // Each limb of the template needs a part and two damage pictures. Checked inside the loop,
      // so pictures beyond the last limb are ignored.
      if (i >= mod.parts.size() || i >= hd.secondTextures.size() || i >= hd.thirdTextures.size())
        return fail("The mod has fewer parts or damage pictures than its template has limbs");
      const ModPart& part = mod.parts[i];
      Pixel& L = *limbs[i];
      // At 12.8 the limb holds 12, while its three sprites below keep 12.8.
      L.pixelsPerUnit = int(part.pixelsPerUnit);  // truncated toward zero
      // Decoded anew and not shared with the picture on the renderer, so changing the pixels of
      // one leaves the other as it is.
      auto first = pictureFromText(part.mainTexture, part.mainTextureWidth, part.mainTextureHeight);
      // The main picture's recorded size stands in when a damage picture does not decode. If the
      // limb's PNG really is 32 by 48 and is recorded so, the blank one has that size too and
      // passes the check below.
      auto second = pictureFromText(hd.secondTextures[i], part.mainTextureWidth, part.mainTextureHeight);
      auto third = pictureFromText(hd.thirdTextures[i], part.mainTextureWidth, part.mainTextureHeight);
      if (!first) return fail(first.message());
      if (!second) return fail(second.message());
      if (!third) return fail(third.message());
      // Damage pictures are painted pixel by pixel over the limb's picture: every layer must match it.
      auto sameSize = [&](const eng::Texture& t) { return t.width() == (*first)->width() && t.height() == (*first)->height(); };
      if (!sameSize(**second) || !sameSize(**third)) return fail("Damage pictures differ in size from the limb's picture");
      L.firstSprite = spriteOver(*first, part.pixelsPerUnit);
      L.secondSprite = spriteOver(*second, part.pixelsPerUnit);
      L.thirdSprite = spriteOver(*third, part.pixelsPerUnit);
    }
  }
  // D: the identifier.
  setModId(target, id);
  return *icon;
}

Status ModPacker::applyOldTexture(const ModObject& mod, GameObject& target) {
  if (!goodPpu(mod.pixelsPerUnit)) return fail("Bad pixelsPerUnit");
  // The older layout holds the PNG as raw bytes, so there is no text to decode, and a broken
  // picture gives a blank one, not a failure.
  applyPicture(target, makePicture(mod.mainTexture, mod.mainTextureWidth, mod.mainTextureHeight), mod.pixelsPerUnit);
  return Status::success();
}

// Needs the picture from applyOldTexture. Run before it, this either fails for want of a picture
// or makes the glow map against the one from the template.
Status ModPacker::applyOldProperties(const ModObject& mod, GameObject& target) {
  auto* P = target.getComponent<Properties>();
  auto* sr = target.getComponent<eng::SpriteRenderer>();
  if (!P) return fail("No Properties");
  if (!sr || !sr->sprite || !sr->sprite->texture) return fail("No picture");
  applyGrab(*P, target, mod.canBeTaken, mod.grabPosition.vec());
  if (Status s = applyGlow(*P, mod.canGlow, mod.glowMap, *sr->sprite->texture); !s) return s;
  P->canBurn = mod.canBurn;
  // The older record goes onto an object template, never a human, so a floating part always gets
  // layer 8.
  target.setLayer(floatLayer(mod.canFloat, false));
  return Status::success();
}

Status ModPacker::applyOldColliders(const ModObject& mod, GameObject& target, const std::vector<std::string>& materials) {
  return applyColliders(target, mod.collidersJson, materials);
}

// Does at once what the loader's olderLayoutSteps spreads over frames, in the same order; a change
// to the order or to the steps has to be made in both.
Result<mods::OpenedMod> ModPacker::ConvertJsonToObjectOld(const ModObject& mod, const std::string& fileName,
                                                          GameObject& target, const std::vector<std::string>& materials) {
  mods::OpenedMod out;
  out.olderLayout = true;
  // No sprite name is passed, so this icon is not registered and is reached only through the
  // result.
  auto icon = makeIcon(mod.icon, mod.iconWidth, mod.iconHeight);
  if (!icon) return fail(icon.message());
  out.iconSprite = *icon;
  out.fileName = mods::displayName(fileName);
  out.type = mod.type;
  out.category = mod.category;
  out.customCategory = mod.customCategory;
  if (Status s = applyOldTexture(mod, target); !s) return fail(s.message());
  if (Status s = applyOldProperties(mod, target); !s) return fail(s.message());
  if (Status s = applyOldColliders(mod, target, materials); !s) return fail(s.message());
  setModId(target, idOrName(mod.uniqueId, fileName));
  return out;
}

// The target must be a fresh clone of the right template, since the kind of the mod is known only
// after the file is read. A failure may leave it partly changed.
Result<mods::OpenedMod> ModPacker::ConvertJsonToObject(const std::string& fileName, GameObject& target,
                                                       const std::vector<std::string>& materials) {
  auto file = mods::modFile(fileName);
  if (!file) return fail(file.message());
  auto text = eng::readTextFile(*file, eng::kMaxModBytes);
  if (!text) return fail(text.message());
  auto j = mods::parseModText(*text);
  if (!j) return fail(j.message());  // neither layout parses
  if (!mods::isCurrentLayout(*j)) {
    auto old = mods::readModObject(*j);
    if (!old) return fail(old.message());
    return ConvertJsonToObjectOld(*old, fileName, target, materials);
  }
  auto mod = mods::readModObjectN(*j);
  if (!mod) return fail(mod.message());
  auto icon = applyMod(*mod, target, materials, fileName);
  if (!icon) return fail(icon.message());
  mods::OpenedMod out;
  out.iconSprite = *icon;
  out.fileName = mods::displayName(fileName);
  out.type = mod->type;
  out.category = mod->category;
  out.customCategory = mod->customCategory;
  out.modType = mod->modType;
  return out;
}

// Takes the name as the registry holds it, made by displayName, and does nothing when it is not
// there. Removing the entry lets the next pass load the file again, because listing skips names
// that are registered.
void ModPacker::OverWrite(const std::string& fileName) {
  auto& reg = SpawnButtonsList::modedObjects;
  auto it = std::find_if(reg.begin(), reg.end(), [&](const ModedObject& m) { return m.name == fileName; });
  if (it == reg.end()) return;
  // The template is destroyed through the entry, so this has to come before the entry is erased.
  if (GameObject* o = it->Object.get()) o->scene().destroy(o);
  reg.erase(it);
}
