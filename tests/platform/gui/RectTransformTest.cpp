/*
 * Checks how anchors, pivot, size and canvas scale turn into screen rectangles, and how changes to
 * the transform come back as anchored positions. Anchored values are in canvas units and are
 * multiplied by the canvas scale to get pixels, with the origin at the bottom left of the screen.
 * Most expectations are written from the centre of a 1280 x 720 screen, (640, 360). Later tests
 * add cloning, rotation, a canvas carried by a camera and one placed in the world.
 */
#include "platform/gui/RectTransform.h"

#include "platform/gui/GuiFixture.h"
#include "platform/gui/Graphic.h"

using namespace eng;
using guitest::expectRect;

namespace {

class GuiRectTransformTest : public guitest::GuiFixture {};

TEST_F(GuiRectTransformTest, AnchorsPivotAndSizeGiveTheScreenRectUnderAScaler) {
  auto* scaler = canvasObj->addComponent<CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  // At 0.5 the width and height ratios count equally and combine as a geometric mean: ratios 2 and
  // 1 give sqrt(2), not 1.5.
  scaler->matchWidthOrHeight = 0.5f;
  // top-right corner, pivot on the corner, 10 and 20 units in
  GameObject* corner = node("Corner", {-10, -20}, {200, 100}, nullptr, {1, 1}, {1, 1});
  // a bar along the bottom edge, 20 units from each side, 10 up
  GameObject* bar = node("Bar", {0, 10}, {-40, 80}, nullptr, {0, 0}, {0.5f, 0});
  // Anchors on both side edges make the width the screen's width plus sizeDelta, which is why the
  // bar's is negative: 1280 - 40 = 1240.
  rectOf(*bar).setAnchors({0, 0}, {1, 0});
  // bottom-left corner of a square at the centre
  GameObject* mid = node("Mid", {0, 0}, {50, 50}, nullptr, {0.5f, 0.5f}, {0, 0});

  // At scale 1.5 the corner's right edge is 1920 - 10 * 1.5 = 1905. Its width is 300, so x is
  // 1605; in the same way y is 1080 - 30 - 150 = 900.
  struct Case {
    int w, h;
    float scale;
    Rect corner, bar, mid;
  } cases[] = {
      {1280, 720, 1, {1070, 600, 200, 100}, {20, 10, 1240, 80}, {640, 360, 50, 50}},
      {1920, 1080, 1.5f, {1605, 900, 300, 150}, {30, 15, 1860, 120}, {960, 540, 75, 75}},
      // twice as wide at the same height: halfway between the width's scale 2 and the height's 1
      {2560, 720, std::sqrt(2.f), {2560 - 210 * std::sqrt(2.f), 720 - 120 * std::sqrt(2.f), 200 * std::sqrt(2.f),
                                    100 * std::sqrt(2.f)},
       {20 * std::sqrt(2.f), 10 * std::sqrt(2.f), 2560 - 40 * std::sqrt(2.f), 80 * std::sqrt(2.f)},
       {1280, 360, 50 * std::sqrt(2.f), 50 * std::sqrt(2.f)}},
  };
  // The same objects go through each screen size, so a value left over from the previous size
  // would show up here.
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Screen::setSize(c.w, c.h);
    EXPECT_NEAR(canvas->effectiveScale(), c.scale, 1e-4f);
    expectRect(screenRect(corner), c.corner, 0.02f);
    expectRect(screenRect(bar), c.bar, 0.02f);
    expectRect(screenRect(mid), c.mid, 0.02f);
    EXPECT_EQ(rectOf(*corner).anchoredPosition(), (Vec2{-10, -20})) << "resizing the screen keeps anchored positions";
  }
}

