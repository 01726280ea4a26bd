/*
 * Checks the half-transparent ghost that follows the finger while a spawn button is dragged, and
 * what is placed when the drag ends. Some tests call OnDrag and EndDrag on a button's renderer
 * directly; others send touches through the GUI, so that the whole way from finger to placed item
 * is covered. Frames have to run between the steps, because touches are handled and objects
 * removed as frames pass. Tests that aim at a button lay out the GUI first, since its screen
 * position is not settled before that.
 */
#include "spawn/GhostRenderer.h"

#include "SpawnFixture.h"

namespace {

using eng::GameObject;

// Button 0 is the Lamp item and button 1 a save, whose file does not exist unless a test writes
// it.
class GhostTest : public SpawnTest {
 protected:
  void SetUp() override {
    // The base resets the templates and the shared catalogue, so it must run before anything is
    // built here.
    SpawnTest::SetUp();
    camera();
    // A two-part item: the root's sprite and an arm to its right, drawn above it.
    tpl = item("Lamp");
    // The orders 3 and 7 are neither zero nor neighbours, so pieces that were renumbered or left
    // at a default would be caught.
    tpl->getComponent<eng::SpriteRenderer>()->sortingOrder = 3;
    tpl->getComponent<eng::SpriteRenderer>()->color = {1, 0.5f, 1, 0.8f};
    GameObject* arm = scene.create("Arm", tpl);
    arm->transform().setLocalPosition({1, 0.5f, 0});
    arm->transform().setLocalRotation(30);
    arm->transform().setLocalScale({2, 1, 1});
    auto* sr = arm->addComponent<eng::SpriteRenderer>();
    sr->sprite = sprite();
    sr->sortingOrder = 7;
    GameObject* hidden = scene.create("Hidden", tpl);
    hidden->addComponent<eng::SpriteRenderer>()->sprite = sprite();
    hidden->setActive(false);
    // The catalogue must stand before menu() runs, as the menu makes its buttons from it.
    catalogue({tab("Props", "Lights", {SpawnButton{"Lamp", "", nullptr, tpl}}),
               tab("Saves", "Saves", {SpawnButton{"gone", "gone.vyxsave", nullptr, nullptr}})});
    m = menu();
  }
  // The renderer sits on the button's first child. A button number out of range throws instead of
  // reading past the list.
  GhostRenderer& ghostOf(size_t button) {
    return *m->buttonsGO.at(button)->children()[0]->getComponent<GhostRenderer>();
  }
  // Keeps the order of the ghost's children, so for the Lamp index 0 is the root's sprite and
  // index 1 the arm's. A child without a renderer would give a null entry.
  std::vector<eng::SpriteRenderer*> pieces(GameObject* ghost) {
    std::vector<eng::SpriteRenderer*> out;
    for (auto& c : ghost->children()) out.push_back(c->getComponent<eng::SpriteRenderer>());
    return out;
  }
  GameObject* tpl = nullptr;
  SpawnMenuSorting* m = nullptr;
};

TEST_F(GhostTest, TheGhostIsAHalfOpaqueCopyOfTheSpritesKeepingTheirOrderAndLayout) {
  // The touch is given in screen pixels, so the world point (2, 1) is converted first; the ghost
  // is expected at x = 2 below.
  eng::Input::injectTouch(0, eng::TouchPhase::Began, eng::Camera::main()->worldToScreen(eng::Vec2{2, 1}));
  frame();
  GhostRenderer& g = ghostOf(0);
  eng::LogCapture log;
  g.OnDrag();
  EXPECT_TRUE(log.contains("Ghost spawned"));
  GameObject* ghost = g.lastGhost.get();
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->tag, "Ghost");
  EXPECT_TRUE(ghost->getComponent<Ghost>());
  EXPECT_NEAR(ghost->transform().position().x, 2, 1e-3f);
  auto p = pieces(ghost);
  ASSERT_EQ(p.size(), 2u);  // the inactive child draws nothing, so it gets no piece
  EXPECT_EQ(p[0]->sortingOrder, 3);
  EXPECT_EQ(p[1]->sortingOrder, 7);
  // Opacity is halved and not set to a fixed value: the root's 0.8 becomes 0.4 and the arm's
  // untouched 1 becomes 0.5, while green stays at 0.5.
  EXPECT_FLOAT_EQ(p[0]->color.a, 0.4f);
  EXPECT_FLOAT_EQ(p[0]->color.g, 0.5f);
  EXPECT_FLOAT_EQ(p[1]->color.a, 0.5f);
  // Measured from the ghost, since the ghost itself stands at the finger; the arm's own offset (1,
  // 0.5) must come out.
  EXPECT_NEAR(p[1]->transform().position().x - ghost->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(p[1]->transform().position().y - ghost->transform().position().y, 0.5f, 1e-4f);
  EXPECT_NEAR(p[1]->transform().rotation(), 30, 1e-3f);
  EXPECT_NEAR(p[1]->transform().lossyScale().x, 2, 1e-4f);
  // It follows the finger, and goes when the drag ends.
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, eng::Camera::main()->worldToScreen(eng::Vec2{-1, 3}));
  // No further OnDrag call is made: a frame alone moves the ghost to the finger.
  frame();
  EXPECT_NEAR(ghost->transform().position().x, -1, 1e-3f);
  EXPECT_NEAR(ghost->transform().position().y, 3, 1e-3f);
  g.EndDrag();
  // Lets the removal take effect before the search.
  frame();
  EXPECT_FALSE(scene.findWithTag("Ghost"));
}

