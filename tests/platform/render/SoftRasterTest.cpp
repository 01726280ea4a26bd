/*
 * Checks, mostly pixel by pixel, what a camera's renderToTexture gives for sprites, tiles, masks,
 * lines and the World and Decal materials. The fixture's camera makes one texel cover 2 x 2
 * pixels, so the expected colour of an icon pixel follows from the source texture by integer
 * division. A test puts objects in the fixture's scene, changes their fields and asks for a new
 * icon after each change. The last test needs no scene and checks the noise function by itself.
 */
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Shading.h"
#include "platform/render/SoftRaster.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"

using namespace eng;

namespace {

// The icon camera shows 0.32 x 0.32 units on 64 x 64 pixels: a 32 x 32 sprite at 100 pixels per
// unit fills it, each texel 2 x 2 pixels.
class IconTest : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    // The base has to run first: it resets the clock and the scheduler before the camera is
    // created.
    RenderFixture::SetUp();
    // 0.16 is half the height shown, so a pixel of a 64 px icon is 0.32 / 64 = 0.005 units wide
    // and a texel at 100 pixels per unit is 0.01.
    iconCam = camera({0, 0}, 0.16f, "Untagged");
    iconCam->setEnabled(false);  // like the save camera: never drawn on screen, only asked
    // 32 is the largest side at which the gradient has no repeats: 31 * 8 = 248 still fits a byte,
    // while 32 * 8 = 256 would wrap to 0.
    tex = rendertest::gradientTexture(32, 32);
  }
  Camera* iconCam = nullptr;
  std::shared_ptr<Texture> tex;
};

Color32 texel(const Texture& t, int x, int y) { return t.getPixel32(x, y); }

}  // namespace

TEST_F(IconTest, TheIconOfASpriteHasItsPixels) {
  sprite("Item", rendertest::spriteOf(tex));
  auto icon = iconCam->renderToTexture(64, 64);
  ASSERT_EQ(icon->width(), 64);
  // Halving the pixel position gives the texel: pixels 10 and 11 both show texel 5. The ASSERT
  // ends the test at the first wrong pixel instead of printing up to 4096 failures.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(icon->getPixel32(x, y), texel(*tex, x / 2, y / 2)) << x << "," << y;
}

