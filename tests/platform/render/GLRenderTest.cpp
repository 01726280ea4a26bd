// The GL renderer in a real window. Runs where a display can be opened (Xvfb in CI:
//   xvfb-run -a -s "-screen 0 1280x720x24" sandbox_tests --gtest_filter='GLRender*'
// ) and skips elsewhere. With SANDBOX_LOOK_DIR set, the frames checked here are also written
// there as PNG files (look.png, night.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/backend/GLRenderer.h"
#include "platform/backend/Window.h"
#include "platform/backend/WindowRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/Shading.h"
#include "platform/render/SoftRaster.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"

using namespace eng;

namespace {

struct Pixels {
  std::vector<unsigned char> rgba;  // top row first
  int w = 0, h = 0;
  /// Screen pixel with y up from the bottom.
  Color at(int x, int y) const {
    size_t i = (size_t(h - 1 - y) * w + x) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, 1};
  }
};

std::string lookDir() {
  const char* d = std::getenv("SANDBOX_LOOK_DIR");
  return d ? d : "";
}

float lum(Color c) { return c.r * 0.299f + c.g * 0.587f + c.b * 0.114f; }

class GLRenderTest : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    Log::setEcho(false);
    backend::WindowConfig cfg;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.vsync = false;
    cfg.title = "render test";
    window = std::make_unique<backend::Window>();
    if (!window->open(cfg)) {
      window.reset();
      GTEST_SKIP() << "no window can be opened";
    }
    ViewRenderer::install(&backend::WindowRenderer::instance());  // as the app does
    Random::seed(99);
  }
  void TearDown() override {
    RenderFixture::TearDown();
    window.reset();
    ViewRenderer::install(nullptr);
  }

  /// Runs frames and returns what the last one drew, written to the look folder under name.
  Pixels frame(const char* name, int frames = 1) {
    Pixels p;
    for (int i = 0; i < frames; ++i) {
      window->clear(0.1f, 0.1f, 0.1f);
      engine.frame(1.f / 60.f);
      if (i + 1 == frames) {
        window->readPixels(p.rgba, p.w, p.h);
        if (!lookDir().empty() && name) window->screenshot(lookDir() + "/" + name);
      }
      window->swap();
    }
    return p;
  }

  /// Screen pixel of a world point under the main camera.
  std::pair<int, int> px(Vec2 world) {
    Vec2 s = Camera::main()->worldToScreen(world);
    return {int(s.x), int(s.y)};
  }
  Color at(const Pixels& p, Vec2 world) {
    auto [x, y] = px(world);
    return p.at(x, y);
  }
  /// How much the vignette (at its default strength) keeps of a colour at a world point.
  float vignetteAt(Vec2 world) {
    Vec2 uv = Camera::main()->worldToViewport(world);
    float aspect = Camera::main()->aspect();
    Vec2 d{(uv.x - 0.5f) * aspect, uv.y - 0.5f};
    float r = d.length() / (Vec2{aspect, 1} * 0.5f).length();
    return 1.f - 0.35f * shading::smooth(0.45f, 1.05f, r);
  }
  Color shaded(Color c, Vec2 world) {
    float v = vignetteAt(world);
    return {c.r * v, c.g * v, c.b * v, c.a};
  }
  /// The sprite's own colour at a world point (untinted).
  Color texelAt(SpriteRenderer& r, Vec2 world) {
    Vec2 l = r.transform().inverseTransformPoint(world);
    Rect b = r.sprite->localBounds();
    int tx = int((l.x - b.x) / b.w * r.sprite->rect.w), ty = int((l.y - b.y) / b.h * r.sprite->rect.h);
    return r.sprite->pixel(tx, ty).toColor();
  }

  SpriteRenderer* item(const char* name, const char* picture, Vec2 at, int order = 0) {
    auto s = Sprites::get(picture);
    EXPECT_NE(s, nullptr) << picture;
    auto* r = sprite(name, s, at);
    r->sortingOrder = order;
    r->setMaterial(Materials::get("World"));
    r->material().setFloat("_RandomSeed", float(Random::range(0, 1000)));
    return r;
  }

  std::unique_ptr<backend::Window> window;
};

void expectClose(Color got, Color want, float tol, const std::string& what) {
  EXPECT_NEAR(got.r, want.r, tol) << what;
  EXPECT_NEAR(got.g, want.g, tol) << what;
  EXPECT_NEAR(got.b, want.b, tol) << what;
}

}  // namespace