TEST_F(GhostTest, AMirroredMenusGhostIsMirroredAndItsPiecesKeepTheirRelativeLayout) {
  m->Revert();
  // Gives the mirroring a second of game time, 20 frames of 0.05, before the drag begins.
  for (int i = 0; i < 20; ++i) frame(0.05f);
  GhostRenderer& g = ghostOf(0);
  g.OnDrag();
  GameObject* ghost = g.lastGhost.get();
  ASSERT_TRUE(ghost);
  EXPECT_EQ(ghost->transform().localScale().x, -1);
  auto p = pieces(ghost);
  ASSERT_EQ(p.size(), 2u);
  // The mirror lies in the ghost's own x scale of -1, so the arm's offset of 1 turns into -1 while
  // its height of 0.5 stays.
  EXPECT_NEAR(p[1]->transform().position().x - ghost->transform().position().x, -1, 1e-4f);
  EXPECT_NEAR(p[1]->transform().position().y - ghost->transform().position().y, 0.5f, 1e-4f);
}

TEST_F(GhostTest, ASaveButtonWhoseFileWasDeletedShowsNoGhost) {
  int loads = 0;
  // With a loader set, canLoad() is true, so zero calls mean that the missing file stopped the
  // drag and not a missing loader.
  saves().load = [&](eng::Scene&, const std::string&, bool, eng::Vec3, bool, bool) -> GameObject* {
    ++loads;
    return nullptr;
  };
  GhostRenderer& g = ghostOf(1);
  g.OnDrag();
  EXPECT_FALSE(g.lastGhost);
  EXPECT_EQ(loads, 0);
  EXPECT_FALSE(scene.findWithTag("Ghost"));
}

TEST_F(GhostTest, ASavesPreviewIsLoadedForTheDragAndRemovedAgain) {
  writeSave("gone.vyxsave", saveText());
  std::vector<bool> previewFlags;
  saves().load = [&](eng::Scene& sc, const std::string&, bool destroy, eng::Vec3, bool, bool preview) -> GameObject* {
    // Adds one entry for each load, true only when both flags were passed.
    previewFlags.push_back(destroy && preview);
    GameObject* holder = sc.create("Preview");
    GameObject* part = sc.create("Part", holder);
    part->addComponent<eng::SpriteRenderer>()->sprite = sprite();
    return holder;
  };
  GhostRenderer& g = ghostOf(1);
  g.OnDrag();
  g.EndDrag();
  // The second drag must load the preview again, which gives the second entry in previewFlags.
  g.OnDrag();
  frame();
  EXPECT_EQ(previewFlags, (std::vector<bool>{true, true}));
  EXPECT_FALSE(scene.find("Preview"));
  ASSERT_TRUE(g.lastGhost);
  // The holder has no sprite of its own, so Part gives the single piece, which remains although
  // the loaded preview is gone.
  EXPECT_EQ(pieces(g.lastGhost.get()).size(), 1u);
  EXPECT_FALSE(g.root);
}

