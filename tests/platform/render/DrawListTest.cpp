/*
 * Checks what RenderModel::build puts into a draw list from a scene: which renderers appear and in
 * what order, where a new batch starts, which stencil marks the masks get, and the lights and
 * effects that go along. Each test fills the fixture's scene, calls build and reads the list;
 * nothing is rasterised. Most expectations are in terms of drawOrder, the renderers as sorted, or
 * of batches, the runs of equal state that become draw calls.
 */
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffects.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"

using namespace eng;

namespace {

class DrawListTest : public rendertest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // Two textures with the same content are still two textures to the batching, which is what the
    // tests on draw calls need.
    tex = rendertest::gradientTexture(8, 8);
    tex2 = rendertest::gradientTexture(8, 8);
    cam = camera({0, 0}, 5);
  }
  // Starts from a fresh list on each call, so a test can change the scene and build again.
  DrawList build(int w = 640, int h = 360) {
    DrawList l;
    RenderModel::build(scene, *cam, w, h, l);
    return l;
  }
  std::vector<std::string> order(const DrawList& l) {
    std::vector<std::string> names;
    for (auto* c : l.drawOrder) names.push_back(c->gameObject().name);
    return names;
  }
  std::shared_ptr<Texture> tex, tex2;
  // Belongs to the scene: after scene.clear() a test has to make a new one before it builds.
  Camera* cam = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace

// One row for each sorting rule, with values chosen so that a weaker rule would give another
// order.
TEST_F(DrawListTest, SortsByLayerThenOrderThenDepthThenTree) {
  struct R {
    const char* name;
    const char* layer;
    int order;
    float z;
  };
  // The orders work against the layers: bg has 100 and is still first, ui has -100 and is still
  // last. Within layer and order the larger z is drawn first, so d1far (5) comes before d1near
  // (-1). d1mid and d1mid2 tie and keep the order in which they were made. A layer name that is
  // not known counts as Default, so unknownLayer is placed by its order 1 and z -2.
  const R rs[] = {
      {"fg", "Foreground", -50, 0}, {"ui", "UI", -100, 0}, {"d2", "Default", 2, 0}, {"d1far", "Default", 1, 5},
      {"d1near", "Default", 1, -1}, {"bg", "Background", 100, 0}, {"d1mid", "Default", 1, 0},
      {"d1mid2", "Default", 1, 0}, {"unknownLayer", "Nope", 1, -2},
  };
  for (const R& r : rs) {
    auto* sr = sprite(r.name, rendertest::spriteOf(tex));
    sr->sortingLayer = r.layer;
    sr->sortingOrder = r.order;
    sr->transform().setPosition(Vec3{0, 0, r.z});
  }
  DrawList l = build();
  EXPECT_EQ(order(l), (Names{"bg", "d1far", "d1mid", "d1mid2", "d1near", "unknownLayer", "d2", "fg", "ui"}));
  ASSERT_NE(l.uiBatch, DrawList::npos);
  EXPECT_EQ(l.batches.size() - l.uiBatch, 1u) << "only the UI sprite is drawn after post effects";
}

// A group sorts its members among themselves and takes one place outside, here 5 between 4 and 6.
// The decals' orders of -100 and 100 would throw them to the ends of the list if they counted
// against the other sprites.
TEST_F(DrawListTest, ASortingGroupDrawsItsRenderersTogetherAtItsOwnPlace) {
  sprite("before", rendertest::spriteOf(tex))->sortingOrder = 4;
  sprite("after", rendertest::spriteOf(tex))->sortingOrder = 6;
  auto* body = sprite("body", rendertest::spriteOf(tex));
  body->sortingOrder = 5;
  auto* g = body->gameObject().addComponent<SortingGroup>();
  g->sortingOrder = 5;
  sprite("decalLow", rendertest::spriteOf(tex), {}, &body->gameObject())->sortingOrder = -100;
  sprite("decalHigh", rendertest::spriteOf(tex), {}, &body->gameObject())->sortingOrder = 100;
  EXPECT_EQ(order(build()), (Names{"before", "decalLow", "body", "decalHigh", "after"}));
  // Without the group the same numbers count across the whole scene, so the decals move to both
  // ends.
  g->setEnabled(false);
  EXPECT_EQ(order(build()), (Names{"decalLow", "before", "body", "after", "decalHigh"}));
}