// The scene the game's pictures are judged by: daylight, every material effect, a decal, a
// line and live particles. The upper right stays free for the interface panel.
TEST_F(GLRenderTest, TheLookSceneShowsEveryEffect) {
  Camera* cam = camera({0, 0}, 1.8f);  // 200 pixels per unit: every picture pixel is 2 x 2
  scene.create("Volume")->addComponent<PostEffects>();

  auto* hills = sprite("Hills", Sprites::get("hills_far"), {0, -1.1f});
  hills->sortingLayer = "Background";
  auto* clouds = sprite("Clouds", Sprites::get("clouds"), {-1.6f, 1.25f});
  clouds->sortingLayer = "Background";
  clouds->sortingOrder = 1;
  auto* ground = sprite("Ground", Sprites::get("grass_top"), {0, -1.4f});
  ground->drawMode = SpriteDrawMode::Tiled;
  ground->size = {7, 0.8f};

  auto* crate = item("Crate", "crate", {-2.4f, -0.5f});
  auto* brick = item("Brick", "brick", {-2.0f, -0.9f}, -1);   // behind the crate
  auto* bottle = item("Bottle", "bottle", {-2.75f, -0.7f}, 1);  // in front of it
  auto* hot = item("Hot", "metalbox", {-1.1f, -0.6f});
  hot->material().setFloat("_Intensivity", 1.4f);
  auto* cold = item("Cold", "barrel", {0.15f, -0.5f});
  cold->material().setFloat("_FreezeScale", 0.9f);
  auto* burnt = item("Burnt", "crate", {1.4f, -0.5f});
  burnt->material().setFloat("_BurnScale", 0.85f);

  auto* melon = item("Melon", "watermelon", {2.6f, -0.78f});
  melon->gameObject().addComponent<SortingGroup>();
  melon->gameObject().addComponent<SpriteMask>()->sprite = melon->sprite;
  auto* decal = sprite("Decal", Sprites::get("blood1"), {2.82f, -0.68f}, &melon->gameObject());
  decal->transform().setLocalScale({2, 2, 1});
  decal->maskInteraction = MaskInteraction::VisibleInsideMask;
  decal->sortingOrder = 1;
  decal->setMaterial(Materials::get("Decal"));

  auto* ropeObj = scene.create("Rope");
  auto* rope = ropeObj->addComponent<LineRenderer>();
  rope->points = {{-3.0f, 1.3f, 0}, {-2.4f, 0.6f, 0}, {-1.6f, 1.0f, 0}};
  rope->setWidth(0.06f);
  rope->sprite = Sprites::get("link_rope");
  rope->textureMode = LineTextureMode::Tile;
  rope->material().textureScale = {1 / 0.32f, 1};
  auto* laserObj = scene.create("Laser");
  auto* laser = laserObj->addComponent<LineRenderer>();
  laser->points = {{-0.6f, 0.9f, 0}, {0.9f, 0.9f, 0}};
  laser->setWidth(0.03f);
  laser->setColor({0.15f, 0.85f, 0.25f, 1});

  auto* sparksObj = scene.create("Sparks");
  sparksObj->transform().setPosition(Vec2{-1.1f, -0.15f});
  auto* sparks = sparksObj->addComponent<ParticleSystem>();
  sparks->sprite = Sprites::get("spark");
  sparks->startSize = {0.06f, 0.06f};
  sparks->startColor = {1, 0.85f, 0.2f, 1};
  sparks->startSpeed = {1.2f, 2.2f};
  sparks->startLifetime = {0.5f, 0.8f};
  sparks->rateOverTime = 60;
  sparks->gravityModifier = 0.4f;
  sparks->shapeAngle = 20;
  sparks->simulationSpace = SimulationSpace::World;
  sparks->sortingOrder = 5;

  Pixels p = frame("look.png", 40);
  ASSERT_EQ(p.w, 1280);
  ASSERT_EQ(p.h, 720);
  EXPECT_GT(sparks->particleCount(), 10);

  // sky: blue at the top, lighter towards the horizon, and empty where the panel goes
  Color top = p.at(900, 715), low = at(p, {1.5f, 0.55f});
  EXPECT_GT(top.b, top.r + 0.2f);
  EXPECT_GT(lum(low), lum(top) + 0.05f);
  for (Vec2 w : {Vec2{1.5f, 1.6f}, Vec2{2.8f, 1.2f}, Vec2{1.0f, 1.3f}}) EXPECT_GT(at(p, w).b, at(p, w).r) << "free sky";

  // plain sprites show their own pixels (vignette darkens the sides a little)
  for (Vec2 w : {Vec2{-2.3f, -0.35f}, Vec2{-2.1f, -0.2f}})
    expectClose(at(p, w), shaded(texelAt(*crate, w), w), 0.05f, "crate");
  // sorting order: the bottle over the crate, the brick under it
  Vec2 overBottle{-2.75f, -0.55f};
  Color glass = texelAt(*bottle, overBottle);
  ASSERT_GE(glass.a, 0.5f);
  // the glass is see-through: in front of the crate it shows a mix, behind it nothing of it would
  expectClose(at(p, overBottle), shaded(Color::lerp(texelAt(*crate, overBottle), glass, glass.a), overBottle), 0.05f,
              "bottle in front");
  Vec2 underCrate{-2.05f, -0.9f};
  expectClose(at(p, underCrate), shaded(texelAt(*crate, underCrate), underCrate), 0.05f, "brick behind");
  (void)brick;

  // hot: orange-white and glowing beyond its edge (bloom)
  Color h = at(p, {-1.1f, -0.6f});
  EXPECT_GT(h.r, 0.9f);
  EXPECT_GT(h.g, 0.5f);
  EXPECT_GT(h.r, h.b + 0.3f);
  Color halo = at(p, {-1.1f, -0.6f + 0.46f}), farSky = at(p, {0.9f, 1.4f});
  EXPECT_GT(halo.r, farSky.r + 0.1f) << "bloom warms the sky above the hot box";
  // frost: bluish white
  Color c = at(p, {0.15f, -0.5f});
  EXPECT_GT(c.b, c.r + 0.05f);
  EXPECT_GT(lum(c), 0.6f);
  // char: near black
  EXPECT_LT(lum(at(p, {1.4f, -0.5f})), 0.2f);
  EXPECT_LT(lum(at(p, {1.25f, -0.35f})), 0.25f);

  // the decal paints the melon and stops at its outline
  Vec2 onMelon{2.72f, -0.74f};
  ASSERT_GT(texelAt(*decal, onMelon).a, 0.5f);
  Color painted = at(p, onMelon), melonPlain = texelAt(*melon, onMelon);
  EXPECT_GT(painted.r, painted.g + 0.25f) << "blood on the melon";
  EXPECT_GT(std::fabs(painted.g - melonPlain.g), 0.1f);
  int clipped = 0;
  Rect dq = decal->worldBounds();
  for (float y = dq.y + 0.01f; y < dq.y + dq.h; y += 0.02f)
    for (float x = dq.x + 0.01f; x < dq.x + dq.w; x += 0.02f) {
      Vec2 w{x, y};
      Vec2 lm = melon->transform().inverseTransformPoint(w);
      Rect mb = melon->sprite->localBounds();
      bool onIt = mb.contains(lm) && texelAt(*melon, w).a > 0.2f;
      if (onIt || texelAt(*decal, w).a < 0.9f) continue;
      ++clipped;  // the decal has paint here but the melon does not: the sky or ground shows
      Color q = at(p, w);
      EXPECT_FALSE(q.r > q.g + 0.25f && q.r > q.b + 0.25f) << "paint beside the melon at " << x << "," << y;
    }
  EXPECT_GT(clipped, 5) << "the decal reaches past the outline, so clipping is tested";

  // lines: the green laser and the rope
  Color l = at(p, {0.2f, 0.9f});
  EXPECT_GT(l.g, l.r + 0.4f);
  EXPECT_GT(l.g, l.b + 0.3f);
  Color r = at(p, {-2.7f, 0.95f});
  EXPECT_LT(r.b, r.r) << "the rope is not sky";

  // live particles: yellow sparks above the hot box
  int yellow = 0;
  auto [x0, y0] = px({-1.7f, -0.2f});
  auto [x1, y1] = px({-0.5f, 0.9f});
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      Color q = p.at(x, y);
      yellow += q.r > 0.85f && q.g > 0.6f && q.b < 0.5f;
    }
  EXPECT_GT(yellow, 30);
  (void)cam;
}