TEST_F(GhostTest, DraggingAButtonOutOfTheMenuPlacesTheItemWhereTheFingerLifts) {
  auto& gui = scene.service<eng::GuiService>();
  gui.layout();
  GameObject* button = m->buttonsGO[0].get();
  eng::Vec2 from = eng::rectOf(*button).screenRect().center();
  eng::Vec2 to{1000, 300};
  eng::Input::injectTouch(0, eng::TouchPhase::Began, from);
  frame();
  // Ten equal steps; the last has i / 10 = 1 and ends exactly at the target.
  for (int i = 1; i <= 10; ++i) {
    eng::Input::injectTouch(0, eng::TouchPhase::Moved, from + (to - from) * (i / 10.f));
    frame();
  }
  EXPECT_TRUE(scene.findWithTag("Ghost"));
  eng::LogCapture log;
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, to);
  frame();
  frame();
  EXPECT_TRUE(log.contains("Spawned Lamp"));
  EXPECT_FALSE(scene.findWithTag("Ghost"));
  // The suffix tells the placed copy from the template, which is named plain Lamp.
  GameObject* placed = scene.find("Lamp(Clone)");
  ASSERT_TRUE(placed);
  eng::Vec2 want = eng::Camera::main()->screenToWorld(to);
  EXPECT_NEAR(placed->transform().position().x, want.x, 1e-3f);
  EXPECT_NEAR(placed->transform().position().y, want.y, 1e-3f);
}

TEST_F(GhostTest, ADragThatEndsOverTheMenuPlacesNothing) {
  auto& gui = scene.service<eng::GuiService>();
  gui.layout();
  GameObject* button = m->buttonsGO[0].get();
  eng::Vec2 from = eng::rectOf(*button).screenRect().center();
  // Mainly sideways, unlike the upward drag in the last test, and short enough to end over the
  // menu.
  eng::Vec2 to = from + eng::Vec2{40, 5};
  eng::Input::injectTouch(0, eng::TouchPhase::Began, from);
  frame();
  eng::Input::injectTouch(0, eng::TouchPhase::Moved, to);
  frame();
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, to);
  frame();
  frame();
  EXPECT_FALSE(scene.find("Lamp(Clone)"));
  EXPECT_FALSE(scene.findWithTag("Ghost"));
}

TEST_F(GhostTest, ATapDropsTheItemBesideTheMenu) {
  auto& gui = scene.service<eng::GuiService>();
  gui.layout();
  eng::Vec2 at = eng::rectOf(*m->buttonsGO[0]).screenRect().center();
  eng::Input::tap(at);
  frame();
  frame();
  frame();
  GameObject* placed = scene.find("Lamp(Clone)");
  ASSERT_TRUE(placed);
  eng::Rect menuRect = eng::rectOf(m->gameObject()).screenRect();
  // Converted to pixels so that it can be compared with the menu's screen rectangle.
  eng::Vec2 screen = eng::Camera::main()->worldToScreen(placed->transform().position2());
  EXPECT_GT(screen.x, menuRect.x + menuRect.w);
}

TEST_F(SpawnTest, AnUpwardDragOnAButtonScrollsThePageInsteadOfPlacing) {
  camera();
  eng::GameObject* tpl = item("Brick");
  std::vector<SpawnButton> many;
  // Enough buttons to make the page longer than its view, so that there is something to scroll.
  for (int i = 0; i < 18; ++i) many.push_back(SpawnButton{"Brick" + std::to_string(i), "", nullptr, tpl});
  catalogue({tab("Props", "Stone", many)});
  SpawnMenuSorting* m = menu();
  auto& gui = scene.service<eng::GuiService>();
  for (int i = 0; i < 3; ++i) frame();  // layout, and the page filler's short wait
  gui.layout();
  eng::GameObject* page = m->pages()[0];
  float before = eng::rectOf(*page).anchoredPosition().y;
  eng::Vec2 from = eng::rectOf(*m->buttonsGO[3]).screenRect().center();
  eng::Input::injectTouch(0, eng::TouchPhase::Began, from);
  frame();
  for (int i = 1; i <= 8; ++i) {
    // Rises 20 pixels a step to 160 in all, with a steady 3 sideways, so the direction is clearly
    // upward.
    eng::Input::injectTouch(0, eng::TouchPhase::Moved, from + eng::Vec2{3, 20.f * i});
    frame();
  }
  EXPECT_FALSE(scene.findWithTag("Ghost"));
  eng::Input::injectTouch(0, eng::TouchPhase::Ended, from + eng::Vec2{3, 160});
  frame();
  frame();
  // Asks for more than 50 of the 160 pixels, so the test does not hang on the exact scroll
  // distance.
  EXPECT_GT(eng::rectOf(*page).anchoredPosition().y, before + 50);
  EXPECT_FALSE(scene.find("Brick(Clone)"));
}

}  // namespace