TEST_F(GuiRectTransformTest, TransformPositionIsTheScreenPointOfThePivot) {
  // An offset of (100, 50) units becomes (150, 75) pixels from the centre.
  canvas->scaleFactor = 1.5f;
  GameObject* o = node("O", {100, 50}, {10, 10});
  gui->layout();
  EXPECT_EQ(o->transform().position2(), (Vec2{640 + 150, 360 + 75}));
  // and the other way: moving the transform moves the anchored position
  o->transform().setPosition(Vec2{700, 420});
  // Back from pixels to units: (700 - 640) / 1.5 = 40, and likewise 60 / 1.5 for y. The 10-unit
  // square is 15 pixels wide, 7.5 on each side of its pivot.
  EXPECT_NEAR(rectOf(*o).anchoredPosition().x, 40, 1e-3f);
  EXPECT_NEAR(rectOf(*o).anchoredPosition().y, 40, 1e-3f);
  expectRect(screenRect(o), {700 - 7.5f, 420 - 7.5f, 15, 15});
}

TEST_F(GuiRectTransformTest, InstantiateAtAScreenPointPlacesTheClone) {
  canvas->scaleFactor = 2;
  gui->layout();  // a frame passes: the canvas takes its new scale
  // The template lives under an inactive holder away from the canvas, so cloning has to carry it
  // over to a new parent with a scale of 2.
  GameObject* holder = scene.create("Holder");
  holder->setActive(false);
  GameObject* tpl = scene.create("Menu", holder);
  auto& rt = rectOf(*tpl);
  rt.setSizeDelta({100, 40});
  rt.setAnchoredPosition({5, 5});
  // The point is in screen pixels and replaces the template's (5, 5). At scale 2 the anchored
  // position must come out as (130, 70).
  GameObject* atPoint = scene.instantiate(*tpl, Vec3{900, 500, 0}, 0, canvasObj);
  EXPECT_EQ(atPoint->name, "Menu(Clone)");
  gui->layout();
  EXPECT_NEAR(rectOf(*atPoint).screenRect().center().x, 900, 1e-3f);
  EXPECT_NEAR(rectOf(*atPoint).screenRect().center().y, 500, 1e-3f);
  EXPECT_NEAR(rectOf(*atPoint).anchoredPosition().x, (900 - 640) / 2.f, 1e-3f);
  EXPECT_NEAR(rectOf(*atPoint).anchoredPosition().y, (500 - 360) / 2.f, 1e-3f);
  // cloned without a point: the template's anchored position, now in the new parent
  GameObject* plain = scene.instantiate(*tpl, canvasObj);
  EXPECT_EQ(rectOf(*plain).anchoredPosition(), (Vec2{5, 5}));
  // The template's 5 units are 10 pixels at this scale.
  EXPECT_NEAR(rectOf(*plain).screenRect().center().x, 640 + 10, 1e-3f);
}

TEST_F(GuiRectTransformTest, ChildFollowsItsAnchorWhenTheParentResizes) {
  GameObject* panel = node("Panel", {0, 0}, {400, 300});
  // Anchor and pivot are both the top-right corner, so the button's right edge stays 5 inside the
  // panel's: 640 + 200 - 5 - 40 = 795 for x.
  GameObject* close = node("Close", {-5, -5}, {40, 40}, panel, {1, 1}, {1, 1});
  expectRect(screenRect(close), {640 + 200 - 45, 360 + 150 - 45, 40, 40});
  // The panel grows about its centre, so 200 more width moves the right edge, and the button with
  // it, by 100.
  rectOf(*panel).setSizeDelta({600, 300});
  expectRect(screenRect(close), {640 + 300 - 45, 360 + 150 - 45, 40, 40});
  EXPECT_EQ(rectOf(*close).anchoredPosition(), (Vec2{-5, -5}));
  // a stretched child takes the parent's size less its sizeDelta
  GameObject* fill = node("Fill", {0, 0}, {-20, -20}, panel);
  rectOf(*fill).setAnchors({0, 0}, {1, 1});
  EXPECT_EQ(rectOf(*fill).size(), (Vec2{580, 280}));
  // setSize fixes the resulting size and leaves the anchors alone, so sizeDelta absorbs the
  // difference from the 600 x 300 parent: 100 - 600 and 50 - 300.
  rectOf(*fill).setSize({100, 50});
  EXPECT_EQ(rectOf(*fill).sizeDelta(), (Vec2{-500, -250}));
}

