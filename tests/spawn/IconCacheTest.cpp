#include "spawn/IconCache.h"

#include "SpawnFixture.h"

namespace {

TEST_F(SpawnTest, IconsAreDrawnFromTheTemplatesSpritesFittedAndKept) {
  // A wide red bar with a green square above it, drawn on top; a hidden child draws nothing.
  eng::GameObject* t = scene.create("Signpost", eng::Templates::holder(scene));
  auto* bar = t->addComponent<eng::SpriteRenderer>();
  bar->sprite = sprite({220, 20, 20, 255}, 200, 40);
  eng::GameObject* top = scene.create("Top", t);
  top->transform().setLocalPosition({0, 0.6f, 0});
  auto* sq = top->addComponent<eng::SpriteRenderer>();
  sq->sprite = sprite({20, 220, 20, 255}, 40, 40);
  sq->sortingOrder = 1;
  eng::GameObject* hidden = scene.create("Hidden", t);
  hidden->transform().setLocalPosition({5, 5, 0});
  hidden->addComponent<eng::SpriteRenderer>()->sprite = sprite({0, 0, 255, 255}, 40, 40);
  hidden->setActive(false);
  eng::Templates::adopt(*t, "Signpost");

  auto icon = IconCache::iconFor(*t);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->rect.w, 64);
  EXPECT_EQ(icon->rect.h, 64);
  EXPECT_EQ(icon->name, "icon/Signpost");
  EXPECT_TRUE(eng::Sprites::has("icon/Signpost"));
  auto& tex = *icon->texture;
  // The bar spans nearly the whole width at the bottom, the square sits above the middle,
  // and the corners stay transparent.
  int redLeft = -1, redRight = -1, greenMid = 0, blue = 0;
  for (int x = 0; x < 64; ++x) {
    for (int y = 0; y < 64; ++y) {
      eng::Color32 p = tex.getPixel32(x, y);
      if (p.b > 200) ++blue;
      if (p.r > 200 && p.g < 50 && redLeft < 0) redLeft = x;
      if (p.r > 200 && p.g < 50) redRight = x;
      if (p.g > 200 && x > 26 && x < 38 && y > 40) ++greenMid;
    }
  }
  EXPECT_LE(redLeft, 3);
  EXPECT_GE(redRight, 60);
  EXPECT_GT(greenMid, 20);
  EXPECT_EQ(blue, 0);
  EXPECT_EQ(tex.getPixel32(0, 63).a, 0);
  EXPECT_EQ(tex.getPixel32(63, 63).a, 0);
  // A region of the tree fills the whole picture: here the square alone, stretched.
  auto region = IconCache::renderRegion(*t, {-0.1f, 0.5f, 0.2f, 0.2f}, 32, 16);
  ASSERT_EQ(region->width(), 32);
  ASSERT_EQ(region->height(), 16);
  for (auto p : region->pixels()) EXPECT_GT(p.g, 200);
  // Drawn once.
  EXPECT_EQ(IconCache::iconFor(*t).get(), icon.get());
  // A template that draws nothing has no icon.
  eng::GameObject* empty = scene.create("Nothing", eng::Templates::holder(scene));
  EXPECT_FALSE(IconCache::iconFor(*empty));
}

}  // namespace
