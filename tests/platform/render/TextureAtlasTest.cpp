/*
 * Checks that packing pictures into shared atlas pages saves draw calls without changing a pixel.
 * The first tests fill the scene, build its draw list twice, pack one of the two and compare the
 * drawn results. The others look at the parts behind this: which batches may join, how a page
 * follows changes to its pictures, and how rooms are freed and reused. Each test that builds a
 * draw list sets cam first, since build dereferences it.
 */
#include <gtest/gtest.h>

#include "platform/render/DrawList.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/SoftRaster.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/TextureAtlas.h"

using namespace eng;

namespace {

// Adds an atlas to the scene fixture, with helpers that turn the scene into a draw list. The atlas
// is a member and starts empty in each test, so the page and picture counts are those of that test
// alone.
class TextureAtlasTest : public rendertest::RenderFixture {
 protected:
  // The default size must match the 320 x 180 textures that expectSameLook draws into.
  DrawList build(int w = 320, int h = 180) {
    DrawList l;
    RenderModel::build(scene, *cam, w, h, l);
    return l;
  }
  /// The list drawn as built and drawn packed must give the same pixels.
  void expectSameLook(const char* what, int minBefore, int maxAfter) {
    // Packing rewrites the list it is given, so the scene is built twice and one list stays as the
    // reference. No time passes between the two builds, so both describe the same moment.
    DrawList plain = build();
    DrawList packed = build();
    atlas.pack(packed);
    EXPECT_GE(plain.drawCalls(), minBefore) << what;
    EXPECT_LE(packed.drawCalls(), maxAfter) << what;
    // Both targets start from the same opaque colour, so translucent sprites are compared after
    // blending and not on an empty background.
    Texture a(320, 180, {20, 30, 40, 255}), b(320, 180, {20, 30, 40, 255});
    SoftRaster::draw(plain, a, false);
    SoftRaster::draw(packed, b, false);
    int differ = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) differ += !(a.pixels()[i] == b.pixels()[i]);
    EXPECT_EQ(differ, 0) << what << ": pixels that differ between one picture per call and the atlas";
    // The atlas may change which texture and coordinates a vertex uses, but not the order of
    // drawing, on which blending depends.
    EXPECT_EQ(packed.drawOrder, plain.drawOrder) << what;
    EXPECT_EQ(packed.indices, plain.indices) << what << ": nothing is reordered";
  }
  Camera* cam = nullptr;
  TextureAtlas atlas;
};

}  // namespace

TEST_F(TextureAtlasTest, InterleavedPicturesTakeOneCallAndLookTheSame) {
  cam = camera({0, 0}, 1);
  std::vector<std::shared_ptr<Texture>> pics;
  // Six sizes, from 7 x 9 to 12 x 19. Unequal odd and even sides make an offset of one texel in a
  // page show up as a wrong colour.
  for (int i = 0; i < 6; ++i) pics.push_back(rendertest::gradientTexture(7 + i, 9 + 2 * i));
  for (int i = 0; i < 60; ++i) {
    auto* r = sprite("s", rendertest::spriteOf(pics[size_t(i) % pics.size()], 40),
                     {float(i % 10) * 0.33f - 1.5f, float(i / 10) * 0.3f - 0.8f});
    // Order i puts the pictures in strict turn, so no two neighbours share a texture and the
    // unpacked list needs all 60 calls.
    r->sortingOrder = i;
    r->transform().setRotation(float(i * 17));
    // The different periods, 3 and 5 for the flips, 4 for the mirrored scale and 2 and 3 for the
    // tint, mix the combinations over the 60 sprites. Every odd sprite has alpha 0.7, so a change
    // of order could show where sprites overlap.
    r->flipX = i % 3 == 0;
    r->flipY = i % 5 == 0;
    r->transform().setLocalScale(Vec3{i % 4 == 0 ? -1.f : 1.f, 1, 1});
    r->color = {1, 1 - float(i % 3) * 0.2f, 1, 1 - float(i % 2) * 0.3f};
  }
  expectSameLook("sprites of six pictures in turn", 60, 1);
  EXPECT_EQ(atlas.pageCount(), 1);
  EXPECT_EQ(atlas.pictureCount(), 6);
}

