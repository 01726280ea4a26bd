/*
 * Paints damage and healing into a limb's own copy of its picture, and moves a head's eye.
 * makeWorkingTexture, run from onStart, copies the shown picture and three layers: skin, flesh and
 * deep. Local paint goes through paintDisc, which maps a world point to the texture and runs a
 * rule on the pixels in reach, while Burn walks the whole picture; both finish with Apply. A
 * pixel's alpha is its state: 255 is skin, 0 is a hole, and between them lies opened flesh. One
 * index serves all layers, so rules run only when layersOk_ holds.
 */
#include "humans/Pixel.h"

#include <cmath>

#include "humans/HumanController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(Pixel)

using namespace eng;

namespace {

constexpr uint8_t kSkin = 255;
// Just low enough to differ from kSkin once stored in a byte (0.99 * 255 is about 252), yet it
// still looks solid.
constexpr float kOpenAlpha = 0.99f;

// Alpha is left out because opened pixels carry kOpenAlpha, which would keep them from matching a
// fully opaque deep layer.
bool sameRgb(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

Color scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

/// The skin pushed part of the way toward the flesh: still skin.
Color32 bruise(Color c, Color toward, float s, float f) {
  // m is the share of the way to the target: 0 keeps c, 1 gives toward, and 0.5 turns a red of 0.8
  // with a target of 0.4 into 0.6.
  float m = s * f;
  return Color32::from({c.r - (c.r - toward.r) * m, c.g - (c.g - toward.g) * m, c.b - (c.b - toward.b) * m, 1});
}

/// Flesh pushed toward the deep colour; where the deep layer is empty the pixel becomes a hole.
Color32 open(Color base, Color deep, float t, float f, bool deepOpaque) {
  float m = t * f;
  return Color32::from({base.r - (base.r - deep.r) * m, base.g - (base.g - deep.g) * m,
                        base.b - (base.b - deep.b) * m, deepOpaque ? kOpenAlpha : 0.f});
}

// Sets the range for opening strength: a power of 1 or less gives 0 before noise, 1.5 gives 0.5,
// and 2 or more gives 1.
float clamp12(float p) { return std::clamp(p, 1.f, 2.f); }

/// The opening strength of Hit, AreaHit, PointBurn and Burn.
float openStrength(float p) { return mathf::clamp01(clamp12(p) - 1 + Random::range(-0.3f, 0.3f)); }

// Copies only the sprite's own rectangle, so the result is indexed from 0 wherever the sprite sat
// in its sheet. An empty rectangle still yields a 1x1 texture.
std::shared_ptr<Texture> copyOf(const Sprite& s) {
  int w = mathf::toInt(s.rect.w, 0, Texture::kMaxSize), h = mathf::toInt(s.rect.h, 0, Texture::kMaxSize);
  auto t = Texture::create(std::max(w, 1), std::max(h, 1));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->setPixel32(x, y, s.pixel(x, y));
  return t;
}

bool sameSize(const Texture& a, const Texture& b) { return a.width() == b.width() && a.height() == b.height(); }

}  // namespace

// The textures, the working sprite and layersOk_ are not copied. They are held by shared pointers,
// so a duplicate that took them over would paint on the original's picture; it builds its own in
// onStart instead.
Pixel::Pixel(const Pixel& o)
    : Component(o),
      firstSprite(o.firstSprite),
      secondSprite(o.secondSprite),
      thirdSprite(o.thirdSprite),
      foolSprite(o.foolSprite),
      pixelsPerUnit(o.pixelsPerUnit),
      canBlink(o.canBlink),
      GO(o.GO),
      mainCamera(o.mainCamera),
      targetColor(o.targetColor),
      targetPixel(o.targetPixel),
      eyeSize(o.eyeSize),
      controller(o.controller),
      opened(o.opened) {}

void Pixel::visit(FieldVisitor& v) {
  Super::visit(v);
  v("texture", texture);
  v("firstSprite", firstSprite);
  v("secondSprite", secondSprite);
  v("thirdSprite", thirdSprite);
  v("foolSprite", foolSprite);
  v("pixelsPerUnit", pixelsPerUnit);
  v("canBlink", canBlink);
  v("hitPos", hitPos);
  v("rec", rec);
  v("tex2D", tex2D);
  v("firstTexture2D", firstTexture2D);
  v("secondTexture2D", secondTexture2D);
  v("thirdTexture2D", thirdTexture2D);
  v("GO", GO);
  v("mainCamera", mainCamera);
  v("targetColor", targetColor);
  v("targetPixel", targetPixel);
  v("eyeSize", eyeSize);
  v("controller", controller);
  v("opened", opened);
}

void Pixel::describe(TypeInfo& t) {
  t.message("Blind", &Pixel::Blind);
  t.message("Blink", &Pixel::Blink);
}

// ---------------------------------------------------------------- start

void Pixel::onStart() {
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  // Must come before makeWorkingTexture, which copies whatever the renderer shows.
  if (GlobalSetting::isFoolDay && foolSprite && sr) sr->sprite = foolSprite;
  mainCamera = Camera::main();
  GO = &gameObject();
  makeWorkingTexture();
  controller = gameObject().getComponent<HumanController>();
  HumanController* c = controller.get();
  if (!c || !texture) return;
  // Only a head's eye blinks, so only heads keep the tick.
  if (c->isHead)
    invokeRepeating([this] {
      if (canBlink) Blink();
    }, 0.3f, 0.3f);
  // Only a living head starts with a black, open eye; a dead one keeps the eye in its picture.
  if (c->isHead && c->health > 0) {
    setEye({0, 0, 0, 255});
    Apply();
    opened = true;
  }
}

void Pixel::makeWorkingTexture() {
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  // The renderer's sprite comes first, so a picture already placed there is the one that gets
  // painted; firstSprite is the fallback.
  std::shared_ptr<Sprite> shown = sr && sr->sprite ? sr->sprite : firstSprite;
  if (!shown) {
    Log::warn("Pixel: " + gameObject().name + " has no picture to paint");
    return;
  }
  // A layer texture that is already set is kept instead of being copied from its sprite again.
  if (!firstTexture2D && firstSprite) firstTexture2D = copyOf(*firstSprite);
  if (!secondTexture2D && secondSprite) secondTexture2D = copyOf(*secondSprite);
  if (!thirdTexture2D && thirdSprite) thirdTexture2D = copyOf(*thirdSprite);
  tex2D = copyOf(*shown);

  // The rules read every layer with the index of the painted pixel, so a smaller layer would be
  // read past its end.
  layersOk_ = firstTexture2D && secondTexture2D && thirdTexture2D && sameSize(*firstTexture2D, *secondTexture2D) &&
              sameSize(*firstTexture2D, *thirdTexture2D);
  if (!layersOk_) {
    Log::warn("Pixel: " + gameObject().name + ": layer pictures missing or of different sizes; no damage paint");
  } else if (!sameSize(*tex2D, *firstTexture2D)) {
    // A picture from a save or a mod that does not fit the layers: the skin layer stands in.
    Log::warn("Pixel: " + gameObject().name + ": picture " + std::to_string(tex2D->width()) + "x" +
              std::to_string(tex2D->height()) + " does not match its layers; using the skin layer");
    tex2D = std::make_shared<Texture>(*firstTexture2D);
  }

  // A separate texture takes the paint, which leaves tex2D as the picture was at the start.
  texture = Texture::create(tex2D->width(), tex2D->height());
  texture->filter = FilterMode::Point;
  texture->setPixels(tex2D->pixels());
  rec = {0, 0, float(texture->width()), float(texture->height())};
  float ppu = pixelsPerUnit > 0 ? float(pixelsPerUnit) : 100.f;
  // The centre pivot and this ppu must agree with toTexture, or paint would land away from the
  // point that was hit.
  workingSprite_ = Sprite::create(texture, rec, {0.5f, 0.5f}, ppu, shown->name);
  Apply();
}

void Pixel::Apply() {
  if (!texture) return;
  texture->apply();
  // Puts the working sprite back if something else has replaced it on the renderer.
  if (auto* sr = gameObject().getComponent<SpriteRenderer>(); sr && sr->sprite != workingSprite_)
    sr->sprite = workingSprite_;
}

// ---------------------------------------------------------------- helpers

Vec2 Pixel::toTexture(Vec2 worldPos) {
  Vec2 local = transform().inverseTransformPoint(worldPos);
  float ppu = pixelsPerUnit > 0 ? float(pixelsPerUnit) : 100.f;
  float w = texture ? float(texture->width()) : 0.f, h = texture ? float(texture->height()) : 0.f;
  // Local space has its origin at the picture's centre, texture space at a corner. With 10 pixels
  // per unit and a width of 20, a local x of 0.5 gives 0.5 * 10 + 10 = 15.
  hitPos = {local.x * ppu + w / 2, local.y * ppu + h / 2};
  return hitPos;
}

bool Pixel::isInfected() const {
  HumanController* c = controller.get();
  return c && c->infected;
}

Color Pixel::infectedFilter(Color c) const {
  if (!isInfected()) return c;
  // The colour is reduced to its average brightness and tinted purple: (0.6, 0.3, 0.3) averages
  // 0.4 and becomes about (0.23, 0.03, 0.33).
  float g = (c.r + c.g + c.b) / 3;
  return {0.568f * g, 0.078f * g, 0.818f * g, 1};
}

// Needs layersOk_ and an index inside the picture; the rules meet both because their callers check
// first.
Color Pixel::flesh(int idx) const { return infectedFilter(secondTexture2D->pixels()[size_t(idx)].toColor()); }

template <class Rule>
void Pixel::paintDisc(Vec2 pos, float radius, Rule&& rule) {
  if (!texture) return;
  // The finite checks keep NaN and infinity away from the conversion to pixel indices, and a
  // positive radius lets the rules divide by it.
  if (layersOk_ && radius > 0 && std::isfinite(radius) && std::isfinite(pos.x) && std::isfinite(pos.y)) {
    Vec2 h = toTexture(pos);
    int w = texture->width(), ht = texture->height();
    // Only pixels closer than the radius can change, so the loop keeps to the disc's box.
    int x0 = mathf::floorToInt(h.x - radius, 0, w), x1 = mathf::ceilToInt(h.x + radius, -1, w - 1);
    // The limits make a disc wholly outside the picture give an empty loop: past the far side the
    // start is ht and the end ht - 1, before the near side the start is 0 and the end -1.
    int y0 = mathf::floorToInt(h.y - radius, 0, ht), y1 = mathf::ceilToInt(h.y + radius, -1, ht - 1);
    for (int j = y0; j <= y1; ++j)
      for (int i = x0; i <= x1; ++i) {
        float d = Vec2::distance({float(i), float(j)}, h);
        if (d < radius) rule(i, j, j * w + i, d);
      }
  }
  Apply();
}

// ---------------------------------------------------------------- damage

void Pixel::Hit(Vec2 pos, float power, float radius, float thickness) {
  // Holes and pixels that already show the deep colour are left alone. k falls from 1 at the
  // centre towards 0 at the rim, and skin opens where k * power exceeds 1. With power 2 and radius
  // 10, a pixel at distance 3 has 0.7 * 2 = 1.4 and opens, while one at 6 has 0.8 and is only
  // bruised. Flesh already open goes deeper however weak the hit.
  paintDisc(pos, radius, [&](int i, int j, int idx, float d) {
    Color32 c32 = texture->pixels()[size_t(idx)];
    Color32 d32 = thirdTexture2D->pixels()[size_t(idx)];
    if (c32.a == 0 || sameRgb(c32, d32)) return;
    // thickness draws the fading inward: radius 10, thickness 2 and distance 3 give f = 0.5, and f
    // reaches 0 at distance 8.
    float k = (radius - d) / radius, f = mathf::clamp01((radius - (d + thickness)) / radius);
    Color c = c32.toColor(), F = flesh(idx), D = d32.toColor();
    bool skin = c32.a == kSkin;
    if (k * power <= 1 && skin)
      texture->setPixel32(i, j, bruise(c, F, mathf::clamp01(Random::range(-0.8f, 0.8f) + power), f));
    else
      texture->setPixel32(i, j, open(skin ? F : c, D, openStrength(power), f, d32.a > 0));
  });
}

void Pixel::AreaHit(Vec2 pos, float power, float radius, float thickness, float noiseScale) {
  paintDisc(pos, radius, [&](int i, int j, int idx, float d) {
    Color32 c32 = texture->pixels()[size_t(idx)];
    Color32 d32 = thirdTexture2D->pixels()[size_t(idx)];
    if (c32.a == 0 || sameRgb(c32, d32)) return;
    float k = (radius - d) / radius, f = mathf::clamp01((radius - (d + thickness)) / radius);
    // One noise value per pixel serves both the choice and the bruise strength, which makes the
    // wound's border ragged. At the centre, power 1 with noise 0.5 ranges from 0.5 to 1.5, so some
    // pixels open and others bruise.
    float n = Random::range(-noiseScale, noiseScale);
    Color c = c32.toColor(), F = flesh(idx), D = d32.toColor();
    bool skin = c32.a == kSkin;
    if ((n + power) * k <= 1 && skin)
      texture->setPixel32(i, j, bruise(c, F, mathf::clamp01(n + power), f));
    else
      texture->setPixel32(i, j, open(skin ? F : c, D, openStrength(power), f, d32.a > 0));
  });
}

// Strikes with full power within thickness of the point and a third of it beyond. With power 4,
// radius 10 and thickness 2, a pixel at distance 2 gets 0.8 * 4 = 3.2 and opens, while one at 3
// gets 0.7 * 4 / 3 = 0.93 and skin there only bruises.
void Pixel::DirectHit(Vec2 pos, float power, float radius, float thickness) {
  paintDisc(pos, radius, [&](int i, int j, int idx, float d) {
    float f = mathf::clamp01((radius - (d + thickness)) / radius);
    // Unlike in Hit, the outer ring where f is 0 is not touched at all.
    if (!(f > 0)) return;
    Color32 c32 = texture->pixels()[size_t(idx)];
    Color32 d32 = thirdTexture2D->pixels()[size_t(idx)];
    if (c32.a == 0 || sameRgb(c32, d32)) return;
    float k = (radius - d) / radius;
    bool core = d <= thickness;
    Color c = c32.toColor(), F = flesh(idx), D = d32.toColor();
    bool skin = c32.a == kSkin;
    bool weak = core ? k * power <= 1 : k * power / 3 <= 1;
    if (weak && skin) {
      float w = Random::range(-0.8f, 0.8f);
      float s = mathf::clamp01(core ? w + power : power / 3 + w);
      texture->setPixel32(i, j, bruise(c, F, s, f));
    } else {
      float q = mathf::clamp01(clamp12(power / 3) - 1 + Random::range(-0.3f, 0.3f));
      // Eases the strength upward so that middling values already cut deep: a q of 0.5 becomes
      // 0.875, while 0 and 1 stay put.
      float t = 1 - (1 - q) * (1 - q) * (1 - q);
      texture->setPixel32(i, j, open(skin ? F : c, D, t, f, d32.a > 0));
    }
  });
}

// Follows the same choice as Hit, but aims at flesh and deep colours darkened to 40 percent, which
// gives the charred look.
void Pixel::PointBurn(Vec2 pos, float power, float radius, float thickness) {
  paintDisc(pos, radius, [&](int i, int j, int idx, float d) {
    Color32 c32 = texture->pixels()[size_t(idx)];
    Color32 d32 = thirdTexture2D->pixels()[size_t(idx)];
    if (c32.a == 0 || sameRgb(c32, d32)) return;
    float k = (radius - d) / radius, f = mathf::clamp01((radius - (d + thickness)) / radius);
    Color c = c32.toColor(), F = flesh(idx), D = d32.toColor();
    bool skin = c32.a == kSkin;
    if (k * power <= 1 && skin)
      texture->setPixel32(i, j, bruise(c, scaled(F, 0.4f), mathf::clamp01(Random::range(-0.8f, 0.8f) + power), f));
    else
      texture->setPixel32(i, j, open(skin ? F : c, scaled(D, 0.4f), openStrength(power), f, d32.a > 0));
  });
}

// Has no centre, so the falloff is a constant 1 over the whole limb. The noise adds at most 0.1,
// so skin can open only when power is above 0.9; below that it darkens.
void Pixel::Burn(float power) {
  if (!texture) return;
  if (layersOk_ && std::isfinite(power)) {
    int w = texture->width(), h = texture->height();
    const auto& deep = thirdTexture2D->pixels();
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        int idx = j * w + i;
        Color32 c32 = texture->pixels()[size_t(idx)];
        Color32 d32 = deep[size_t(idx)];
        if (c32.a == 0 || sameRgb(c32, d32)) continue;
        // Only a random share of the pixels changes per call, so repeated burning spreads in
        // specks.
        if (Random::range(0, 4) != 0) continue;
        float r = Random::range(-0.1f, 0.1f);
        Color c = c32.toColor(), F = flesh(idx), D = d32.toColor();
        bool skin = c32.a == kSkin;
        if (r + power <= 1 && skin)
          texture->setPixel32(i, j, bruise(c, scaled(F, 0.4f), mathf::clamp01(r + power), 1));
        else
          texture->setPixel32(i, j, open(skin ? F : c, scaled(D, 0.4f), openStrength(power), 1, d32.a > 0));
      }
  }
  Apply();
}