// Night: a dark global light, a lamp and a glowing object that lights itself.
TEST_F(GLRenderTest, LightsBrightenTheDarkNight) {
  camera({0, 0}, 1.8f);
  auto* ground = sprite("Ground", Sprites::get("stone"), {0, -1.3f});
  ground->drawMode = SpriteDrawMode::Tiled;
  ground->size = {7, 1};
  auto* box = item("Box", "crate", {-1.5f, -0.3f});
  auto* hot = item("Hot", "metalbox", {1.5f, -0.4f});
  hot->material().setFloat("_Intensivity", 1.5f);
  auto* night = scene.create("Night")->addComponent<Light2D>();
  night->lightType = LightType::Global;
  night->color = {0.25f, 0.3f, 0.5f, 1};
  auto* lamp = scene.create("Lamp")->addComponent<Light2D>();
  lamp->transform().setPosition(Vec2{-1.5f, 0.3f});
  lamp->color = {1, 0.9f, 0.7f, 1};
  lamp->radius = 1.4f;
  lamp->innerRadius = 0.3f;
  lamp->intensity = 1.2f;

  // a marker on the UI layer: drawn after lighting, so the night does not darken it
  auto* marker = sprite("Marker", rendertest::spriteOf(rendertest::solidTexture(20, 20, {255, 255, 255, 255})),
                        {0.5f, 1.2f});
  marker->sortingLayer = "UI";

  Pixels p = frame("night.png", 2);
  expectClose(at(p, {0.5f, 1.2f}), Color::white(), 0.01f, "UI is unlit");
  Color lit = at(p, {-1.5f, -0.1f}), unlitSky = at(p, {0, 1.5f});
  Color crateTexel = texelAt(*box, {-1.5f, -0.1f});
  EXPECT_GT(lum(lit), lum(crateTexel) * 0.6f) << "the lamp shows the crate";
  EXPECT_LT(lum(unlitSky), 0.35f) << "the sky away from the lamp is dark";
  EXPECT_GT(unlitSky.b, unlitSky.r) << "a blue night";
  Color glow = at(p, {1.5f, -0.4f});
  EXPECT_GT(glow.r, 0.7f) << "hot things glow in the dark";
  lamp->setEnabled(false);
  Color dark = at(frame(nullptr), {-1.5f, -0.1f});
  EXPECT_LT(lum(dark), lum(lit) * 0.6f);
}

