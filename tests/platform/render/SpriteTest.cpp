/*
 * Checks how sprites are found by name through a manifest, and how templates turn names in JSON
 * into sprites, materials and enum values and dump them back. The fixture writes a small manifest
 * to a temporary folder and points the Sprites registry at it, so the tests know every size and
 * pixel in advance. Sprites and Templates are reached through static calls and outlast a test, so
 * set-up and tear-down both put them back. One test runs without the fixture and goes through the
 * real manifest under the assets folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestUtil.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

/// A manifest with two pictures in a temporary folder; the registry reads it for the test.
class SpriteRegistryTest : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Templates::reset();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("sprites-" + std::to_string(::getpid()));
    fs::create_directories(dir / "pics");
    auto png = rendertest::gradientTexture(6, 4)->encodePng();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the registry can read the file. The same holds for the manifest below.
    std::ofstream(dir / "pics/grad.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                                  std::streamsize(png.size()));
    // The file named by "lost" is never written, which gives the tests an entry that is known but
    // cannot be loaded.
    std::ofstream(dir / "sprites.json") << R"({
      "grad": {"file": "pics/grad.png", "w": 6, "h": 4, "pivot": [0.25, 0], "ppu": 50},
      "lost": {"file": "pics/none.png", "w": 2, "h": 2, "pivot": [0.5, 0.5], "ppu": 100}})";
    // Set last, once the manifest and the picture it names are on disk.
    Sprites::setManifest((dir / "sprites.json").string());
  }
  void TearDown() override {
    // The registry is turned away from the folder before the folder is deleted, so later tests in
    // this process do not look up names in a manifest that is gone.
    Sprites::setManifest("");
    Templates::reset();
    RenderFixture::TearDown();
    fs::remove_all(dir);
  }
  fs::path dir;
};

}  // namespace

TEST_F(SpriteRegistryTest, LoadsByNameOnceWithPivotAndScale) {
  EXPECT_TRUE(Sprites::has("grad"));
  auto s = Sprites::get("grad");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->name, "grad");
  EXPECT_EQ(s->texture->width(), 6);
  EXPECT_EQ(s->rect, (Rect{0, 0, 6, 4}));
  EXPECT_FLOAT_EQ(s->pixelsPerUnit, 50);
  // 6 / 50 = 0.12 and 4 / 50 = 0.08 units. The bounds are measured from the pivot: a quarter of
  // the width lies to its left, so x starts at -0.25 * 0.12 = -0.03, and y starts at 0.
  EXPECT_EQ(s->size(), (Vec2{0.12f, 0.08f}));
  EXPECT_EQ(s->localBounds(), (Rect{-0.03f, 0, 0.12f, 0.08f}));
  // The gradient gives 5 * 8 = 40 and 3 * 8 = 24 for the top-right pixel. With the rows upside
  // down green would be 0.
  EXPECT_EQ(s->pixel(5, 3), (Color32{40, 24, 100, 255})) << "pixels keep the bottom-left origin";
  EXPECT_EQ(Sprites::get("grad"), s) << "loaded once and shared";
}

TEST_F(SpriteRegistryTest, UnknownAndUnreadablePicturesAreNullWithALogLine) {
  // Has to exist before the calls to get, whose messages it collects.
  LogCapture log;
  EXPECT_EQ(Sprites::get("nope"), nullptr);
  EXPECT_TRUE(log.contains("Unknown sprite: nope"));
  // Here the name is in the manifest but its file is missing, so the log names the file, not an
  // unknown sprite.
  EXPECT_EQ(Sprites::get("lost"), nullptr);
  EXPECT_TRUE(log.contains("none.png"));
}

TEST_F(SpriteRegistryTest, TemplatesNameSpritesAndMaterialsAndDumpTheNames) {
  auto j = parseJson(R"({"name": "Crate", "components": [{"type": "SpriteRenderer", "sprite": "grad",
      "color": [1, 0.5, 0.25, 1], "sortingLayer": "Foreground", "sortingOrder": 3, "flipX": true,
      "material": {"base": "World", "_BurnScale": 0.5, "_MeltMap": "grad", "_Color": [1, 0, 0, 1]}}]})");
  ASSERT_TRUE(j);
  std::string err;
  GameObject* t = Templates::add(scene, "Crate", *j, &err);
  ASSERT_NE(t, nullptr) << err;
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(Templates::problems().empty()) << Templates::problems().front();
  auto* r = t->getComponent<SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->sprite, Sprites::get("grad"));
  EXPECT_EQ(r->sortingLayerIndex(), SortingLayers::index("Foreground"));
  ASSERT_NE(r->sharedMaterial, nullptr);
  EXPECT_EQ(r->sharedMaterial->kind(), ShaderKind::World);
  // The material is built from the base "World" with the listed values laid over it: _BurnScale
  // comes from the JSON, while _Intensivity is not listed there and can only come from the base.
  EXPECT_FLOAT_EQ(r->sharedMaterial->getFloat("_BurnScale"), 0.5f);
  EXPECT_TRUE(r->sharedMaterial->hasFloat("_Intensivity")) << "the base material's values come along";
  EXPECT_EQ(r->sharedMaterial->getTexture("_MeltMap"), Sprites::get("grad")->texture);
  EXPECT_NE(r->sharedMaterial, Materials::get("World")) << "an object in JSON makes a new material";

  // The dump writes names where the component holds pointers, so the sprite and the glow map both
  // come out as "grad", the same form the template was read from.
  Json d = dumpComponent(*r);
  EXPECT_EQ(d["sprite"], "grad");
  EXPECT_EQ(d["material"]["shader"], "World");
  EXPECT_EQ(d["material"]["_MeltMap"], "grad");
  EXPECT_FLOAT_EQ(d["material"]["_BurnScale"].get<float>(), 0.5f);

  // Unknown names do not stop a template: add still returns the object, and each name it could not
  // resolve is reported in problems().
  GameObject* bad = Templates::add(scene, "Bad", *parseJson(R"({"name": "Bad", "components": [
      {"type": "SpriteRenderer", "sprite": "nope", "material": "NoSuchMaterial"}]})"));
  ASSERT_NE(bad, nullptr);
  std::string all;
  for (auto& p : Templates::problems()) all += p + "\n";
  EXPECT_NE(all.find("unknown sprite nope"), std::string::npos) << all;
  EXPECT_NE(all.find("unknown material NoSuchMaterial"), std::string::npos) << all;
}

TEST_F(SpriteRegistryTest, ACloneSharesItsMaterialUntilItAsksForItsOwn) {
  auto* r = sprite("Box", Sprites::get("grad"));
  r->setMaterial(Materials::get("World"));
  GameObject* copy = scene.instantiate(r->gameObject());
  auto* rc = copy->getComponent<SpriteRenderer>();
  EXPECT_EQ(rc->sharedMaterial, r->sharedMaterial);
  // The first call to material() on the clone makes a private copy and puts it in sharedMaterial.
  // The value 2 therefore reaches neither the original renderer nor the registered "World"
  // material.
  rc->material().setFloat("_Intensivity", 2);
  EXPECT_NE(rc->sharedMaterial, r->sharedMaterial);
  EXPECT_FLOAT_EQ(Materials::get("World")->getFloat("_Intensivity"), 0) << "the shared asset is untouched";
  Material& own = rc->material();
  EXPECT_EQ(&own, rc->sharedMaterial.get()) << "the second call keeps the same copy";
  EXPECT_FLOAT_EQ(own.getFloat("_Intensivity"), 2);
}

// Every picture the manifest lists loads at the size it states.
TEST(SpriteAssets, EveryManifestPictureLoadsAtItsStatedSize) {
  Sprites::setManifest("");
  // The manifest is read here directly, so what the registry returns is compared with the file and
  // not with itself.
  std::ifstream in(assetsDir() + "/pictures/sprites.json");
  ASSERT_TRUE(in) << "no manifest under " << assetsDir();
  std::stringstream ss;
  ss << in.rdbuf();
  auto j = parseJson(ss.str());
  ASSERT_TRUE(j && j->is_object());
  // With an empty manifest the loop below would check nothing and the test would still pass.
  ASSERT_GT(j->size(), 10u);
  for (auto& [name, e] : j->items()) {
    auto s = Sprites::get(name);
    ASSERT_NE(s, nullptr) << name;
    EXPECT_EQ(s->texture->width(), e["w"].get<int>()) << name;
    EXPECT_EQ(s->texture->height(), e["h"].get<int>()) << name;
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, e["ppu"].get<float>()) << name;
    EXPECT_EQ(s->pivot, (Vec2{e["pivot"][0].get<float>(), e["pivot"][1].get<float>()})) << name;
  }
}

TEST_F(SpriteRegistryTest, EnumFieldsTakeNumbersOrNames) {
  // Each enum field is given one way or the other: maskInteraction 1 must mean VisibleInsideMask
  // and simulationSpace 1 must mean World, while the rest use names. The child holds the two bad
  // inputs, a name that does not exist and a number outside the enum.
  auto j = parseJson(R"({"name": "Fx", "components": [
      {"type": "SpriteRenderer", "drawMode": "Tiled", "maskInteraction": 1},
      {"type": "ParticleSystem", "shape": "Sprite", "simulationSpace": 1, "stopAction": "Destroy"}],
    "children": [{"name": "Odd", "components": [{"type": "ParticleSystem", "shape": "Hexagon", "stopAction": 7}]}]})");
  GameObject* t = Templates::add(scene, "Fx", *j);
  ASSERT_NE(t, nullptr);
  auto* r = t->getComponent<SpriteRenderer>();
  EXPECT_EQ(r->drawMode, SpriteDrawMode::Tiled);
  EXPECT_EQ(r->maskInteraction, MaskInteraction::VisibleInsideMask);
  auto* ps = t->getComponent<ParticleSystem>();
  EXPECT_EQ(ps->shape, ParticleShape::Sprite);
  EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
  EXPECT_EQ(ps->stopAction, StopAction::Destroy);
  EXPECT_EQ(dumpComponent(*ps)["shape"], 4) << "written as numbers";
  auto* odd = t->children()[0]->getComponent<ParticleSystem>();
  EXPECT_EQ(odd->shape, ParticleShape::Cone) << "an unknown name keeps the default";
  EXPECT_EQ(odd->stopAction, StopAction::None) << "so does a number out of range";
  // Keeping the default is not silent: each rejected field must be named in the problems.
  std::string all;
  for (auto& p : Templates::problems()) all += p + "\n";
  EXPECT_NE(all.find("shape"), std::string::npos) << all;
  EXPECT_NE(all.find("stopAction"), std::string::npos) << all;
}