// Works back toward the skin layer, and pixels outside the skin's outline or already equal to it
// are skipped. Where k * power exceeds 1 the pixel moves straight to skin; nearer the rim open
// flesh moves toward the flesh colour, and a hole is filled with flesh leaning toward skin. With
// power 9 and radius 10, the straight path covers distances below about 8.9.
void Pixel::Heal(Vec2 pos, float power, float radius, float thickness) {
  paintDisc(pos, radius, [&](int i, int j, int idx, float d) {
    Color32 c32 = texture->pixels()[size_t(idx)];
    Color32 s32 = firstTexture2D->pixels()[size_t(idx)];
    if (s32.a == 0 || c32 == s32) return;
    float k = (radius - d) / radius, f = mathf::clamp01((radius - (d + thickness)) / radius);
    Color c = c32.toColor(), S = s32.toColor(), F = flesh(idx);
    Color out;
    if (k * power > 1) {
      float m = mathf::clamp01(Random::range(-0.8f, 0.8f) + power) * f;
      out = {c.r - (c.r - S.r) * m, c.g - (c.g - S.g) * m, c.b - (c.b - S.b) * m, 1};
    } else {
      float m = mathf::clamp01(clamp12(power) - 1 + Random::range(-0.3f, 0.3f)) * f;
      Color from = c32.a != 0 ? c : F;
      Color to = c32.a != 0 ? F : S;
      out = {from.r - (from.r - to.r) * m, from.g - (from.g - to.g) * m, from.b - (from.b - to.b) * m, 1};
    }
    // Both paths leave alpha at 1, so the healed pixel counts as skin again for later hits.
    texture->setPixel32(i, j, Color32::from(out));
  });
}