TEST_F(IconTest, FlipRotationScaleAndTintAreDrawn) {
  struct Case {
    const char* what;
    bool flipX, flipY;
    float rot;
    Vec2 scale;
    Color tint;
    // which texel lands on icon pixel (x, y)
    std::function<std::pair<int, int>(int, int)> source;
  };
  // Each source function runs backwards, from icon pixel to texel. Turned by 90 degrees, pixel (0,
  // 0) shows texel (0, 31): the turn is counter-clockwise, so the top-left corner comes to the
  // bottom left. At twice the size a texel covers 4 pixels and only the middle 16 x 16 texels stay
  // in view, so pixel 0 shows texel 8 and pixel 63 shows 8 + 15 = 23.
  const Case cases[] = {
      {"flip x", true, false, 0, {1, 1}, Color::white(), [](int x, int y) { return std::pair{31 - x / 2, y / 2}; }},
      {"flip y", false, true, 0, {1, 1}, Color::white(), [](int x, int y) { return std::pair{x / 2, 31 - y / 2}; }},
      {"turned 90 degrees", false, false, 90, {1, 1}, Color::white(),
       [](int x, int y) { return std::pair{y / 2, 31 - x / 2}; }},
      {"mirrored by scale", false, false, 0, {-1, 1}, Color::white(),
       [](int x, int y) { return std::pair{31 - x / 2, y / 2}; }},
      {"twice as big", false, false, 0, {2, 2}, Color::white(),
       [](int x, int y) { return std::pair{8 + x / 4, 8 + y / 4}; }},
  };
  auto* r = sprite("Item", rendertest::spriteOf(tex));
  // One sprite serves all the cases, so flips, rotation and scale are set anew on every pass; a
  // value left over from the case before would spoil the next one.
  for (const Case& c : cases) {
    r->flipX = c.flipX;
    r->flipY = c.flipY;
    r->transform().setRotation(c.rot);
    r->transform().setLocalScale(Vec3(c.scale, 1));
    auto icon = iconCam->renderToTexture(64, 64);
    // Wrong pixels are counted and not asserted one by one, so a failing case gives a single
    // message and the remaining cases still run.
    int bad = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        auto [sx, sy] = c.source(x, y);
        bad += !(icon->getPixel32(x, y) == texel(*tex, sx, sy));
      }
    EXPECT_EQ(bad, 0) << c.what;
  }
  // The last case leaves the scale at 2. Without this reset pixel (40, 20) would show texel (18,
  // 13) and not the (20, 10) read below.
  r->flipX = r->flipY = false;
  r->transform().setRotation(0);
  r->transform().setLocalScale({1, 1, 1});
  r->color = {0.5f, 1, 1, 0.5f};
  auto icon = iconCam->renderToTexture(64, 64);
  // Texel (20, 10) is r = 160, g = 80. The tint halves red to about 80 and leaves green at 80;
  // alpha becomes 0.5 * 255 = 127.5, stored as 128. Colour is not multiplied by alpha, or green
  // would drop to 40.
  Color32 p = icon->getPixel32(40, 20), t = texel(*tex, 20, 10);
  EXPECT_NEAR(p.r, t.r / 2, 1);
  EXPECT_EQ(p.g, t.g) << "an icon keeps true colours under partial alpha";
  EXPECT_EQ(p.a, 128);
}

TEST_F(IconTest, BackgroundIsTransparentAndOrderIsKept) {
  auto* back = sprite("Back", rendertest::spriteOf(rendertest::solidTexture(32, 32, {255, 0, 0, 255})));
  // 8 texels are 16 icon pixels, so this sprite covers pixels 24 to 39 each way: (32, 32) lies
  // inside it and (2, 2) shows only what is behind.
  auto* front = sprite("Front", rendertest::spriteOf(rendertest::solidTexture(8, 8, {0, 0, 255, 255})));
  back->sortingOrder = 1;
  front->sortingOrder = 2;
  auto icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(32, 32), (Color32{0, 0, 255, 255})) << "the 8 px sprite in the middle is on top";
  EXPECT_EQ(icon->getPixel32(2, 2), (Color32{255, 0, 0, 255}));
  // Order 0 is below the back sprite's 1, so the small sprite is now fully covered.
  front->sortingOrder = 0;
  EXPECT_EQ(iconCam->renderToTexture(64, 64)->getPixel32(32, 32), (Color32{255, 0, 0, 255}));
  back->gameObject().setActive(false);
  icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(2, 2).a, 0) << "transparent where nothing is drawn";
  // The PNG path must give the same pixels as the texture path, alpha and row order included,
  // after a round trip through loadPng.
  auto png = iconCam->renderToPng(64, 64);
  Texture decoded;
  ASSERT_TRUE(decoded.loadPng(png));
  EXPECT_EQ(decoded.pixels(), icon->pixels());
}