// The GL path and the CPU rasteriser draw the same list the same way, effects included.
TEST_F(GLRenderTest, GlMatchesTheCpuRasteriser) {
  Camera* cam = camera({0, 0}, 1.8f);
  cam->clearMode = CameraClear::Color;
  cam->backgroundColor = Color::black();
  auto* a = item("Burnt", "crate", {-1.8f, 0});
  a->material().setFloat("_BurnScale", 0.5f);
  auto* b = item("Cold", "barrel", {-0.6f, 0});
  b->material().setFloat("_FreezeScale", 0.8f);
  auto* c = item("Hot", "metalbox", {0.6f, 0});
  c->material().setFloat("_Intensivity", 1.2f);
  auto glowMap = Texture::create(80, 80, {0, 0, 0, 255});
  for (int y = 20; y < 60; ++y)
    for (int x = 0; x < 80; ++x) glowMap->setPixel32(x, y, {255, 255, 255, 255});
  c->material().setTexture("_MeltMap", glowMap);
  auto* d = item("Ball", "ball", {1.8f, 0});
  d->gameObject().addComponent<SortingGroup>();
  d->gameObject().addComponent<SpriteMask>()->sprite = d->sprite;
  auto* decal = sprite("Decal", Sprites::get("splat1"), {1.95f, 0.1f}, &d->gameObject());
  decal->transform().setLocalScale({3, 3, 1});
  decal->maskInteraction = MaskInteraction::VisibleInsideMask;
  decal->sortingOrder = 1;
  decal->setMaterial(Materials::get("Decal"));
  decal->material().setFloat("_AppearScale", 0.6f);
  auto* lineObj = scene.create("Line");
  auto* line = lineObj->addComponent<LineRenderer>();
  line->points = {{-2.5f, -1.2f, 0}, {0, -0.9f, 0}, {2.5f, -1.3f, 0}};
  line->setWidth(0.08f);
  line->sprite = Sprites::get("link_rope");
  line->textureMode = LineTextureMode::Tile;

  Pixels gl = frame(nullptr, 2);
  DrawList list;
  RenderModel::build(scene, *cam, 1280, 720, list);
  Texture cpu(1280, 720, {0, 0, 0, 255});
  SoftRaster::draw(list, cpu, false);
  int differ = 0;
  Texture diff(1280, 720, {0, 0, 0, 255});
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      Color g = gl.at(x, y), s = cpu.getPixel(x, y);
      float e = std::max({std::fabs(g.r - s.r), std::fabs(g.g - s.g), std::fabs(g.b - s.b)});
      if (e > 3.f / 255.f) {
        ++differ;
        diff.setPixel32(x, y, {255, 255, 255, 255});
      }
    }
  EXPECT_LT(differ, 200) << "pixels that differ between GL and CPU (a few at triangle edges)";
  if (!lookDir().empty()) {
    for (auto [t, name] : {std::pair{&cpu, "cpu.png"}, std::pair{&diff, "diff.png"}}) {
      auto png = t->encodePng();
      if (FILE* f = std::fopen((lookDir() + "/" + name).c_str(), "wb")) {
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
      }
    }
  }
}

