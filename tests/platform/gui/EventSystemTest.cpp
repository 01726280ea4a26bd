// Touches against the interface: presses, clicks, hit order, drags, the wheel, the console's press.
#include "platform/gui/Dropdown.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiFixture.h"
#include "platform/gui/GuiTestComponents.h"
#include "platform/gui/InputField.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Toggle.h"

using namespace eng;
using guitest::WorldProbe;

namespace {

// Plays touches, wheel steps and keys into Input and checks what the controls, and the game behind
// them, get to see. Injected input shows its effect after the following frame(), and a tap needs
// two: one for the press and one for the release. The canvas is centred on (640, 360) with y up,
// so a position given to a node directly under it is an offset from there, and the touch points
// are picked against the resulting rectangles.
class GuiEventTest : public guitest::GuiFixture {
 protected:
  // The listener keeps the bare pointer, so the int must outlive the presses of the button.
  // Several buttons may share one counter.
  Button* button(const std::string& name, Vec2 pos, Vec2 size, int* clicks, GameObject* parent = nullptr) {
    GameObject* o = node(name, pos, size, parent);
    o->addComponent<UiImage>();
    auto* b = o->addComponent<Button>();
    b->onClick.addListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(GuiEventTest, ATouchOverAButtonPressesItAndDoesNotReachTheWorld) {
  auto* probe = scene.create("Controller")->addComponent<WorldProbe>();
  int clicks = 0;
  Button* b = button("Play", {0, 0}, {200, 100}, &clicks);
  // The button spans 540 to 740 by 310 to 410, so (730, 320) is just inside its corner: the whole
  // rectangle counts, not only the middle.
  Input::tap({640 + 90, 360 - 40});
  frame();
  EXPECT_TRUE(Input::isPointerOverUI(0));
  EXPECT_TRUE(gui->ownsTouch(0));
  EXPECT_TRUE(b->isPressed()) << "held down shows pressed";
  EXPECT_EQ(clicks, 0) << "a click comes on release";
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isPressed());
  EXPECT_TRUE(probe->worldTouches.empty());

  // a touch that begins on empty space is the world's
  Input::tap({100, 100});
  frame();
  EXPECT_FALSE(Input::isPointerOverUI(0));
  EXPECT_FALSE(gui->ownsTouch(0));
  frame();
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(probe->worldTouches.size(), 1u);
  EXPECT_EQ(probe->worldTouches[0], (Vec2{100, 100}));
}

TEST_F(GuiEventTest, AClickNeedsTheReleaseOverTheSameControl) {
  int clicks = 0;
  button("B", {0, 0}, {200, 100}, &clicks);
  // The finger lifts at `to`. Both cases first leave the button for (1000, 600), so they differ
  // only in where the release falls.
  struct Case {
    const char* name;
    Vec2 to;
    int want;
  } cases[] = {{"released off it", {1000, 600}, 0}, {"wandered and came back", {640, 360}, 1}};
  for (auto& c : cases) {
    clicks = 0;
    Input::injectTouch(0, TouchPhase::Began, {640, 360});
    frame();
    Input::injectTouch(0, TouchPhase::Moved, {1000, 600});
    frame();
    Input::injectTouch(0, TouchPhase::Moved, c.to);
    frame();
    Input::injectTouch(0, TouchPhase::Ended, c.to);
    frame();
    EXPECT_EQ(clicks, c.want) << c.name;
  }
  // a canceled touch never clicks
  clicks = 0;
  Input::injectTouch(0, TouchPhase::Began, {640, 360});
  frame();
  Input::injectTouch(0, TouchPhase::Canceled, {640, 360});
  frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(GuiEventTest, TheTopmostTargetInDrawingOrderIsHit) {
  int under = 0, over = 0;
  // Under spans x 540 to 740 and Over 590 to 790. They share 660, while 560 belongs to Under
  // alone.
  Button* a = button("Under", {0, 0}, {200, 200}, &under);
  Button* b = button("Over", {50, 0}, {200, 200}, &over);
  tapAt({660, 360});
  EXPECT_EQ(over, 1) << "the later sibling is drawn on top";
  b->transform().setAsFirstSibling();
  tapAt({660, 360});
  EXPECT_EQ(under, 1);
  tapAt({560, 360});
  EXPECT_EQ(under, 2) << "only Under covers this point";

  // what does not catch touches lets them through to what is below
  GameObject* glass = node("Glass", {0, 0}, {600, 600});
  glass->addComponent<UiImage>()->raycastTarget = false;
  tapAt({660, 360});
  EXPECT_EQ(under, 3);
  GameObject* hiddenPanel = node("Hidden", {0, 0}, {600, 600});
  hiddenPanel->addComponent<UiImage>();
  hiddenPanel->setActive(false);
  tapAt({660, 360});
  EXPECT_EQ(under, 4);
  hiddenPanel->setActive(true);
  tapAt({660, 360});
  EXPECT_EQ(under, 4) << "an active panel on top takes the touch";
  EXPECT_TRUE(Input::isScreenPointOverUI({660, 360}));
  (void)a;
}

TEST_F(GuiEventTest, ADisabledControlShieldsTheWorldWithoutClicking) {
  int clicks = 0;
  Button* b = button("B", {0, 0}, {200, 100}, &clicks);
  b->interactable = false;
  Input::tap({640, 360});
  frame();
  EXPECT_TRUE(Input::isPointerOverUI(0));
  frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->press());
}

TEST_F(GuiEventTest, SmallControlsCatchTouchesWithinTheMinimumTargetSize) {
  int small = 0, neighbour = 0;
  // Small spans x 630 to 650. A 48 px target reaches 24 px from its centre, so a touch 20 px away
  // counts and one 30 px away does not.
  button("Small", {0, 0}, {20, 20}, &small);
  button("Neighbour", {40, 0}, {30, 30}, &neighbour);
  tapAt({640 - 20, 360});  // 10 px outside, within the 48 px target
  EXPECT_EQ(small, 1);
  tapAt({640, 360 + 30});  // 30 px above the centre: outside the target
  EXPECT_EQ(small, 1);
  tapAt({640 + 26, 360});  // on the neighbour itself, although inside Small's target
  EXPECT_EQ(neighbour, 1);
  EXPECT_EQ(small, 1);
}

TEST_F(GuiEventTest, DragEventsFireInOrder) {
  std::vector<std::string> log;
  GameObject* o = node("Handle", {0, 0}, {100, 100});
  o->addComponent<UiImage>();
  auto* pe = o->addComponent<PointerEvents>();
  pe->pointerDown.addListener([&](const PointerEventData&) { log.push_back("down"); });
  pe->pointerUp.addListener([&](const PointerEventData&) { log.push_back("up"); });
  pe->click.addListener([&](const PointerEventData&) { log.push_back("click"); });
  pe->beginDrag.addListener([&](const PointerEventData& e) { log.push_back("begin@" + std::to_string(int(e.position.x))); });
  pe->drag.addListener([&](const PointerEventData& e) { log.push_back("drag@" + std::to_string(int(e.position.x))); });
  pe->endDrag.addListener([&](const PointerEventData&) { log.push_back("end"); });
  // Three steps take the finger to 740, 840 and 940; with press and release that fills five of the
  // six frames. The handle ends at x = 690, so the release is outside it.
  Input::drag({640, 360}, {940, 360}, 3);
  for (int i = 0; i < 6; ++i) frame();
  // The first move fires begin and drag at the same position, and up comes before end.
  EXPECT_EQ(log, (std::vector<std::string>{"down", "begin@740", "drag@740", "drag@840", "drag@940", "up", "end"}))
      << "released off the handle: no click";

  // a small wobble stays a click
  log.clear();
  // Five px right and two up is too short to start a drag, so the release still clicks.
  Input::drag({640, 360}, {645, 362}, 2);
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(GuiEventTest, DraggingAButtonInAScrollViewScrollsInsteadOfClicking) {
  GameObject* view = node("View", {0, 0}, {300, 200});
  view->addComponent<UiImage>();
  auto* scroll = view->addComponent<ScrollRect>();
  // Anchored and pivoted at the top centre, the content starts flush with the view's top at 460
  // and hangs down to -140, which leaves 600 - 200 = 400 px to scroll.
  GameObject* content = node("Content", {0, 0}, {300, 600}, view, {0.5f, 1}, {0.5f, 1});
  scroll->content = &rectOf(*content);
  scroll->horizontal = false;
  scroll->inertia = false;
  int clicks = 0;
  button("Item", {0, -50}, {280, 80}, &clicks, content);
  // node() anchored Item to the content's middle. Anchored to the top, its centre is at 460 - 50 =
  // 410, so the drag from y = 400 begins on the button.
  rectOf(*content->children()[0]).setAnchors({0.5f, 1}, {0.5f, 1});
  gui->layout();
  Rect before = rectOf(*content).screenRect();
  // The finger crosses the view's top edge at 460 and ends at 520, and the drag has to keep
  // following it out there. Press, four moves and release take six of the seven frames.
  Input::drag({640, 400}, {640, 520}, 4);
  for (int i = 0; i < 7; ++i) frame();
  EXPECT_EQ(clicks, 0);
  Rect after = rectOf(*content).screenRect();
  EXPECT_NEAR(after.y - before.y, 120, 1e-3f) << "the content followed the finger";
  EXPECT_FALSE(scroll->isDragging());

  // a button scrolled out of the view cannot be touched through the clipped area
  Vec2 itemCentre = rectOf(*content->children()[0]).screenRect().center();
  EXPECT_GT(itemCentre.y, 460.f) << "it sits above the view now";
  tapAt(itemCentre);
  EXPECT_EQ(clicks, 0);
}

TEST_F(GuiEventTest, AViewportNamedByAScrollViewClipsWhereverItIs) {
  // the spawn menu's shape: tab pages under the menu, each scrolling with the menu as viewport
  GameObject* menu = node("Menu", {0, 0}, {300, 200});
  menu->addComponent<UiImage>();
  GameObject* page = node("Page", {0, 0}, {300, 200}, menu);
  auto* scroll = page->addComponent<ScrollRect>();
  // The viewport is the page's parent, not something inside the scroll view, so clipping has to
  // follow this pointer and not the place in the tree.
  scroll->viewport = &rectOf(*menu);
  GameObject* content = node("Content", {0, 0}, {300, 600}, page, {0.5f, 1}, {0.5f, 1});
  scroll->content = &rectOf(*content);
  int inside = 0, below = 0;
  button("Top", {0, -50}, {200, 60}, &inside, content);
  button("Low", {0, -400}, {200, 60}, &below, content);
  for (auto& ch : content->children()) rectOf(*ch).setAnchors({0.5f, 1}, {0.5f, 1});
  gui->layout();
  tapAt(rectOf(*content->children()[0]).screenRect().center());
  EXPECT_EQ(inside, 1);
  // Low's centre is at 460 - 400 = 60, under the menu's lower edge at 260. The button is active,
  // so the clip alone keeps the touch off it.
  Vec2 low = rectOf(*content->children()[1]).screenRect().center();
  EXPECT_LT(low.y, 260.f) << "below the menu";
  tapAt(low);
  EXPECT_EQ(below, 0) << "out of the viewport: not touchable";
  EXPECT_FALSE(Input::isScreenPointOverUI(low));
  // Position 0 is the end of the list: the content rises by 600 - 200 = 400 px and carries Low's
  // centre from 60 to 460, the menu's top edge.
  scroll->setNormalizedPosition({0, 0});
  tapAt(rectOf(*content->children()[1]).screenRect().center());
  EXPECT_EQ(below, 1) << "scrolled into view";
}

TEST_F(GuiEventTest, TheWheelScrollsTheViewUnderTheMouseInsteadOfPinching) {
  GameObject* view = node("View", {0, 0}, {300, 200});
  view->addComponent<UiImage>();
  auto* scroll = view->addComponent<ScrollRect>();
  GameObject* content = node("Content", {0, 0}, {300, 600}, view, {0.5f, 1}, {0.5f, 1});
  scroll->content = &rectOf(*content);
  scroll->scrollSensitivity = 50;
  frame();
  EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f) << "starts at the top";
  Input::feedMouseMove({640, 360});
  Input::feedWheel({0, -2});  // towards the user: further down the list
  frame();
  EXPECT_EQ(Input::touchCount(), 0) << "no pinch over the interface";
  EXPECT_NEAR(rectOf(*content).anchoredPosition().y, 100, 1e-3f);
  // At a sensitivity of 50 this asks for 2500 units back when only 100 were scrolled, so the
  // content stops at 0.
  Input::feedWheel({0, 50});
  frame();
  EXPECT_NEAR(rectOf(*content).anchoredPosition().y, 0, 1e-3f) << "clamped at the top";
}

TEST_F(GuiEventTest, AnOpenDropdownListPicksOrClosesAndSwallowsThePress) {
  int clicks = 0;
  button("Behind", {0, -150}, {400, 100}, &clicks);
  GameObject* o = node("Shape", {0, 0}, {240, 60});
  auto* dd = o->addComponent<Dropdown>();
  dd->options = {"Box", "Circle", "Capsule", "Polygon"};
  std::vector<int> changes;
  dd->onValueChanged.addListener([&](int v) { changes.push_back(v); });
  tapAt({640, 360});
  ASSERT_TRUE(dd->isExpanded());
  auto l = dd->listLayout();
  ASSERT_EQ(l.rows.size(), 4u);
  EXPECT_LT(l.panel.y + l.panel.h, 331.f) << "the list opens below the control";
  EXPECT_TRUE(Input::isScreenPointOverUI(l.rows[3].center()));
  tapAt(l.rows[2].center());
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(changes, std::vector<int>{2});
  EXPECT_FALSE(dd->isExpanded());
  EXPECT_EQ(dd->captionString(), "Capsule");

  tapAt({640, 360});
  ASSERT_TRUE(dd->isExpanded());
  // Guards the premise of the next press: (460, 200) is on Behind, which spans 440 to 840 by 160
  // to 260, and must not land on the list.
  ASSERT_FALSE(dd->listLayout().panel.contains({460, 200}));
  tapAt({460, 200});  // on the button behind, beside the list
  EXPECT_FALSE(dd->isExpanded());
  // The counter is not reset in this test, so 0 also covers the press that picked a row.
  EXPECT_EQ(clicks, 0) << "the press that closes the list does nothing else";
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(GuiEventTest, TextFieldTakesTypingUntilATouchElsewhere) {
  GameObject* o = node("Name", {0, 0}, {300, 60});
  auto* f = o->addComponent<InputField>();
  f->characterValidation = CharacterValidation::Alphanumeric;
  std::vector<std::string> ended;
  f->onEndEdit.addListener([&](const std::string& s) { ended.push_back(s); });
  // F stays down for the whole test. It reads as up while the field is focused and as down again
  // afterwards, so focus masks the key without losing its state.
  Input::feedKey(Key::F, true);
  frame();
  tapAt({640, 360});
  ASSERT_TRUE(f->isFocused());
  EXPECT_FALSE(Input::getKey(Key::F)) << "the game does not see keys while a field is edited";
  Input::injectText("ab c!1");
  frame();
  EXPECT_EQ(f->text(), "abc1");
  Input::injectKey(Key::Backspace, true);
  Input::injectKey(Key::Backspace, false);
  frame();
  EXPECT_EQ(f->text(), "abc");
  tapAt({100, 100});
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"abc"});
  EXPECT_TRUE(Input::getKey(Key::F));