// ---------------------------------------------------------------- eye

bool Pixel::eyeIs(Color32 c) const {
  if (!texture) return false;
  // The conversion limits go one step beyond the picture on both sides, so a target outside lands
  // on -1 or on the size itself and is rejected below.
  int x = mathf::toInt(targetPixel.x, -1, texture->width()), y = mathf::toInt(targetPixel.y, -1, texture->height());
  if (x < 0 || y < 0 || x >= texture->width() || y >= texture->height()) return false;
  return texture->getPixel32(x, y) == c;
}

bool Pixel::eyeIsBlack() const { return eyeIs({0, 0, 0, 255}); }

void Pixel::setEye(Color32 c) {
  if (!texture) return;
  int w = texture->width(), h = texture->height();
  // The eye is never larger than the picture, whatever the file says.
  int ew = mathf::toInt(eyeSize.x, 1, w), eh = mathf::toInt(eyeSize.y, 1, h);
  // Bounding the start to one picture size either way keeps the additions below small even for an
  // extreme targetPixel.
  int x0 = mathf::toInt(targetPixel.x, -w, w), y0 = mathf::toInt(targetPixel.y, -h, h);
  for (int b = 0; b < eh; ++b)
    for (int a = 0; a < ew; ++a) {
      int x = x0 + a, y = y0 + b;
      // setPixel32 ignores writes outside the picture, so a badly placed eye changes nothing.
      texture->setPixel32(x, y, c);
      if (GlobalSetting::isFoolDay) texture->setPixel32(w - 1 - x, h - y, c);
    }
}