TEST_F(IconTest, ADecalIsClippedToItsObjectsOutline) {
  // the body: a 32 x 32 picture whose left half is transparent
  auto bodyTex = rendertest::solidTexture(32, 32, {0, 0, 0, 0});
  // Texels 16 to 31 are opaque, which is icon pixels 32 to 63. Hence the two probes below: x = 10
  // falls on texel 5, which is clear, and x = 50 on texel 25, which is solid.
  for (int y = 0; y < 32; ++y)
    for (int x = 16; x < 32; ++x) bodyTex->setPixel32(x, y, {200, 200, 200, 255});
  auto body = rendertest::spriteOf(bodyTex);
  auto* obj = sprite("Body", body);
  obj->gameObject().addComponent<SortingGroup>();
  // The mask uses the body's own sprite, so the transparent texels, and not just the sprite's
  // rectangle, decide where the decal is cut.
  obj->gameObject().addComponent<SpriteMask>()->sprite = body;
  auto* decal = sprite("Decal", rendertest::spriteOf(rendertest::solidTexture(32, 32, {255, 0, 0, 255})), {},
                       &obj->gameObject());
  decal->maskInteraction = MaskInteraction::VisibleInsideMask;
  decal->sortingOrder = 1;
  auto icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(10, 30).a, 0) << "no paint beside the object";
  EXPECT_EQ(icon->getPixel32(50, 30), (Color32{255, 0, 0, 255})) << "paint on the object";
  // The opposite setting swaps the two results: paint shows beside the object, and on it the grey
  // body shows through again.
  decal->maskInteraction = MaskInteraction::VisibleOutsideMask;
  icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(10, 30), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(icon->getPixel32(50, 30), (Color32{200, 200, 200, 255}));
}

TEST_F(IconTest, WorldMaterialShowsHeatFrostAndChar) {
  auto grey = rendertest::spriteOf(rendertest::solidTexture(32, 32, {128, 128, 128, 255}));
  auto* r = sprite("Item", grey);
  r->setMaterial(Materials::get("World"));
  // Draws a new icon on each call, so it sees the material values set just before. The sprite is
  // one flat grey, so a change at the centre comes from the material.
  auto centre = [&] { return iconCam->renderToTexture(64, 64)->getPixel(32, 32); };
  Color plain = centre();
  EXPECT_NEAR(plain.r, 128 / 255.f, 1e-3f) << "no effect at rest";

  r->material().setFloat("_Intensivity", 1.5f);
  Color hot = centre();
  EXPECT_GT(hot.r, plain.r + 0.3f);
  EXPECT_GT(hot.r, hot.g);
  EXPECT_GT(hot.g, hot.b) << "orange";
  r->material().setFloat("_Intensivity", 3);
  Color white = centre();
  EXPECT_GT(white.b, 0.8f) << "white hot";

  // a black glow map keeps the heat out
  r->material().setTexture("_MeltMap", rendertest::solidTexture(32, 32, {0, 0, 0, 255}));
  EXPECT_NEAR(centre().r, plain.r, 1e-3f);
  r->material().setTexture("_MeltMap", nullptr);
  // Heat goes back to 0, and frost does so further down, so that each effect is measured alone.
  r->material().setFloat("_Intensivity", 0);

  r->material().setFloat("_FreezeScale", 1);
  Color cold = centre();
  EXPECT_GT(cold.b, cold.r);
  EXPECT_GT(cold.b, plain.b + 0.15f) << "bluish white";
  r->material().setFloat("_FreezeScale", 0);

  r->material().setFloat("_BurnScale", 1);
  Color burnt = centre();
  EXPECT_LT(burnt.r, 0.15f);
  EXPECT_LT(burnt.g, 0.15f) << "charred to near black";
  r->material().setFloat("_BurnScale", 0.4f);
  auto patchy = iconCam->renderToTexture(64, 64);
  // Steps of 2 sample each texel once, 32 * 32 = 1024 samples in all. Untouched grey is about 0.5,
  // so a value under 0.35 means char; the two bounds rule out both a clean and a fully charred
  // sprite.
  int dark = 0;
  for (int y = 0; y < 64; y += 2)
    for (int x = 0; x < 64; x += 2) dark += patchy->getPixel(x, y).r < 0.35f;
  EXPECT_GT(dark, 50);
  EXPECT_LT(dark, 1000) << "half burnt is patchy, not uniform";
  // the seed moves the pattern
  r->material().setFloat("_RandomSeed", 321);
  auto other = iconCam->renderToTexture(64, 64);
  EXPECT_NE(other->pixels(), patchy->pixels());
}