TEST_F(TextureAtlasTest, ShaderNoiseTiledSpritesLinesParticlesAndMasksLookTheSame) {
  cam = camera({0, 0}, 1);
  auto a = rendertest::gradientTexture(16, 12), b = rendertest::gradientTexture(10, 20);
  // Each call to material() works on this renderer's own copy, so the three sprites keep different
  // burn, frost and seed values (0, 31 and 62) although they start from one "World" material.
  auto worldSprite = [&](const char* name, std::shared_ptr<Texture> t, Vec2 at, int order, float burn, float freeze) {
    auto* r = sprite(name, rendertest::spriteOf(t, 12), at);
    r->setMaterial(Materials::get("World"));
    r->material().setFloat("_BurnScale", burn);
    r->material().setFloat("_FreezeScale", freeze);
    r->material().setFloat("_RandomSeed", float(order * 31));
    r->sortingOrder = order;
    return r;
  };
  // the char and frost follow each picture's own texels, wherever it sits in the page
  worldSprite("burnt", a, {-1.2f, 0.4f}, 0, 0.7f, 0);
  worldSprite("frozen", b, {-0.2f, 0.4f}, 1, 0, 0.9f);
  worldSprite("both", a, {0.8f, 0.4f}, 2, 0.4f, 0.5f);
  auto* decal = sprite("decal", rendertest::spriteOf(b, 12), {1.4f, -0.4f});
  decal->setMaterial(Materials::get("Decal"));
  decal->material().setFloat("_AppearScale", 0.6f);
  decal->sortingOrder = 3;
  // a sprite of part of a picture, tiled over a larger rectangle
  auto part = Sprite::create(a, {3, 2, 6, 5}, {0.5f, 0.5f}, 10);
  auto* tiled = sprite("tiled", part, {-0.9f, -0.5f});
  tiled->drawMode = SpriteDrawMode::Tiled;
  tiled->size = {1.7f, 0.9f};
  tiled->sortingOrder = 4;
  // a textured line and particles
  auto* line = scene.create("Rope")->addComponent<LineRenderer>();
  line->points = {{-1.5f, -0.9f, 0}, {0, -0.6f, 0}, {1.5f, -0.95f, 0}};
  line->setWidth(0.15f);
  line->sprite = rendertest::spriteOf(b, 20);
  line->textureMode = LineTextureMode::Tile;
  line->sortingOrder = 5;
  auto* ps = scene.create("Sparks")->addComponent<ParticleSystem>();
  // The particles come from emit alone, so the test needs no passing time to have some on screen.
  ps->playOnAwake = false;
  ps->emit(20);
  ps->sortingOrder = 6;
  // a masked decal inside a sorting group
  auto body = rendertest::spriteOf(a, 10);
  auto* holder = sprite("holder", body, {0.5f, -0.3f});
  holder->sortingOrder = 7;
  holder->gameObject().addComponent<SortingGroup>()->sortingOrder = 7;
  holder->gameObject().addComponent<SpriteMask>()->sprite = body;
  auto* inside = sprite("inside", rendertest::spriteOf(b, 8), {0.1f, 0}, &holder->gameObject());
  inside->maskInteraction = MaskInteraction::VisibleInsideMask;
  inside->sortingOrder = 1;
  // Both bounds are 8, so this call is mainly about the look: it allows the mixed shaders and the
  // mask to keep their batches apart and demands no saving.
  expectSameLook("shaders, tiles, lines, particles and masks", 8, 8);
}