  tapAt({640, 360});
  // The letter and Enter arrive in the same frame. The letter has to be applied before the edit
  // ends, or onEndEdit would report abc.
  Input::injectText("d");
  Input::injectKey(Key::Enter, true);
  frame();
  EXPECT_FALSE(f->isFocused()) << "Enter ends a one-line field";
  EXPECT_EQ(ended.back(), "abcd");
}

TEST_F(GuiEventTest, PressByNameDrivesControlsLikeAPress) {
  int clicks = 0;
  button("Play", {0, 0}, {100, 50}, &clicks);
  GameObject* t = node("Gore", {0, 100}, {100, 50});
  auto* tg = t->addComponent<Toggle>();
  bool seen = true;
  tg->onValueChanged.addListener([&](bool v) { seen = v; });
  Button* off = button("Locked", {0, -100}, {100, 50}, &clicks);
  off->interactable = false;
  node("Label", {0, 200}, {100, 50})->addComponent<Text>()->text = "hi";
  GameObject* hidden = node("Hidden", {0, 300}, {100, 50});
  hidden->addComponent<Button>();
  hidden->setActive(false);

  // No frame is run here: the press acts at once, and the result tells whether a control took it.
  EXPECT_TRUE(Gui::pressByName(scene, "Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Gui::pressByName(scene, "Gore"));
  EXPECT_FALSE(tg->isOn());
  EXPECT_FALSE(seen);
  EXPECT_FALSE(Gui::pressByName(scene, "Locked"));
  EXPECT_FALSE(Gui::pressByName(scene, "Label")) << "no control";
  EXPECT_FALSE(Gui::pressByName(scene, "Hidden")) << "inactive";
  EXPECT_FALSE(Gui::pressByName(scene, "Nothing"));
  EXPECT_EQ(clicks, 1);
  Vec2 c;
  ASSERT_TRUE(Gui::screenCenterOf(scene, "Play", c));
  EXPECT_EQ(c, (Vec2{640, 360}));
}

TEST_F(GuiEventTest, TwoFingersPressTwoControlsIndependently) {
  int left = 0, right = 0;
  button("L", {-300, 0}, {100, 100}, &left);
  button("R", {300, 0}, {100, 100}, &right);
  Input::injectTouch(0, TouchPhase::Began, {340, 360});
  frame();
  Input::injectTouch(1, TouchPhase::Began, {940, 360});
  frame();
  // The second finger lifts first, so each touch must remember its own pressed control; with one
  // shared between them, this release would disturb L's click.
  Input::injectTouch(1, TouchPhase::Ended, {940, 360});
  frame();
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0) << "still held";
  Input::injectTouch(0, TouchPhase::Ended, {340, 360});
  frame();
  EXPECT_EQ(left, 1);
}

}  // namespace