TEST_F(IconTest, DecalsFadeWithAppearScale) {
  auto* r = sprite("Decal", rendertest::spriteOf(rendertest::solidTexture(32, 32, {255, 0, 0, 255})));
  r->setMaterial(Materials::get("Decal"));
  // The mean alpha of the icon. The red sprite fills the view, so 1 means every pixel is solid and
  // 0 means none is drawn.
  auto coverage = [&] {
    auto icon = iconCam->renderToTexture(64, 64);
    float a = 0;
    for (auto& p : icon->pixels()) a += p.a / 255.f;
    return a / float(icon->pixels().size());
  };
  EXPECT_FLOAT_EQ(coverage(), 1.f);
  r->material().setFloat("_AppearScale", 0);
  EXPECT_FLOAT_EQ(coverage(), 0.f);
  r->material().setFloat("_AppearScale", 0.5f);
  float half = coverage();
  // The range is wide because the test fixes only that about half the paint remains, not which
  // pixels.
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
}

TEST_F(IconTest, TiledSpritesRepeatAndLinesAreDrawn) {
  auto* r = sprite("Ground", rendertest::spriteOf(tex));
  r->drawMode = SpriteDrawMode::Tiled;
  r->size = {0.32f, 0.16f};  // the whole width, half the height: two rows of half a sprite
  // Centred at -0.08 with a height of 0.16, the tiles reach from -0.16 to 0, which is icon rows 0
  // to 31. Row 40 is therefore empty.
  r->transform().setPosition(Vec2{0, -0.08f});
  auto icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(5, 5), texel(*tex, 2, 2));
  EXPECT_EQ(icon->getPixel32(5, 40).a, 0) << "the upper half is empty";
  // 0.16 units scaled by 2 fill the 0.32 units in view, and each texel now covers 4 pixels, so
  // pixel 5 shows texel 5 / 4 = 1.
  r->size = {0.16f, 0.16f};
  r->transform().setLocalScale({2, 2, 1});
  r->transform().setPosition(Vec2{0, 0});
  icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(5, 5), texel(*tex, 1, 1)) << "scaled tiles";
  r->gameObject().setActive(false);

  auto* lo = scene.create("Line");
  auto* line = lo->addComponent<LineRenderer>();
  // The ends lie at 0.2, beyond the 0.16 that the camera shows, so they cannot affect the probes.
  // The line covers rows 28 to 35, which makes row 35 the last green one.
  line->points = {{-0.2f, 0, 0}, {0.2f, 0, 0}};
  line->setWidth(0.04f);
  line->setColor({0, 1, 0, 1});
  icon = iconCam->renderToTexture(64, 64);
  EXPECT_EQ(icon->getPixel32(32, 32), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(icon->getPixel32(32, 40).a, 0) << "a 0.04 wide line is 8 px tall";
  EXPECT_EQ(icon->getPixel32(32, 35), (Color32{0, 255, 0, 255}));
}

TEST(Shading, CpuAndGpuShareTheNoise) {
  // spot values: the GLSL copy of texelNoise must give these too (see GLRenderTest)
  EXPECT_NEAR(shading::texelNoise(0, 0, 0), 0.f, 1e-6f);
  // b differs from a only in the third argument and c only in the order of the first two, so the
  // noise must depend on the seed and must not be symmetric in x and y.
  float a = shading::texelNoise(3, 5, 1), b = shading::texelNoise(3, 5, 2), c = shading::texelNoise(5, 3, 1);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  float mean = 0;
  // Walks a grid 37 wide, row by row: i = 40 gives (3, 1). An even spread over 0 to 1 has a mean
  // of 0.5.
  for (int i = 0; i < 1000; ++i) mean += shading::texelNoise(i % 37, i / 37, 9);
  EXPECT_NEAR(mean / 1000, 0.5f, 0.05f);
}