TEST_F(TextureAtlasTest, BatchesStayApartWhereTheyMust) {
  cam = camera({0, 0}, 1);
  auto a = rendertest::gradientTexture(8, 8), b = rendertest::gradientTexture(6, 6);
  // One texel wider than the atlas accepts.
  auto big = rendertest::gradientTexture(TextureAtlas::kMaxSide + 1, 4);
  auto smooth = rendertest::gradientTexture(8, 8);
  smooth->filter = FilterMode::Bilinear;
  auto glow = rendertest::solidTexture(8, 8, {255, 255, 255, 255});
  struct Item {
    std::shared_ptr<Texture> tex;
    const char* layer;
    const char* material;
    bool glowMap;
  };
  // The ten items become eight batches: 0 is the first a and b, 1 big, 2 a, 3 smooth, 4 the decal,
  // 5 the glow map, 6 additive and 7 the two UI sprites. The a in batch 2 has the look of batch 0
  // but cannot join it, because big is drawn between them.
  const Item items[] = {
      {a, "Default", "Sprite", false},   {b, "Default", "World", false},     // joined: the same look
      {big, "Default", "Sprite", false},                                     // too big: its own texture
      {a, "Default", "Sprite", false},   {smooth, "Default", "Sprite", false},  // smooth: its own texture
      {b, "Default", "Decal", false},                                        // another shader
      {a, "Default", "World", true},                                         // a glow map reads the same uv
      {b, "Default", "Additive", false},                                     // another blend
      {a, "UI", "Sprite", false},        {b, "UI", "Sprite", false},          // the UI starts apart, then joins
  };
  int order = 0;
  for (const Item& it : items) {
    auto* r = sprite("s", rendertest::spriteOf(it.tex, 20));
    r->sortingLayer = it.layer;
    r->sortingOrder = order++;
    r->setMaterial(Materials::get(it.material));
    // Only this item asks for its own material, so the glow map does not reach the other item that
    // uses "World".
    if (it.glowMap) r->material().setTexture("_MeltMap", glow);
  }
  DrawList l = build();
  // Neighbouring items always use different pictures, so before packing each one is a call.
  ASSERT_EQ(l.drawCalls(), 10);
  atlas.pack(l);
  ASSERT_EQ(l.drawCalls(), 8);
  ASSERT_EQ(l.uiBatch, 7u) << "the UI part starts with its own batch";
  // Two quads of 6 indices each. The plain sprite moves to the World shader, which at rest looks
  // the same as Sprite, so that both fit in one batch.
  EXPECT_EQ(l.batches[0].indexCount, 12u) << "a and b joined";
  EXPECT_EQ(l.batches[0].state.shader, ShaderKind::World);
  EXPECT_EQ(l.batches[1].state.texture, big.get());
  EXPECT_EQ(l.batches[1].state.shader, ShaderKind::Sprite) << "only packed batches change shader";
  EXPECT_EQ(l.batches[3].state.texture, smooth.get());
  EXPECT_EQ(l.batches[4].state.shader, ShaderKind::Decal);
  EXPECT_EQ(l.batches[5].state.texture, a.get()) << "with a glow map the picture stays its own";
  EXPECT_EQ(l.batches[7].indexCount, 12u) << "the two UI sprites joined";
  EXPECT_EQ(l.batches[0].state.texture, l.batches[7].state.texture) << "one page for all";
}

TEST_F(TextureAtlasTest, ThePageFollowsAppliedChangesAndTellsWhatChanged) {
  auto t = rendertest::gradientTexture(20, 10);
  const TextureAtlas::Place* p = atlas.place(*t);
  ASSERT_NE(p, nullptr);
  const Texture& page = *p->page;
  // Reads the page relative to the picture's corner, so the checks hold wherever the atlas has put
  // it.
  auto pageAt = [&](int x, int y) { return page.getPixel32(p->x + x, p->y + y); };
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(pageAt(x, y), t->getPixel32(x, y)) << x << "," << y;
  auto u = rendertest::gradientTexture(5, 6);
  const TextureAtlas::Place* q = atlas.place(*u);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->page, &page);
  // Taken after both pictures are in, so the later differences count only the copies made from
  // here on.
  uint64_t copied = atlas.pixelsCopied();
  uint32_t v0 = page.version();

  t->setPixel32(3, 4, {1, 2, 3, 255});
  // place is also how a change reaches the page: it compares versions and copies only after apply.
  // The returned pointer stays the same as long as the picture keeps its room.
  EXPECT_EQ(atlas.place(*t), p);
  EXPECT_NE(pageAt(3, 4), (Color32{1, 2, 3, 255})) << "not applied yet";
  EXPECT_EQ(page.version(), v0) << "nothing changed on the page";
  t->apply();
  EXPECT_EQ(atlas.place(*t), p);
  EXPECT_EQ(pageAt(3, 4), (Color32{1, 2, 3, 255}));
  EXPECT_EQ(atlas.pixelsCopied() - copied, uint64_t(20 * 10)) << "the picture copied again, nothing else";

  TextureAtlas::Region r;
  ASSERT_TRUE(atlas.changedSince(page, v0, r));
  EXPECT_EQ(r, (TextureAtlas::Region{p->x, p->y, 20, 10})) << "the GL upload sends only the picture's room";
  // No pixel of u was set, yet apply alone counts as a change and makes the next place copy it
  // again.
  u->apply();
  atlas.place(*u);
  ASSERT_TRUE(TextureAtlas::pageChangedSince(page, v0, r));
  int x0 = std::min(p->x, q->x), y0 = std::min(p->y, q->y);
  int x1 = std::max(p->x + 20, q->x + 5), y1 = std::max(p->y + 10, q->y + 6);
  // A single box stands for all changes, so it may also cover texels between the two pictures that
  // did not change.
  EXPECT_EQ(r, (TextureAtlas::Region{x0, y0, x1 - x0, y1 - y0})) << "the box around both changes";
  // True with an empty region means the copy is up to date. False means the atlas cannot tell, and
  // the caller has to upload the whole page.
  ASSERT_TRUE(atlas.changedSince(page, page.version(), r));
  EXPECT_EQ(r.w * r.h, 0) << "nothing since now";
  EXPECT_FALSE(atlas.changedSince(*t, t->version() - 1, r)) << "not a page";
  EXPECT_FALSE(atlas.changedSince(page, page.version() + 3, r)) << "a version the page never had";
  uint32_t old = page.version();
  // The page keeps only a limited record of changes. place is called on every pass because an
  // applied change reaches the page only there; 70 of them push the old version out of the record.
  for (int i = 0; i < 70; ++i) {
    u->apply();
    atlas.place(*u);
  }
  EXPECT_FALSE(atlas.changedSince(page, old, r)) << "too long ago: upload all";
}

