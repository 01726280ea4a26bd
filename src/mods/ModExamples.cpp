/*
 * Builds three sample mod files as text and copies shipped ones into the player's folder. Each
 * builder clones a template into the scene, dresses the clone, turns it into a record and destroys
 * it again, so nothing of the work stays in the scene. The box and the human go through
 * ModPacker::pack, while the barrel's record is filled in by hand because pack writes the current
 * layout. The pictures are copied before they are changed or handed on, since the sprites found by
 * name are shared with the rest of the game.
 */
#include "mods/ModExamples.h"

#include "humans/Head.h"
#include "humans/Pixel.h"
#include "mods/ModFiles.h"
#include "mods/ModPacker.h"
#include "mods/ModRig.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"
#include "spawn/IconCache.h"
#include "world/Properties.h"

using eng::GameObject;

namespace mods {
namespace {

// Gives null when no template has that name, so callers test the result before they touch it.
GameObject* cloneOf(eng::Scene& scene, const char* name) {
  GameObject* t = eng::Templates::find(name);
  return t ? scene.instantiate(*t, eng::Templates::holder(scene)) : nullptr;
}

std::shared_ptr<eng::Sprite> pictureSprite(const char* name) {
  auto s = eng::Sprites::get(name);
  if (!s) return nullptr;
  // A copy of its own, so that the shared picture is never changed.
  return eng::Sprite::create(std::make_shared<eng::Texture>(*s->texture), s->rect, s->pivot, s->pixelsPerUnit);
}

std::shared_ptr<eng::Sprite> iconOf(GameObject& obj) {
  return eng::Sprite::create(IconCache::render(obj), {}, {0.5f, 0.5f}, 100);
}

/// The glowing box: the metal box's picture, bouncy, its window glowing when hot, held at its
/// bottom edge.
eng::Result<ExampleMod> glowBox(eng::Scene& scene, const std::vector<std::string>& materials) {
  GameObject* o = cloneOf(scene, kObjectTemplate);
  auto pic = pictureSprite("metalbox");
  if (!o || !pic) return eng::fail("no template or picture for the glowing box");
  o->getComponent<eng::SpriteRenderer>()->sprite = pic;
  // pack writes out whatever colliders it finds on the object, so the template's own must be gone
  // before the new box is added.
  for (eng::Collider* c : o->getComponents<eng::Collider>()) o->detach(c);
  auto* box = o->addComponent<eng::BoxCollider2D>();
  box->setSize({0.8f, 0.8f});
  // This name has to be in the materials list passed in: a name that is not found is packed as
  // index -1, which is refused when the mod is loaded.
  box->setSharedMaterial("AA_Rubber");
  auto* p = o->getComponent<Properties>();
  p->canBeTaken = true;
  GameObject* grab = scene.create("Grab", o);
  // The marker is a child of the box, and pack stores its place relative to the box, here 0.3
  // units below the centre.
  grab->transform().setLocalPosition({0, -0.3f, 0});
  p->grabTransform = grab;
  p->canGlow = true;
  p->canBurn = false;
  // The window in the middle of the box glows: a ring and a centre block.
  const int W = pic->texture->width(), H = pic->texture->height();
  auto glow = eng::Texture::create(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Doubled distances from the centre keep even widths exact. With W = 32, dx is |2x - 31|:
      // the ring takes values 16 to 23, so columns 4 to 7 and 24 to 27 along the middle row, and
      // the core takes values below 6, columns 13 to 18.
      int dx = std::abs(2 * x - (W - 1)), dy = std::abs(2 * y - (H - 1));
      bool ring = std::max(dx, dy) >= W / 2 && std::max(dx, dy) < W / 2 + 8;
      bool core = std::max(dx, dy) < W / 5;
      if (ring || core) glow->setPixel32(x, y, {255, 200, 80, 255});
    }
  // MapToArray keeps just the pixels of full alpha, which is why the glowing ones are written with
  // alpha 255.
  p->meltMap = glow;
  PackSettings s;
  s.fileName = "GlowBox";
  s.type = "Misc";
  s.category = "Custom";
  s.customCategory = "Examples";
  // The icon is drawn from the finished clone, so this has to follow the change of picture and
  // come before the clone is destroyed.
  s.iconSprite = iconOf(*o);
  s.physicMaterials = materials;
  auto mod = ModPacker::pack(*o, s);
  // Destroyed before the result is tested, so the clone goes whether packing worked or not.
  scene.destroy(o);
  if (!mod) return eng::fail(mod.message());
  // pack makes an identifier from the clock or takes it from a file already in the mods folder; a
  // fixed one keeps the output the same on each run.
  mod->uniqueId = "GlowBox2026122500000";
  return ExampleMod{"GlowBox.vyxmod", writeMod(*mod)};
}

/// A green-skinned human with green blood and pale eyelids.
eng::Result<ExampleMod> greenskin(eng::Scene& scene, const std::vector<std::string>& materials) {
  GameObject* h = cloneOf(scene, kHumanTemplate);
  if (!h) return eng::fail("no human template");
  for (eng::SpriteRenderer* sr : h->getComponentsInChildren<eng::SpriteRenderer>(true)) {
    // Renderers without a Pixel beside them, or without a picture, keep what they have.
    if (!sr->sprite || !sr->sprite->texture || !sr->gameObject().getComponent<Pixel>()) continue;
    auto tex = std::make_shared<eng::Texture>(*sr->sprite->texture);
    for (int y = 0; y < tex->height(); ++y)
      for (int x = 0; x < tex->width(); ++x) {
        // Red and green trade places and blue is dimmed: (220, 170, 140) becomes (102, 218, 84).
        // Black becomes (0, 20, 0), and the alpha stays, so the outline of the limb does not
        // change.
        eng::Color32 c = tex->getPixel32(x, y);
        // Skin tones turn green; dark outlines and clothes keep their shade.
        tex->setPixel32(x, y, {std::uint8_t(c.g * 3 / 5), std::uint8_t(std::min(255, c.r * 9 / 10 + 20)),
                               std::uint8_t(c.b * 3 / 5), c.a});
      }
    tex->apply();
    sr->sprite = eng::Sprite::create(tex, sr->sprite->rect, sr->sprite->pivot, sr->sprite->pixelsPerUnit);
  }
  // pack stores the head's colour as the blood colour.
  if (Head* head = h->getComponentInChildren<Head>(true)) head->color = eng::Color{0.15f, 0.62f, 0.12f, 1};
  // pack takes the eyelid colour from the Pixel on the head's own object, so the first Pixel found
  // here has to be that one for the colour to reach the file.
  if (Pixel* eye = h->getComponentInChildren<Pixel>(true)) eye->targetColor = eng::Color{0.55f, 0.78f, 0.45f, 1};
  PackSettings s;
  // Mode 1 makes pack walk the limbs and add the human data; the loader later picks the living
  // template by the same number.
  s.objectMode = 1;
  s.fileName = "Greenskin";
  s.type = "Humans";
  s.category = "Humans";
  s.iconSprite = iconOf(*h);
  s.physicMaterials = materials;
  auto mod = ModPacker::pack(*h, s);
  scene.destroy(h);
  if (!mod) return eng::fail(mod.message());
  mod->uniqueId = "Greenskin2026122500000";
  return ExampleMod{"Greenskin.vyxmod", writeMod(*mod)};
}

/// A wooden barrel as an older version of the game wrote mods: one part, raw picture bytes.
eng::Result<ExampleMod> oldBarrel(eng::Scene& scene) {
  auto pic = pictureSprite("barrel");
  GameObject* o = cloneOf(scene, kObjectTemplate);
  if (!pic || !o) return eng::fail("no picture for the old barrel");
  o->getComponent<eng::SpriteRenderer>()->sprite = pic;
  ModObject m;
  m.convertVersion.text = "1.0";
  m.uniqueId = "OldBarrel";
  m.type = "Props";
  m.category = "Wood";
  m.isActivated = true;
  // Drawn while the clone still exists; the picture itself is held by pic and outlives it.
  auto icon = IconCache::render(*o);
  scene.destroy(o);
  m.icon = icon->encodePng();
  m.iconWidth = icon->width();
  m.iconHeight = icon->height();
  m.mainTexture = pic->texture->encodePng();
  m.pixelsPerUnit = pic->pixelsPerUnit;
  m.mainTextureWidth = pic->texture->width();
  m.mainTextureHeight = pic->texture->height();
  ColliderData c;
  c.colliderIndex = 0;
  // The index counts into the list of physics materials in use at loading, so that list needs at
  // least 12 names.
  c.materialIndex = 11;  // DE_Wood
  c.size = eng::Vec2{0.7f, 1.0f};
  m.collidersJson.push_back(writeCollider(c));
  m.canBurn = true;
  m.canFloat = true;
  return ExampleMod{"OldBarrel.vyxmod", writeMod(m)};
}

}  // namespace

// All or nothing: the first builder that fails ends the call with its message, and the examples
// made before it are dropped.
eng::Result<std::vector<ExampleMod>> makeExampleMods(eng::Scene& scene, const std::vector<std::string>& materials) {
  std::vector<ExampleMod> out;
  auto a = glowBox(scene, materials);
  if (!a) return eng::fail(a.message());
  out.push_back(std::move(*a));
  auto b = greenskin(scene, materials);
  if (!b) return eng::fail(b.message());
  out.push_back(std::move(*b));
  auto c = oldBarrel(scene);
  if (!c) return eng::fail(c.message());
  out.push_back(std::move(*c));
  return out;
}

std::filesystem::path shippedModsFolder() { return std::filesystem::path(eng::assetsDir()) / "mods"; }

eng::Status installShippedMod(const std::string& fileName) {
  // The name is checked against both folders before a folder is made or a file is written.
  auto from = eng::childPath(shippedModsFolder(), fileName);
  if (!from) return eng::fail(from.message());
  auto to = modFile(fileName);
  if (!to) return eng::fail(to.message());
  if (eng::Status s = eng::createFolders(modsFolder()); !s) return s;
  return eng::copyFile(*from, *to, eng::Replace::Yes);
}

}  // namespace mods