TEST_F(GuiRectTransformTest, ScaleAndRotationTurnAboutThePivot) {
  // The pivot is the middle of the left edge, so a quarter turn stands the bar upright on (640,
  // 360), 10 to each side and 100 high.
  GameObject* o = node("O", {0, 0}, {100, 20}, nullptr, {0.5f, 0.5f}, {0, 0.5f});
  o->transform().setLocalRotation(90);
  expectRect(screenRect(o), {640 - 10, 360, 20, 100});
  Vec2 local;
  // A point 80 above the pivot lies 80 along the bar's own x axis, because the turn is undone.
  ASSERT_TRUE(rectOf(*o).screenPointToLocal({640, 360 + 80}, local));
  EXPECT_NEAR(local.x, 80, 1e-3f);
  EXPECT_NEAR(local.y, 0, 1e-3f);
  EXPECT_TRUE(rectOf(*o).containsScreenPoint({645, 450}));
  // This point would be inside the bar before the turn, so the hit test must use the rotated
  // shape, not the original rectangle.
  EXPECT_FALSE(rectOf(*o).containsScreenPoint({700, 365}));
  o->transform().setLocalRotation(0);
  o->transform().setLocalScale({-1, 3, 1});  // mirrored and three times as tall
  // Mirroring flips the bar to the left of its pivot, from 540 to 640. The height of 60 stays
  // centred on 360.
  expectRect(screenRect(o), {540, 330, 100, 60});
}

// The canvas is a child of the camera, yet neither the camera's starting offset nor its later move
// may shift what is drawn.
TEST_F(GuiRectTransformTest, ACanvasUnderAMovingCameraStaysOnTheScreen) {
  GameObject* cam = scene.create("Camera");
  cam->transform().setPosition(Vec3{5, 3, -10});
  GameObject* screenCanvas = scene.create("ScreenCanvas", cam);
  screenCanvas->addComponent<Canvas>();
  GameObject* o = node("O", {0, 0}, {100, 100}, screenCanvas, {0, 0}, {0, 0});
  expectRect(screenRect(o), {0, 0, 100, 100});
  cam->transform().setPosition(Vec3{-40, 17, -15});
  expectRect(screenRect(o), {0, 0, 100, 100});
  EXPECT_NEAR(o->transform().position().x, 0, 1e-3f);
}

TEST_F(GuiRectTransformTest, WorldCanvasGoesThroughTheCamera) {
  // 100 pixels per world unit, world origin at the screen centre
  gui->setWorldCamera([](Vec2 w) { return Vec2{640 + w.x * 100, 360 + w.y * 100}; },
                      [](Vec2 s) { return Vec2{(s.x - 640) / 100, (s.y - 360) / 100}; });
  GameObject* wc = scene.create("WorldCanvas");
  // In this mode sizes and positions are in world units: the canvas is 4 x 2 about (1, 1), and the
  // camera functions turn them into pixels.
  wc->addComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  rectOf(*wc).setSizeDelta({4, 2});
  wc->transform().setPosition(Vec2{1, 1});
  GameObject* handle = scene.create("Handle", wc);
  rectOf(*handle).setSizeDelta({0.5f, 0.5f});
  handle->addComponent<UiImage>();
  // World (1, 1) maps to pixel (740, 460), and half a unit is 50 pixels.
  expectRect(screenRect(handle), {740 - 25, 460 - 25, 50, 50}, 1e-2f);
  EXPECT_EQ(gui->raycast({740, 460}), handle);
  // The bare canvas has no graphic to hit, so only the handle can answer a raycast.
  EXPECT_EQ(gui->raycast({640, 360}), nullptr);
}

}  // namespace