TEST_F(TextureAtlasTest, RoomsAreFreedAndReusedAndPicturesThatChangeKindLeave) {
  auto a = rendertest::gradientTexture(30, 40);
  const TextureAtlas::Place* pa = atlas.place(*a);
  ASSERT_NE(pa, nullptr);
  // The corner is copied out now because it is compared after a, and the room it had, are gone.
  int ax = pa->x, ay = pa->y;
  auto b = rendertest::gradientTexture(30, 40);
  const TextureAtlas::Place* pb = atlas.place(*b);
  ASSERT_NE(pb, nullptr);
  EXPECT_FALSE(pb->x == ax && pb->y == ay);
  // This drops the last owner. The atlas must notice the end of the texture by itself, as the
  // count is read without another call to place.
  a.reset();
  EXPECT_EQ(atlas.pictureCount(), 1);
  auto c = rendertest::gradientTexture(30, 40);
  const TextureAtlas::Place* pc = atlas.place(*c);
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->x, ax);
  EXPECT_EQ(pc->y, ay) << "a picture of the same size takes the freed room";

  // The picture is already in a page when its filter changes, so place has to take it out again as
  // well as refuse it. Only b is left.
  c->filter = FilterMode::Bilinear;
  EXPECT_EQ(atlas.place(*c), nullptr) << "smooth pictures are drawn on their own";
  EXPECT_EQ(atlas.pictureCount(), 1);
  // The old 30 x 40 room no longer fits, so b is placed anew. The count stays at 1 because the old
  // room is given up, not kept beside the new one.
  b->resize(12, 12);
  const TextureAtlas::Place* resized = atlas.place(*b);
  ASSERT_NE(resized, nullptr);
  EXPECT_EQ(resized->w, 12);
  EXPECT_EQ(atlas.pictureCount(), 1);

  // pages fill and more are made, up to the limit
  std::vector<std::shared_ptr<Texture>> many;
  int placed = 0;
  for (int i = 0; i < 64 * TextureAtlas::kMaxPages + 8; ++i) {
    // Kept in many so that no room is freed while the pages fill; otherwise each new picture could
    // take the room of the last one and the limit would never be reached.
    many.push_back(rendertest::solidTexture(TextureAtlas::kMaxSide, TextureAtlas::kMaxSide, {1, 1, 1, 255}));
    placed += atlas.place(*many.back()) != nullptr;
  }
  EXPECT_EQ(atlas.pageCount(), TextureAtlas::kMaxPages);
  EXPECT_LT(placed, int(many.size())) << "past the last page pictures keep their own texture";
  many.clear();
  // All the large pictures have left with their textures, and b is the one that remains.
  EXPECT_EQ(atlas.pictureCount(), 1);
}