// Each sprite but the first has one reason not to be drawn: out of view, no sprite, disabled,
// inactive, on a layer the camera leaves out, or under an inactive parent.
TEST_F(DrawListTest, OnlyVisibleThingsAreDrawn) {
  sprite("shown", rendertest::spriteOf(tex));
  sprite("offscreen", rendertest::spriteOf(tex), {50, 0});
  sprite("noSprite", nullptr);
  sprite("disabled", rendertest::spriteOf(tex))->setEnabled(false);
  sprite("inactive", rendertest::spriteOf(tex))->gameObject().setActive(false);
  auto* hidden = sprite("otherLayer", rendertest::spriteOf(tex));
  hidden->gameObject().setLayer(5);
  cam->cullingMask = ~(1u << 5);
  // The parent is already inactive, hence the flag that lets find return it.
  sprite("childOfInactive", rendertest::spriteOf(tex), {}, scene.find("inactive", true));
  EXPECT_EQ(order(build()), (Names{"shown"}));
  // Moving the camera shows that the missing sprite was left out for its place alone, and that the
  // first one now falls out of view in turn.
  cam->transform().setPosition(Vec3{50, 0, -10});
  EXPECT_EQ(order(build()), (Names{"offscreen"}));
}

// A batch ends where the state changes, so the number of sprites and their own material values
// must not add draw calls.
TEST_F(DrawListTest, DrawCallsFollowTexturesAndStatesNotSprites) {
  // every renderer has its own material copy with its own values: still one state
  for (int i = 0; i < 1000; ++i) {
    // A grid of 40 by 25 from -4 up to 3.8 across and 3.2 in height, well inside the view of size
    // 5, so culling removes none of the thousand.
    auto* r = sprite("s", rendertest::spriteOf(tex), {float(i % 40) * 0.2f - 4, float(i / 40) * 0.3f - 4});
    r->setMaterial(Materials::get("World"));
    r->material().setFloat("_Intensivity", float(i % 4));
    // Differs for each sprite. If such values were part of the batch state, this list would take a
    // thousand calls.
    r->material().setFloat("_RandomSeed", float(i));
    r->sortingOrder = i % 7;
  }
  DrawList l = build();
  EXPECT_EQ(l.drawOrder.size(), 1000u);
  EXPECT_EQ(l.drawCalls(), 1) << "one texture, one shader, one blend";
  // Two triangles a sprite: 1000 * 6 indices.
  EXPECT_EQ(l.indices.size(), 6000u);

  // two textures interleaved in draw order must alternate...
  scene.clear();
  cam = camera({0, 0}, 5);
  // The orders alternate the textures, so each sprite needs another state than the one before it.
  // Batching does not reorder the sprites to avoid that, as their sorting is binding.
  for (int i = 0; i < 100; ++i) sprite("s", rendertest::spriteOf(i % 2 ? tex : tex2))->sortingOrder = i;
  EXPECT_EQ(build().drawCalls(), 100);
  // ...and sorted apart they take one call each
  for (auto* r : scene.findObjectsOfType<SpriteRenderer>()) r->sortingOrder = r->sprite->texture == tex ? 1 : 2;
  EXPECT_EQ(build().drawCalls(), 2);
}

