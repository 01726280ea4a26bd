/*
 * Holds two ways of building a draw list against each other: RenderModel::build, which works from
 * the registered drawables, and buildByWalk, which walks the scene. The test makes a random tree
 * of sprites, groups, masks, lines and lights, then changes it one step at a time and demands
 * equal lists after each step. The walk serves as the reference, so a change that the registry
 * misses shows up as a difference in order, state or vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderTestUtil.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"

using namespace eng;

namespace {

class DrawRegistryTest : public rendertest::RenderFixture {
 protected:
  /// The list from the registry must be the walk's, vertex for vertex and batch for batch.
  void expectSameAsWalk(const std::string& what) {
    // Both lists come from the same scene and camera with no frame in between, so nothing can
    // change from one to the other.
    DrawList reg, walk;
    RenderModel::build(scene, *cam, 320, 180, reg);
    RenderModel::buildByWalk(scene, *cam, 320, 180, walk);
    // The sizes and the order are asserted, as the loops below index both lists by the length of
    // the first. An ASSERT leaves just this helper, so the caller has to look for the failure
    // itself.
    ASSERT_EQ(reg.drawOrder, walk.drawOrder) << what;
    ASSERT_EQ(reg.batches.size(), walk.batches.size()) << what;
    for (size_t i = 0; i < reg.batches.size(); ++i) {
      EXPECT_EQ(reg.batches[i].state, walk.batches[i].state) << what << " batch " << i;
      EXPECT_EQ(reg.batches[i].clearStencil, walk.batches[i].clearStencil) << what << " batch " << i;
      EXPECT_EQ(reg.batches[i].indexCount, walk.batches[i].indexCount) << what << " batch " << i;
    }
    EXPECT_EQ(reg.uiBatch, walk.uiBatch) << what;
    EXPECT_EQ(reg.indices, walk.indices) << what;
    ASSERT_EQ(reg.vertices.size(), walk.vertices.size()) << what;
    // Compares the bytes, without a tolerance: both ways must do the same arithmetic, not merely
    // reach nearly the same result.
    EXPECT_EQ(std::memcmp(reg.vertices.data(), walk.vertices.data(), reg.vertices.size() * sizeof(DrawVertex)), 0)
        << what;
    EXPECT_EQ(reg.lit, walk.lit) << what;
    EXPECT_EQ(reg.ambient, walk.ambient) << what;
    ASSERT_EQ(reg.lights.size(), walk.lights.size()) << what;
    for (size_t i = 0; i < reg.lights.size(); ++i) EXPECT_EQ(reg.lights[i].position, walk.lights[i].position) << what;
    drawn += int(walk.drawOrder.size());
  }
  Camera* cam = nullptr;
  // Sums the renderers drawn over all comparisons, so that the test can tell equal lists from
  // empty ones.
  int drawn = 0;
};

}  // namespace

// The seed is fixed, so a failing step comes back with the same number on the next run.
TEST_F(DrawRegistryTest, RegisteredDrawablesGiveTheWalksListThroughEveryChange) {
  cam = camera({0, 0}, 2);
  cam->cullingMask = ~(1u << 5);  // one layer the camera does not show
  std::mt19937 rng(11);
  auto pick = [&](int n) { return int(rng() % unsigned(n)); };
  std::vector<std::shared_ptr<Texture>> pics;
  for (int i = 0; i < 4; ++i) pics.push_back(rendertest::gradientTexture(6 + 2 * i, 8));
  const char* layers[] = {"Default", "Background", "UI"};
  std::vector<GameObject*> objs;
  // Adds one to three random parts. Of nine kinds four are sprites, and one each stands for a
  // group, a mask, a line, a light and a change of depth. An object may get several of one kind,
  // and later steps call this again on objects that already have parts.
  auto addParts = [&](GameObject* o) {
    int parts = 1 + pick(3);
    for (int k = 0; k < parts; ++k) {
      int kind = pick(9);
      if (kind < 4) {
        auto* r = o->addComponent<SpriteRenderer>();
        r->sprite = rendertest::spriteOf(pics[size_t(pick(4))], 20);
        // Few different orders, so that ties are frequent and the later sorting rules, depth and
        // place in the tree, get their share.
        r->sortingOrder = pick(3);
        // One sprite in ten goes to the UI layer, enough to make the interface part of the list
        // matter.
        r->sortingLayer = layers[pick(10) == 0 ? 2 : pick(2)];
        r->maskInteraction = pick(4) == 0 ? MaskInteraction::VisibleInsideMask
                             : pick(6) == 0 ? MaskInteraction::VisibleOutsideMask
                                            : MaskInteraction::None;
      } else if (kind == 4) {
        auto* g = o->addComponent<SortingGroup>();
        g->sortingOrder = pick(3);
        if (pick(4) == 0) g->setEnabled(false);
      } else if (kind == 5) {
        o->addComponent<SpriteMask>()->sprite = rendertest::spriteOf(pics[size_t(pick(4))], 20);
      } else if (kind == 6) {
        auto* l = o->addComponent<LineRenderer>();
        l->points = {{-0.5f, 0, 0}, {0.5f, 0.2f, 0}};
        l->setWidth(0.05f);
        l->sortingOrder = pick(3);
      } else if (kind == 7) {
        auto* l = o->addComponent<Light2D>();
        l->lightType = pick(3) == 0 ? LightType::Global : LightType::Point;
        l->color = {float(pick(4)) / 4, 0.5f, 1, 1};
      } else if (o->transform().position().z == 0) {
        o->transform().setPosition(Vec3{o->transform().position().x, o->transform().position().y, float(pick(3))});
      }
    }
  };
  for (int i = 0; i < 80; ++i) {
    // About a third of the objects are roots; the others hang under any earlier one, which gives
    // trees of some depth with groups and masks nested in each other.
    GameObject* parent = objs.empty() || pick(3) == 0 ? nullptr : objs[size_t(pick(int(objs.size())))];
    auto* o = scene.create("o" + std::to_string(i), parent);
    o->transform().setPosition(Vec2{float(pick(60)) / 10 - 3, float(pick(36)) / 10 - 1.8f});
    if (pick(12) == 0) o->setLayer(5);
    addParts(o);
    objs.push_back(o);
  }
  // A frame runs after the scene is made and after each change below, before the lists are
  // compared.
  engine.frame(1.f / 60.f);
  expectSameAsWalk("as made");
  for (int step = 0; step < 60; ++step) {
    GameObject* o = objs[size_t(pick(int(objs.size())))];
    std::string what = "step " + std::to_string(step);
    switch (pick(7)) {
      case 0: o->setActive(!o->activeSelf()); what += " active"; break;
      case 1:
        // An object whose part was only a change of depth may have no component to switch.
        if (!o->components().empty()) {
          Component* c = o->components()[size_t(pick(int(o->components().size())))].get();
          c->setEnabled(!c->enabled());
        }
        what += " enabled";
        break;
      case 2: {
        GameObject* p = objs[size_t(pick(int(objs.size())))];
        bool cycle = false;
        // Walks from the new parent up to the root. Meeting o on the way, or p being o itself,
        // would hang the object under its own subtree, so that move is skipped.
        for (GameObject* up = p; up; up = up->parent()) cycle = cycle || up == o;
        if (!cycle) o->transform().setParent(pick(4) == 0 ? nullptr : &p->transform());
        what += " parent";
        break;
      }
      // Place among siblings is the last sorting rule, so this changes the order of sprites that
      // tie in all else.
      case 3: o->transform().setSiblingIndex(pick(4)); what += " sibling"; break;
      case 4: addParts(o); what += " parts"; break;
      case 5:
        // Destruction stops once 20 or fewer objects are left, as one step can take a whole
        // subtree.
        if (objs.size() > 20) {
          std::vector<GameObject*> left;
          // Drops the object and all its descendants from objs, since destroying it takes them
          // along and later steps would pick dead pointers. The parents have to be followed before
          // the destroy, while the objects still exist.
          for (GameObject* g : objs) {
            bool under = false;
            for (GameObject* up = g; up; up = up->parent()) under = under || up == o;
            if (!under) left.push_back(g);
          }
          scene.destroy(o);
          objs = left;
        }
        what += " destroyed";
        break;
      default: o->setLayer(o->layer() == 5 ? 0 : 5); what += " layer"; break;
    }
    engine.frame(1.f / 60.f);
    expectSameAsWalk(what);
    // Stops at the first step that fails; the lists would go on differing and bury the change that
    // caused it.
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(drawn, 500) << "the scenes drew something to compare";
}