// Draw calls follow textures and states on the GL path too.
TEST_F(GLRenderTest, ThousandSpritesOfOneTextureTakeOneBatch) {
  camera({0, 0}, 5);
  auto s = Sprites::get("ball");
  for (int i = 0; i < 1000; ++i) {
    auto* r = sprite("Ball", s, {float(i % 50) * 0.3f - 7.5f, float(i / 50) * 0.45f - 4.5f});
    r->setMaterial(Materials::get("World"));
    r->material().setFloat("_Intensivity", float(i % 3));
  }
  frame("balls.png");
  EXPECT_EQ(backend::GLRenderer::instance().stats().batches, 1);
  EXPECT_EQ(scene.service<RenderService>().lastDrawCalls(), 1);
  EXPECT_LE(backend::GLRenderer::instance().stats().glDrawCalls, 3) << "sky, the batch, the composite";
}

// A texture written by game code shows its new pixels once applied, not before.
TEST_F(GLRenderTest, TexturesUploadWhenApplied) {
  camera({0, 0}, 1);
  auto tex = rendertest::solidTexture(4, 4, {255, 0, 0, 255});
  sprite("Canvas", rendertest::spriteOf(tex, 4));  // one unit wide: fills the middle of the view
  expectClose(frame(nullptr).at(640, 360), {1, 0, 0, 1}, 0.01f, "first upload");
  tex->setPixel32(2, 2, {0, 0, 255, 255});
  expectClose(frame(nullptr).at(640, 360), {1, 0, 0, 1}, 0.01f, "not applied yet");
  tex->apply();
  int uploadsBefore = 0;
  Pixels p = frame(nullptr);
  uploadsBefore = backend::GLRenderer::instance().stats().textureUploads;
  expectClose(p.at(640, 360), {0, 0, 1, 1}, 0.01f, "applied");
  EXPECT_EQ(uploadsBefore, 1);
  frame(nullptr);
  EXPECT_EQ(backend::GLRenderer::instance().stats().textureUploads, 0) << "unchanged textures stay on the GPU";
}