// The texture is the same for all the sprites, so a new batch can come from the shader, the glow
// map or the blend alone.
TEST_F(DrawListTest, StatesSplitByShaderGlowMapAndBlend) {
  auto melt = rendertest::solidTexture(8, 8, {255, 255, 255, 255});
  auto add = [&](int order, const char* mat, std::shared_ptr<Texture> meltMap = nullptr) {
    auto* r = sprite("s", rendertest::spriteOf(tex));
    r->sortingOrder = order;
    r->setMaterial(Materials::get(mat));
    // Set on this renderer's own material copy, so the two World sprites added before keep having
    // no glow map.
    if (meltMap) r->material().setTexture("_MeltMap", meltMap);
    return r;
  };
  add(0, "Sprite");
  add(1, "World");
  add(2, "World");
  add(3, "World", melt);
  add(4, "Decal");
  add(5, "Additive");
  DrawList l = build();
  ASSERT_EQ(l.drawCalls(), 5);
  EXPECT_EQ(l.batches[0].state.shader, ShaderKind::Sprite);
  EXPECT_EQ(l.batches[1].indexCount, 12u) << "two World sprites without a glow map share a batch";
  EXPECT_EQ(l.batches[2].state.aux, melt.get());
  EXPECT_EQ(l.batches[3].state.shader, ShaderKind::Decal);
  EXPECT_EQ(l.batches[4].state.blend, BlendMode::Additive);
}

// Each group with a mask writes its own mark before its sprites are drawn, and its decals test
// that mark. So a decal of b cannot show on a, although both bodies lie at the same place.
TEST_F(DrawListTest, MaskedDecalsTestTheirGroupsStencil) {
  auto body = rendertest::spriteOf(tex);
  auto* a = sprite("a", body);
  a->gameObject().addComponent<SortingGroup>();
  a->gameObject().addComponent<SpriteMask>()->sprite = body;
  auto* decalA = sprite("decalA", rendertest::spriteOf(tex2), {}, &a->gameObject());
  decalA->maskInteraction = MaskInteraction::VisibleInsideMask;
  decalA->sortingOrder = 1;
  auto* b = sprite("b", body);
  b->gameObject().addComponent<SortingGroup>()->sortingOrder = 1;
  b->gameObject().addComponent<SpriteMask>()->sprite = body;
  auto* decalB = sprite("decalB", rendertest::spriteOf(tex2), {}, &b->gameObject());
  decalB->maskInteraction = MaskInteraction::VisibleInsideMask;
  decalB->sortingOrder = 1;
  // In no group with a mask, so there is no mark it could be inside, and it is left out of the
  // list altogether.
  auto* lonely = sprite("noMaskHere", rendertest::spriteOf(tex2), {});
  lonely->maskInteraction = MaskInteraction::VisibleInsideMask;
  lonely->sortingOrder = 9;

  DrawList l = build();
  EXPECT_EQ(order(l), (Names{"a", "decalA", "b", "decalB"})) << "inside no mask is nowhere";
  std::vector<std::pair<StencilOp, int>> ops;
  for (auto& bt : l.batches) ops.emplace_back(bt.state.stencil, bt.state.stencilRef);
  using P = std::pair<StencilOp, int>;
  // Three batches for each group: the mask writes the mark, the body is drawn without a stencil
  // test, the decal is drawn inside the mark. The second group repeats this with mark 2.
  EXPECT_EQ(ops, (std::vector<P>{P{StencilOp::Write, 1}, P{StencilOp::Off, 0}, P{StencilOp::Inside, 1},
                                 P{StencilOp::Write, 2}, P{StencilOp::Off, 0}, P{StencilOp::Inside, 2}}));
}

// Marks run from 1 to 254, and 300 groups need more than that. After a clear the numbers can be
// used again without old marks letting a decal through, and as 300 fits into two runs of 254, one
// clear is enough.
TEST_F(DrawListTest, ManyMaskedGroupsClearTheStencilWhenReferencesRunOut) {
  auto body = rendertest::spriteOf(tex);
  for (int i = 0; i < 300; ++i) {
    auto* o = sprite("o", body);
    o->gameObject().addComponent<SortingGroup>()->sortingOrder = i;
    o->gameObject().addComponent<SpriteMask>()->sprite = body;
    sprite("d", body, {}, &o->gameObject())->maskInteraction = MaskInteraction::VisibleInsideMask;
  }
  DrawList l = build();
  int clears = 0, writes = 0;
  for (auto& b : l.batches) {
    clears += b.clearStencil;
    if (b.state.stencil == StencilOp::Write) {
      ++writes;
      // Mark 0 would be the same as a pixel with no mark.
      EXPECT_GE(b.state.stencilRef, 1);
      EXPECT_LE(b.state.stencilRef, 254);
    }
  }
  EXPECT_EQ(writes, 300);
  EXPECT_EQ(clears, 1);
}

