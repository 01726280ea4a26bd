/*
 * Checks that a ScrollRect keeps its content within range, whether it is moved by calls or by
 * touch. The fixture's 600 x 800 content in a 300 x 200 view sets the limits used throughout:
 * anchored x from -300 to 0 and y from 0 to 600. The first tests move the content directly; the
 * last one plays touches frame by frame and watches the velocity.
 */
#include "platform/gui/ScrollRect.h"

#include "platform/gui/GuiFixture.h"
#include "platform/gui/Graphic.h"

using namespace eng;

namespace {

class GuiScrollRectTest : public guitest::GuiFixture {
 protected:
  // The content is anchored and pivoted at its top-left corner, so an anchored position of (0, 0)
  // lines it up with the view's top left. Moving the content up makes y larger.
  void SetUp() override {
    GuiFixture::SetUp();
    view = node("View", {0, 0}, {300, 200});
    view->addComponent<UiImage>();
    scroll = view->addComponent<ScrollRect>();
    content = node("Content", {0, 0}, {600, 800}, view, {0, 1}, {0, 1});
    scroll->content = &rectOf(*content);
    gui->layout();
  }
  GameObject* view = nullptr;
  GameObject* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(GuiScrollRectTest, ContentStaysInsideTheView) {
  EXPECT_EQ(scroll->normalizedPosition(), (Vec2{0, 1})) << "top-left to start";
  struct Case {
    Vec2 by, wantAnchored;
  } cases[] = {
      {{-50, 120}, {-50, 120}},    // inside the range
      {{-1000, 0}, {-300, 120}},   // the right end stops at the view's right edge
      {{2000, 2000}, {0, 600}},    // far past the top-left corner
      {{0, -5000}, {0, 0}},
  };
  // The moves add up, each starting where the last one stopped: -1000 from x -50 is held at -300
  // while y stays at 120.
  for (auto& c : cases) {
    scroll->scrollBy(c.by);
    Vec2 a = rectOf(*content).anchoredPosition();
    EXPECT_NEAR(a.x, c.wantAnchored.x, 1e-3f) << c.by.x << "," << c.by.y;
    EXPECT_NEAR(a.y, c.wantAnchored.y, 1e-3f) << c.by.x << "," << c.by.y;
  }
  // Normalized x runs from 0 at the left to 1 at the right, but y runs from 1 at the top to 0 at
  // the bottom, so (1, 0) is the bottom-right end.
  scroll->setNormalizedPosition({1, 0});
  EXPECT_NEAR(rectOf(*content).anchoredPosition().x, -300, 1e-3f);
  EXPECT_NEAR(rectOf(*content).anchoredPosition().y, 600, 1e-3f);
  Vec2 n = scroll->normalizedPosition();
  EXPECT_NEAR(n.x, 1, 1e-5f);
  EXPECT_NEAR(n.y, 0, 1e-5f);
}

TEST_F(GuiScrollRectTest, ShortContentRestsAtTheTopAndAxesCanBeLocked) {
  // Content smaller than the view has no range to scroll, so any offset is brought back to the top
  // left.
  rectOf(*content).setSizeDelta({100, 50});
  rectOf(*content).setAnchoredPosition({40, -60});
  // Setting the position directly can leave the content out of range, so the clamp is asked for
  // explicitly.
  scroll->clampContent();
  EXPECT_EQ(rectOf(*content).anchoredPosition(), (Vec2{0, 0}));
  rectOf(*content).setSizeDelta({600, 800});
  scroll->horizontal = false;
  // The locked axis drops its -100, while the vertical 100 goes through.
  scroll->scrollBy({-100, 100});
  EXPECT_EQ(rectOf(*content).anchoredPosition(), (Vec2{0, 100}));
}

TEST_F(GuiScrollRectTest, AFlingCoastsAndSlowsDown) {
  scroll->horizontal = false;
  // The drag is played out over the four frames below, 80 pixels upward, which raises anchored y.
  Input::drag({640, 300}, {640, 380}, 2);
  frame(0.02f);
  frame(0.02f);
  frame(0.02f);
  frame(0.02f);  // lifted
  float atRelease = rectOf(*content).anchoredPosition().y;
  ASSERT_GT(scroll->velocity().y, 0.f);
  frame(0.1f);
  float later = rectOf(*content).anchoredPosition().y;
  EXPECT_GT(later, atRelease) << "it keeps going";
  float v1 = scroll->velocity().y;
  frame(0.1f);
  EXPECT_LT(scroll->velocity().y, v1) << "and slows";
  // a finger put down on a coasting list stops it
  Input::injectTouch(0, TouchPhase::Began, {640, 360});
  frame(0.02f);
  EXPECT_EQ(scroll->velocity(), Vec2{});
  // The finger is lifted before the next drag starts, so the two gestures stay separate.
  Input::injectTouch(0, TouchPhase::Ended, {640, 360});
  frame(0.02f);
  Input::drag({640, 300}, {640, 380}, 2);
  for (int i = 0; i < 4; ++i) frame(0.02f);
  // Ten simulated seconds of coasting. The velocity must reach exactly zero rather than shrink
  // without end, and y must not pass the limit of 600.
  for (int i = 0; i < 200; ++i) frame(0.05f);
  EXPECT_EQ(scroll->velocity(), Vec2{}) << "it comes to rest";
  EXPECT_LE(rectOf(*content).anchoredPosition().y, 600.f);
}

}  // namespace