// The atlas changes the number of draw calls, never a pixel: the same frame drawn with one
// picture per call and from the atlas pages, with every material effect and a picture that
// changes between the frames.
TEST_F(GLRenderTest, TheAtlasDrawsTheSamePixelsInFewerCalls) {
  camera({0, 0}, 2);
  std::vector<std::shared_ptr<Texture>> pics;
  for (int i = 0; i < 5; ++i) pics.push_back(rendertest::gradientTexture(9 + 3 * i, 12 + i));
  const char* materials[] = {"World", "Sprite", "World", "Decal"};  // a run of 20 sprites each
  for (int i = 0; i < 80; ++i) {
    auto* r = sprite("s", rendertest::spriteOf(pics[size_t(i) % pics.size()], 20),
                     {float(i % 10) * 0.65f - 3, float(i / 10) * 0.45f - 1.6f});
    r->sortingOrder = i;
    r->transform().setRotation(float(i * 23));
    r->setMaterial(Materials::get(materials[i / 20]));
    r->material().setFloat("_BurnScale", float(i % 3) * 0.3f);
    r->material().setFloat("_FreezeScale", i % 5 == 0 ? 0.8f : 0.f);
    r->material().setFloat("_RandomSeed", float(i * 7));
    r->material().setFloat("_AppearScale", 0.7f);
  }
  auto& rs = scene.service<RenderService>();
  auto same = [&](const char* what) {
    rs.setUseAtlas(false);
    Pixels plain = frame("atlas_off.png");
    int callsPlain = rs.lastDrawCalls();
    rs.setUseAtlas(true);
    Pixels packed = frame("atlas_on.png");
    EXPECT_EQ(callsPlain, 80) << what;
    EXPECT_EQ(rs.lastDrawCalls(), 2) << what << ": World and plain sprites in one call, the decals in another";
    int differ = 0;
    for (size_t i = 0; i < plain.rgba.size(); ++i) differ += plain.rgba[i] != packed.rgba[i];
    EXPECT_EQ(differ, 0) << what;
  };
  same("as made");
  // a damage-like change shows in the page too
  for (int y = 2; y < 6; ++y)
    for (int x = 1; x < 4; ++x) pics[2]->setPixel32(x, y, {200, 10, 10, 255});
  pics[2]->apply();
  same("after a change");
  frame(nullptr);
  EXPECT_EQ(backend::GLRenderer::instance().stats().uploadedPixels, 0) << "nothing changed: nothing sent";
  pics[2]->setPixel32(0, 0, {0, 0, 255, 255});
  pics[2]->apply();
  frame(nullptr);
  EXPECT_EQ(backend::GLRenderer::instance().stats().uploadedPixels, long(pics[2]->width()) * pics[2]->height())
      << "one picture changed: only its room of the page is sent";
}

TEST_F(GLRenderTest, MaskedVesselsShareAMarkAndJoinWithTheSamePixels) {
  camera({0, 0}, 2);
  auto glass = rendertest::gradientTexture(10, 14);
  for (int y = 0; y < 14; ++y) glass->setPixel32(4, y, {255, 255, 255, 60});
  auto outline = rendertest::solidTexture(8, 12, {255, 255, 255, 255});
  for (int x = 0; x < 8; ++x) outline->setPixel32(x, 0, {0, 0, 0, 0});
  auto water = rendertest::solidTexture(12, 6, {40, 90, 230, 180});
  auto crate = rendertest::gradientTexture(12, 12);
  // two rows of vessels (a sorting group with a mask, the liquid inside, the vessel over it) with
  // a crate over each: apart in the top row, overlapping in the bottom one
  for (int i = 0; i < 16; ++i) {
    bool top = i < 8;
    Vec2 at{float(i % 8) * (top ? 0.8f : 0.3f) - 3.f, top ? 0.8f : -1.f};
    auto* body = sprite("Vessel", rendertest::spriteOf(glass, 20), at);
    body->sortingOrder = 1;
    body->gameObject().addComponent<SortingGroup>();
    body->gameObject().addComponent<SpriteMask>()->sprite = rendertest::spriteOf(outline, 20);
    auto* liquid = sprite("Liquid", rendertest::spriteOf(water, 20), {at.x, at.y - 0.1f}, &body->gameObject());
    liquid->maskInteraction = MaskInteraction::VisibleInsideMask;
    sprite("Crate", rendertest::spriteOf(crate, 20), {at.x + 0.4f, at.y + 0.6f});
  }
  auto& rs = scene.service<RenderService>();
  rs.setPlanBatches(false);
  Pixels packed = frame("vessels_packed.png");
  int callsPacked = rs.lastDrawCalls();
  rs.setPlanBatches(true);
  Pixels planned = frame("vessels_planned.png");
  EXPECT_EQ(callsPacked, 48) << "a mark, a liquid and the rest for each vessel";
  EXPECT_LT(rs.lastDrawCalls(), 30) << "the top row's vessels share one mark and three calls";
  EXPECT_GT(rs.counters().maskRefs, 1) << "overlapping vessels keep marks of their own";
  int differ = 0;
  for (size_t i = 0; i < packed.rgba.size(); ++i) differ += packed.rgba[i] != planned.rgba[i];
  EXPECT_EQ(differ, 0);
}