// Renderers other than sprites go into the same list, and lights and effects fill its other
// fields. The list is built first without lights, to show the defaults, and then with them.
TEST_F(DrawListTest, LinesParticlesLightsAndEffectsAreCollected) {
  auto* lo = scene.create("Rope");
  auto* line = lo->addComponent<LineRenderer>();
  line->points = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0}};
  line->setWidth(0.1f);
  auto* po = scene.create("Sparks");
  auto* ps = po->addComponent<ParticleSystem>();
  // Leaves emit(7) as the source of the particles, so their number is known.
  ps->playOnAwake = false;
  ps->emit(7);
  ps->sortingOrder = 3;
  DrawList l = build();
  EXPECT_EQ(order(l), (Names{"Rope", "Sparks"}));
  // Three points make two segments, so 2 + 7 quads with 6 indices each, 54 in all.
  EXPECT_EQ(l.indices.size(), 6u * (2 + 7)) << "a quad per line segment and per particle";
  EXPECT_FALSE(l.lit);
  EXPECT_EQ(l.bloom, 0);

  auto* lamp = scene.create("Lamp")->addComponent<Light2D>();
  lamp->radius = 2;
  lamp->intensity = 0.5f;
  auto* sun = scene.create("Sun")->addComponent<Light2D>();
  // A global light has no place on screen: its colour becomes the list's ambient and it does not
  // appear among the lights.
  sun->lightType = LightType::Global;
  sun->color = {0.8f, 0.2f, 0.2f, 1};
  auto* far = scene.create("FarLamp")->addComponent<Light2D>();
  far->transform().setPosition(Vec2{100, 0});
  auto* pe = scene.create("Volume")->addComponent<PostEffects>();
  pe->setActive("Vignette", false);
  l = build();
  EXPECT_TRUE(l.lit);
  EXPECT_EQ(l.ambient, (Color{0.8f, 0.2f, 0.2f, 1}));
  ASSERT_EQ(l.lights.size(), 1u) << "lights out of view are left out";
  // The intensity is already multiplied into the colour, so the list carries 0.5 and not a colour
  // and a factor.
  EXPECT_FLOAT_EQ(l.lights[0].color.r, 0.5f);
  EXPECT_FLOAT_EQ(l.bloom, 1);
  // An effect that is switched off arrives as strength 0, while bloom from the same component
  // stays on.
  EXPECT_FLOAT_EQ(l.vignette, 0);
}

// Both lines have the same points and get the same move, so the flag alone makes the difference.
TEST_F(DrawListTest, LocalLinesMoveWithTheirObjectAndWorldLinesStay) {
  auto* a = scene.create("Local")->addComponent<LineRenderer>();
  a->useWorldSpace = false;
  a->points = {{0, 0, 0}, {1, 0, 0}};
  auto* b = scene.create("World")->addComponent<LineRenderer>();
  b->points = {{0, 0, 0}, {1, 0, 0}};
  for (auto* l : {a, b}) {
    l->transform().setPosition(Vec2{2, 1});
    l->transform().setRotation(90);
  }
  // The local point (1, 0) turns by 90 degrees to (0, 1) and moves by (2, 1) to (2, 2).
  EXPECT_NEAR(a->worldPoint(1).x, 2, 1e-5f);
  EXPECT_NEAR(a->worldPoint(1).y, 2, 1e-5f);
  EXPECT_EQ(b->worldPoint(1), (Vec2{1, 0}));
  DrawList l = build();
  // One segment each, four vertices a quad: the local line's come first because it was made first.
  ASSERT_EQ(l.vertices.size(), 8u);
  float ay = 0, by = 0;
  for (int k = 0; k < 4; ++k) {
    ay = std::max(ay, l.vertices[size_t(k)].y);
    by = std::max(by, l.vertices[size_t(4 + k)].y);
  }
  EXPECT_NEAR(ay, 2, 1e-5f) << "the local line now runs up from (2, 1)";
  EXPECT_NEAR(by, 0.025f, 1e-5f) << "the world line lies where its points say, half its width thick";
}
