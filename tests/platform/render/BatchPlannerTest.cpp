/*
 * Checks that regrouping the batches of a draw list does not show in the picture: the CPU
 * rasteriser draws a list as built and again after BatchPlanner has worked on a copy, and the two
 * images must agree pixel for pixel. The first fixture makes lists by hand from PlanStep rows, for
 * fixed cases and for 400 random rounds; the second builds scenes with masks, packs their textures
 * into an atlas and then plans. The planner changes the list it is given, so each test keeps the
 * built list untouched as its reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/render/BatchPlanner.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/SoftRaster.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/TextureAtlas.h"

using namespace eng;

namespace {

// Side of the square target. Steps are placed in target pixels, so what lies outside 0 to 64 is
// off the picture.
constexpr int kPlanSide = 64;

/// Pictures for hand-made lists: every texel its own colour, the alpha in three steps (opaque,
/// half, none) so mask cutoffs and blending both depend on what was drawn before.
std::shared_ptr<Texture> plannerPicture(int seed) {
  auto t = Texture::create(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // The sum makes diagonal stripes: with seed 0 texel (0, 0) is opaque, (1, 0) half and (2, 0)
      // clear. Seed 1 shifts the stripes by one, so the two pictures differ in alpha as well as in
      // colour.
      uint8_t a = (x + y + seed) % 3 == 0 ? 255 : (x + y + seed) % 3 == 1 ? 128 : 0;
      // The channels fit a byte for the seeds 0 and 1 in use: the largest red is 30 * 7 + 40 =
      // 250. A seed of 2 would wrap, 290 becoming 34.
      t->setPixel32(x, y, {uint8_t(30 * x + seed * 40), uint8_t(30 * y), uint8_t(200 - 20 * seed), a});
    }
  return t;
}

/// One step of a hand-made list: a rectangle of target pixels drawn in a state.
struct PlanStep {
  StencilOp op = StencilOp::Off;
  // Has no effect on an Off step, which listOf gives mark 0.
  uint8_t ref = 0;
  int pic = 0;  // picture 0 or 1, or 2 for plain white
  bool additive = false;
  float x = 0, y = 0, w = 10, h = 10;
  bool clear = false;
  // Reaches the state of Write steps alone; listOf sets 0 for the others.
  float cutoff = 0.2f;
};

class BatchPlannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pics_ = {plannerPicture(0), plannerPicture(1)};
  }

  // Makes one quad per step, in order. A step opens a new batch when its state differs from the
  // one before, which is why the fixed cases never put two equal states side by side. uiFrom is
  // the index of the first interface step; its default is the largest size_t, which no index
  // reaches, so the whole list is then world.
  DrawList listOf(const std::vector<PlanStep>& steps, size_t uiFrom = ~size_t(0)) {
    DrawList l;
    l.targetWidth = l.targetHeight = kPlanSide;
    l.worldToClip = Affine2{2.f / kPlanSide, 0, 0, 2.f / kPlanSide, -1, -1};  // target pixels to clip
    for (size_t i = 0; i < steps.size(); ++i) {
      // Has to come before the state of this step is set, so that the step's batch already belongs
      // to the interface part.
      if (i == uiFrom) l.beginUi();
      const PlanStep& s = steps[i];
      DrawState st;
      st.texture = s.pic < 2 ? pics_[size_t(s.pic)].get() : nullptr;
      st.blend = s.additive ? BlendMode::Additive : BlendMode::Alpha;
      st.stencil = s.op;
      // Fields the operation does not use are set to 0, here and for the cutoff below. Otherwise
      // two steps that draw alike could differ in an unused value and would not count as one
      // state.
      st.stencilRef = s.op == StencilOp::Off ? 0 : s.ref;
      st.alphaCutoff = s.op == StencilOp::Write ? s.cutoff : 0;
      l.setState(st, s.clear);
      DrawVertex v[4];
      // The corners run round the rectangle from (x, y), and the texture coordinates run the same
      // way, so each step shows the whole picture once whatever its size.
      const float xs[4] = {s.x, s.x + s.w, s.x + s.w, s.x}, ys[4] = {s.y, s.y, s.y + s.h, s.y + s.h};
      const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
      for (int k = 0; k < 4; ++k) {
        v[k].x = xs[k];
        v[k].y = ys[k];
        v[k].u = us[k];
        v[k].v = vs[k];
        // Less than full alpha lets what lies beneath show through, so drawing two overlapping
        // quads the other way round gives other pixels and differ can see it.
        v[k].color = {255, 255, 255, uint8_t(s.additive ? 120 : 200)};
      }
      l.quad(v[0], v[1], v[2], v[3]);
    }
    return l;
  }

  /// Pixels of two lists on the CPU rasteriser that differ.
  static int differ(const DrawList& a, const DrawList& b) {
    // Both targets start from the same opaque colour, so a difference can come from the lists
    // alone.
    Texture ta(kPlanSide, kPlanSide, {20, 30, 40, 255}), tb(kPlanSide, kPlanSide, {20, 30, 40, 255});
    SoftRaster::draw(a, ta, false);
    SoftRaster::draw(b, tb, false);
    int n = 0;
    for (size_t i = 0; i < ta.pixels().size(); ++i) n += !(ta.pixels()[i] == tb.pixels()[i]);
    return n;
  }

  // Keeps the pictures alive for the length of a test: the draw states hold bare pointers to them.
  std::vector<std::shared_ptr<Texture>> pics_;
};

using PlanOp = StencilOp;

}  // namespace

// Fixed lists with the number of batches and marks that planning must leave. The batch count shows
// that the planner joins what it may and stops where it must; the pixel comparison shows that the
// joining did no harm.
TEST_F(BatchPlannerTest, BatchesMoveOnlyWhereNoPixelCanChange) {
  struct Case {
    const char* what;
    std::vector<PlanStep> steps;
    int batches;  // after planning
    int refs;     // stencil marks in use after planning
  };
  // In the case of batches apart, the third box (40 to 50) misses the second (20 to 30), so it can
  // move up to the first, which has its state: two batches. With boxes at 0, 10 and 20, each 10
  // wide, the shared edges already forbid that. Three vessels apart go from nine batches to three,
  // one of marks, one of liquids and one of pictures, all on one mark. In the clear case the third
  // box touches nothing, so the clear alone holds it back.
  const Case cases[] = {
      {"overlapping batches keep their order",
       {{PlanOp::Off, 0, 0, false, 0, 0, 20, 20}, {PlanOp::Off, 0, 1, false, 10, 10, 20, 20}, {PlanOp::Off, 0, 0, false, 15, 15, 20, 20}},
       3, 0},
      {"a batch of another blend in between keeps its place",
       {{PlanOp::Off, 0, 0, false, 0, 0, 20, 20}, {PlanOp::Off, 0, 0, true, 5, 5, 20, 20}, {PlanOp::Off, 0, 0, false, 10, 10, 20, 20}},
       3, 0},
      {"batches apart on screen join", {{PlanOp::Off, 0, 0, false, 0, 0, 10, 10}, {PlanOp::Off, 0, 1, false, 20, 20, 10, 10},
                                        {PlanOp::Off, 0, 0, false, 40, 40, 10, 10}},
       2, 0},
      {"boxes that touch count as overlapping", {{PlanOp::Off, 0, 0, false, 0, 0, 10, 10}, {PlanOp::Off, 0, 1, false, 10, 0, 10, 10},
                                                 {PlanOp::Off, 0, 0, false, 20, 0, 10, 10}},
       3, 0},
      {"a mark write passes a sprite that ignores the stencil",
       {{PlanOp::Write, 1, 0, false, 0, 0, 20, 20}, {PlanOp::Off, 0, 1, false, 0, 0, 40, 40},
        {PlanOp::Write, 1, 0, false, 20, 20, 20, 20}, {PlanOp::Inside, 1, 0, false, 0, 0, 40, 40}},
       3, 1},
      {"a mark write does not pass a test that reads it",
       {{PlanOp::Write, 1, 0, false, 0, 0, 20, 20}, {PlanOp::Inside, 1, 1, false, 0, 0, 40, 40},
        {PlanOp::Write, 1, 0, false, 20, 20, 20, 20}, {PlanOp::Inside, 1, 1, false, 0, 0, 40, 40}},
       4, 1},
      {"writes of two marks keep their order where they overlap",
       {{PlanOp::Write, 1, 0, false, 0, 0, 20, 20}, {PlanOp::Write, 2, 0, false, 10, 10, 20, 20},
        {PlanOp::Write, 1, 0, false, 15, 15, 20, 20}, {PlanOp::Inside, 1, 2, false, 0, 0, 40, 40},
        {PlanOp::Inside, 2, 1, false, 0, 0, 40, 40}},
       5, 2},
      {"vessels apart share one mark and draw in three batches",
       {{PlanOp::Write, 1, 0, false, 2, 2, 12, 12}, {PlanOp::Inside, 1, 1, false, 2, 2, 12, 8}, {PlanOp::Off, 0, 0, false, 0, 0, 16, 16},
        {PlanOp::Write, 2, 0, false, 22, 2, 12, 12}, {PlanOp::Inside, 2, 1, false, 22, 2, 12, 8}, {PlanOp::Off, 0, 0, false, 20, 0, 16, 16},
        {PlanOp::Write, 3, 0, false, 42, 2, 12, 12}, {PlanOp::Inside, 3, 1, false, 42, 2, 12, 8}, {PlanOp::Off, 0, 0, false, 40, 0, 16, 16}},
       3, 1},
      {"a vessel whose liquid lies over another's mark keeps its own mark",
       {{PlanOp::Write, 1, 0, false, 2, 2, 12, 12}, {PlanOp::Inside, 1, 1, false, 2, 2, 12, 8}, {PlanOp::Off, 0, 0, false, 0, 0, 16, 16},
        {PlanOp::Write, 2, 0, false, 8, 4, 12, 12}, {PlanOp::Inside, 2, 1, false, 4, 4, 16, 8}, {PlanOp::Off, 0, 0, false, 6, 2, 16, 16}},
       6, 2},
      {"a test outside a mark over another group's mark keeps its own mark",
       {{PlanOp::Write, 1, 0, false, 2, 2, 12, 12}, {PlanOp::Outside, 1, 1, false, 0, 0, 20, 20},
        {PlanOp::Write, 2, 0, false, 40, 40, 12, 12}, {PlanOp::Outside, 2, 1, false, 0, 0, 60, 60}},
       4, 2},
      {"a group inside another group keeps its own mark",
       {{PlanOp::Write, 1, 0, false, 2, 2, 30, 30}, {PlanOp::Write, 2, 1, false, 10, 10, 10, 10},
        {PlanOp::Inside, 2, 0, false, 10, 10, 10, 10}, {PlanOp::Inside, 1, 1, false, 2, 2, 30, 30}},
       4, 2},
      {"a clear of the stencil is never passed",
       {{PlanOp::Off, 0, 0, false, 0, 0, 10, 10}, {PlanOp::Write, 1, 1, false, 40, 40, 10, 10, true},
        {PlanOp::Off, 0, 0, false, 20, 0, 10, 10}},
       3, 1},
  };
  for (const Case& c : cases) {
    DrawList built = listOf(c.steps);
    // Planning works in place, so it gets a copy.
    DrawList planned = built;
    BatchPlanner::Result r = BatchPlanner::plan(planned);
    // Holds because neighbouring steps in the table differ in state; a new case with two equal
    // neighbours would start with fewer batches than steps.
    EXPECT_EQ(r.batchesBefore, int(c.steps.size())) << c.what;
    EXPECT_EQ(planned.drawCalls(), c.batches) << c.what;
    EXPECT_EQ(r.batchesAfter, c.batches) << c.what;
    EXPECT_EQ(r.maskRefs, c.refs) << c.what;
    EXPECT_EQ(differ(built, planned), 0) << c.what;
    // Joining batches reorders indices but may not drop or repeat a quad, so the total stays at
    // what was built. The pixels alone could miss a quad that is hidden or fully clipped.
    EXPECT_EQ(planned.indices.size(), built.indices.size()) << c.what << ": every triangle drawn once";
  }
}

// Guards the tests themselves: if differ could not see a wrongly shared mark or a wrong order, the
// zero counts elsewhere would prove nothing.
TEST_F(BatchPlannerTest, WithoutTheGuardsSharingAndMovingWouldShowOtherPixels) {
  // the two unsafe steps the planner refuses, made by hand: the pixels tell
  DrawList built = listOf({{PlanOp::Write, 1, 0, false, 2, 2, 12, 12}, {PlanOp::Inside, 1, 1, false, 2, 2, 12, 8},
                           {PlanOp::Write, 2, 0, false, 8, 4, 12, 12}, {PlanOp::Inside, 2, 1, false, 4, 4, 16, 8}});
  DrawList shared = built;
  // With one batch per step, batches 2 and 3 are the second vessel's mark and liquid. That liquid
  // spans x from 4 to 20 and its own mark starts at 8, so once both vessels use mark 1 the liquid
  // also passes from 4 to 8, over the first vessel's mark.
  shared.batches[2].state.stencilRef = shared.batches[3].state.stencilRef = 1;
  EXPECT_GT(differ(built, shared), 0) << "the second liquid would show inside the first vessel's mark";
  DrawList planned = built;
  BatchPlanner::plan(planned);
  EXPECT_EQ(differ(built, planned), 0);
  // The plan has to leave the two vessels on different marks, whichever numbers it picks.
  EXPECT_NE(planned.batches[0].state.stencilRef, planned.batches.back().state.stencilRef);

  DrawList order = listOf({{PlanOp::Off, 0, 0, false, 0, 0, 20, 20}, {PlanOp::Off, 0, 1, false, 10, 10, 20, 20},
                           {PlanOp::Off, 0, 0, false, 15, 15, 20, 20}});
  DrawList swapped = order;
  // Each batch names its own range of indices, so swapping two entries changes the drawing order
  // and leaves the geometry valid. The boxes share the area from 15 to 30, where the change shows.
  std::swap(swapped.batches[1], swapped.batches[2]);
  EXPECT_GT(differ(order, swapped), 0) << "overlapping sprites drawn the other way round";
}

// Looks for unsafe moves that the fixed cases do not think of. The marks are shared on one copy
// and the full plan runs on another, so a failure tells whether sharing alone already breaks the
// picture.
TEST_F(BatchPlannerTest, RandomListsLookTheSameAfterPlanning) {
  // The fixed seed and the plain modulo in pick give the same lists on each run, so the round
  // number in a message is enough to find a failure again. pick needs n above 0 and returns 0 to n
  // - 1.
  std::mt19937 rng(7);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  int before = 0, after = 0;
  for (int round = 0; round < 400; ++round) {
    // few states, so that batches often find one to join; big and small boxes in turn
    std::vector<PlanStep> steps;
    // Between 8 and 37 steps. The settings taken from the round have periods 3 (marks), 4
    // (cutoff), 2 (box size) and 5 (interface part), which makes 60 combinations, each met at
    // least six times in 400 rounds.
    int n = 8 + pick(30), refs = 1 + round % 3;
    // A half-transparent texel has alpha of about 0.5, or 0.39 with the vertex alpha of 200
    // counted in. The two cutoffs lie on either side of both values, so the same picture leaves
    // two different shapes of mark.
    float cutoff = round % 4 < 2 ? 0.2f : 0.6f;
    for (int i = 0; i < n; ++i) {
      PlanStep s;
      int kind = pick(10);
      // Of ten kinds four ignore the stencil, three write, two test inside and one tests outside.
      // A test may name a mark that nothing has written yet, which is a valid list too.
      s.op = kind < 4 ? PlanOp::Off : kind < 7 ? PlanOp::Write : kind < 9 ? PlanOp::Inside : PlanOp::Outside;
      s.ref = uint8_t(1 + pick(refs));
      s.pic = s.op == PlanOp::Write ? pick(2) : pick(3);
      s.additive = s.op != PlanOp::Write && pick(5) == 0;
      // Positions run from -2 to 49 and sizes up to 25, so some boxes stick out over the edges of
      // the 64-pixel target.
      s.x = float(pick(52)) - 2;
      s.y = float(pick(52)) - 2;
      s.w = float(2 + pick(round % 2 ? 8 : 24));
      s.h = float(2 + pick(round % 2 ? 8 : 24));
      s.clear = pick(25) == 0;
      s.cutoff = cutoff;
      steps.push_back(s);
    }
    // In each fifth round the last four steps are the interface part. As n is at least 8, four or
    // more world steps stay before it.
    size_t ui = round % 5 == 0 ? size_t(n - 4) : ~size_t(0);
    DrawList built = listOf(steps, ui);
    DrawList shared = built;
    BatchPlanner::shareMaskRefs(shared);
    ASSERT_EQ(differ(built, shared), 0) << "round " << round << ": marks shared";
    DrawList planned = built;
    BatchPlanner::plan(planned);
    ASSERT_EQ(differ(built, planned), 0) << "round " << round << ": planned";
    ASSERT_EQ(planned.indices.size(), built.indices.size()) << "round " << round;
    if (ui != ~size_t(0)) {
      // the interface part stays after the world part, and its marks stay its own
      ASSERT_NE(planned.uiBatch, DrawList::npos);
      for (size_t k = planned.uiBatch; k < planned.batches.size(); ++k)
        EXPECT_GE(planned.batches[k].firstIndex, planned.batches[planned.uiBatch].firstIndex);
      // Planning may join batches, so the marks of the interface part are compared as sets: sorted
      // and with repeats removed.
      std::vector<uint8_t> builtRefs, plannedRefs;
      for (size_t k = built.uiBatch; k < built.batches.size(); ++k) builtRefs.push_back(built.batches[k].state.stencilRef);
      for (size_t k = planned.uiBatch; k < planned.batches.size(); ++k)
        plannedRefs.push_back(planned.batches[k].state.stencilRef);
      std::sort(builtRefs.begin(), builtRefs.end());
      std::sort(plannedRefs.begin(), plannedRefs.end());
      builtRefs.erase(std::unique(builtRefs.begin(), builtRefs.end()), builtRefs.end());
      plannedRefs.erase(std::unique(plannedRefs.begin(), plannedRefs.end()), plannedRefs.end());
      EXPECT_EQ(plannedRefs, builtRefs) << "round " << round;
      // the world part alone draws the same too
      DrawList worldBuilt = built, worldPlanned = planned;
      // Cutting the batches at uiBatch leaves the world part to draw; the indices of the interface
      // stay in the list, but no batch refers to them. A world quad moved into the interface part
      // would be missing here, though the full picture might still look right.
      worldBuilt.batches.resize(built.uiBatch);
      worldPlanned.batches.resize(planned.uiBatch);
      ASSERT_EQ(differ(worldBuilt, worldPlanned), 0) << "round " << round << ": the world part";
    }
    before += built.drawCalls();
    after += planned.drawCalls();
  }
  // Compares the totals over the rounds, as a single random list may have nothing to join. Without
  // this check a planner that did nothing would pass the test.
  EXPECT_LT(after, before) << "the random lists gave the planner something to join";
}

namespace {

// Scenes that give the planner lists as the renderer makes them, with several textures, masks and
// sorting groups, where the hand-made lists have bare rectangles.
class BatchPlannerSceneTest : public rendertest::RenderFixture {
 protected:
  /// A vessel as the game makes one: a sorting group with a mask of its outline, the liquid
  /// inside the mask and the vessel's own picture over it.
  void vessel(Vec2 at, int order) {
    auto* body = sprite("Vessel", rendertest::spriteOf(glass, 20), at);
    // Above the liquid's 0 within the group, so the glass is drawn over the liquid.
    body->sortingOrder = 1;
    auto* g = body->gameObject().addComponent<SortingGroup>();
    g->sortingOrder = order;
    body->gameObject().addComponent<SpriteMask>()->sprite = rendertest::spriteOf(outline, 20);
    // At 20 texels a unit the liquid is 0.6 wide and the outline 0.4, so the mask really cuts the
    // liquid; a lost or wrong mark would show at its sides.
    auto* liquid = sprite("Liquid", rendertest::spriteOf(water, 20), {at.x, at.y - 0.1f}, &body->gameObject());
    liquid->maskInteraction = MaskInteraction::VisibleInsideMask;
    liquid->sortingOrder = 0;
  }
  void SetUp() override {
    RenderFixture::SetUp();
    glass = rendertest::gradientTexture(10, 14);
    // One nearly clear column in the glass, through which the liquid behind it can be seen.
    for (int y = 0; y < 14; ++y) glass->setPixel32(4, y, {255, 255, 255, 60});
    outline = rendertest::solidTexture(8, 12, {255, 255, 255, 255});
    // Row 0 is clear, so the mask's shape is smaller than its rectangle and its alpha matters.
    for (int x = 0; x < 8; ++x) outline->setPixel32(x, 0, {0, 0, 0, 0});
    water = rendertest::solidTexture(12, 6, {40, 90, 230, 180});
    crate = rendertest::gradientTexture(12, 12);
  }
  std::shared_ptr<Texture> glass, outline, water, crate;
  TextureAtlas atlas;
};

}  // namespace

// Runs the whole path on twelve vessels in two rows: build, pack into the atlas, plan. The final
// pixels are compared with the list as built, so the check covers packing and planning together.
TEST_F(BatchPlannerSceneTest, VesselsAmongPropsTakeAFewCallsAndLookTheSame) {
  struct Layout {
    const char* what;
    float spacing;  // between vessels; below their width (0.5) they overlap
    int maxCalls;   // 0: no more than packed
  };
  // Vessels apart must come down to four calls at most. Overlapping ones may leave nothing to
  // join, so there the plan just may not exceed the packed count.
  for (const Layout& lay : {Layout{"apart", 0.8f, 4}, Layout{"overlapping", 0.3f, 0}}) {
    // The layouts share one scene, so the first has to go before the second is made. The camera
    // goes with it and is made anew.
    scene.clear();
    Camera* cam = camera({0, 0}, 2);
    for (int i = 0; i < 12; ++i) {
      vessel({float(i % 6) * lay.spacing - 2.5f, float(i / 6) * 1.6f - 0.8f}, 0);
      // a crate over each vessel's top, drawn after it
      sprite("Crate", rendertest::spriteOf(crate, 20), {float(i % 6) * lay.spacing - 2.1f, float(i / 6) * 1.6f - 0.2f});
    }
    DrawList built;
    RenderModel::build(scene, *cam, 320, 180, built);
    DrawList packed = built;
    // Before packing, glass and crate have different textures and cannot share a batch. The atlas
    // gives them one, which leaves three batches for each vessel, 12 * 3 = 36.
    atlas.pack(packed);
    DrawList planned = packed;
    BatchPlanner::Result r = BatchPlanner::plan(planned);
    EXPECT_EQ(r.maskGroups, 12) << lay.what;
    EXPECT_EQ(packed.drawCalls(), 36) << lay.what << ": a mark, a liquid and the rest for each vessel";
    EXPECT_LE(planned.drawCalls(), lay.maxCalls ? lay.maxCalls : packed.drawCalls()) << lay.what;
    Texture a(320, 180, {20, 30, 40, 255}), b(320, 180, {20, 30, 40, 255});
    SoftRaster::draw(built, a, false);
    SoftRaster::draw(planned, b, false);
    int n = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) n += !(a.pixels()[i] == b.pixels()[i]);
    EXPECT_EQ(n, 0) << lay.what << ": pixels that differ from the list as built";
    // Planning rearranges batches and leaves the list of renderers as the sorting made it.
    EXPECT_EQ(planned.drawOrder, built.drawOrder) << lay.what << ": the renderers' order is the same";
  }
}