void Pixel::Blind() {
  HumanController* c = controller.get();
  // Only an open, unhurt eye is black, so a closed or damaged one is not turned white.
  if (!c || !c->head || !canBlink || !eyeIsBlack()) return;
  setEye({255, 255, 255, 255});
  Apply();
}

void Pixel::Blink() {
  HumanController* c = controller.get();
  if (!c || !c->isHead || !texture) return;
  int x = mathf::toInt(targetPixel.x, -1, texture->width()), y = mathf::toInt(targetPixel.y, -1, texture->height());
  if (x < 0 || y < 0 || x >= texture->width() || y >= texture->height()) return;
  Color32 e32 = texture->getPixel32(x, y);
  Color e = e32.toColor();
  // This is the length of the colour, so larger means brighter: black gives 0 and white about
  // 1.73.
  float dark = std::sqrt(e.r * e.r + e.g * e.g + e.b * e.b);
  Color32 lid = Color32::from(targetColor);
  if (c->health > 0) {
    // The lid colour is exempt because it may itself be brighter than 0.6, and a closed eye must
    // still be able to open.
    if (dark > 0.6f && !(e32 == lid)) return;  // hurt or blinded: the eye no longer moves
    if (!opened) {
      // A closed eye opens on the very next call, so with the tick from onStart a blink lasts
      // about 0.3 seconds.
      setEye({0, 0, 0, 255});
      Apply();
      opened = true;
    } else if (Random::range(0, 40) == 5) {
      setEye(lid);
      Apply();
      opened = false;
    }
  } else if (opened && dark <= 0.2f) {
    // A dead head closes its eye once and keeps it closed, since only the living branch opens it;
    // an eye brighter than 0.2 stays as it is.
    setEye(lid);
    Apply();
    opened = false;
  }
}
