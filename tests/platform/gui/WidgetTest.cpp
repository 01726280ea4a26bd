// The controls' own rules: values, notifications, filters, groups, persistent calls and cloning.
#include "platform/assets/Templates.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiFixture.h"
#include "platform/gui/GuiTestComponents.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

using namespace eng;
using guitest::expectRect;
using guitest::GuiClickCounter;

namespace {

// Templates are registered through static calls, so a template added by one test would still be
// there for the next. TearDown lets the shared fixture finish first and then empties that
// registry.
class GuiWidgetTest : public guitest::GuiFixture {
 protected:
  void TearDown() override {
    GuiFixture::TearDown();
    Templates::reset();
  }
};

TEST_F(GuiWidgetTest, SliderSetWithoutNotifyFiresNothing) {
  auto* s = node("Volume", {0, 0}, {400, 40})->addComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 100;
  std::vector<float> seen;
  s->onValueChanged.addListener([&](float v) { seen.push_back(v); });
  s->setValueWithoutNotify(70);
  EXPECT_EQ(s->value(), 70);
  EXPECT_TRUE(seen.empty());
  s->setValue(70);
  EXPECT_TRUE(seen.empty()) << "no change, no event";
  // The event carries the value after clamping: 250 becomes 100, and the listener hears 100 rather
  // than the number that was asked for.
  s->setValue(250);
  EXPECT_EQ(seen, std::vector<float>{100}) << "clamped to the range";
  s->wholeNumbers = true;
  // With wholeNumbers on, 33.6 rounds to 34 before it is stored. The normalized value comes from
  // the stored number: (34 - 0) / (100 - 0) = 0.34.
  s->setValue(33.6f);
  EXPECT_EQ(s->value(), 34);
  EXPECT_FLOAT_EQ(s->normalizedValue(), 0.34f);
}

TEST_F(GuiWidgetTest, SliderFollowsTheFingerAlongItsDirection) {
  // The slider is centred at (640, 360). The horizontal one spans x 440 to 840, so a touch at x
  // 540 lies 100/400 = 0.25 from the left, or 0.75 from the right. The vertical one spans y 160 to
  // 560 with y growing upwards, so y 460 lies 0.75 from the bottom and 0.25 from the top.
  struct Case {
    SliderDirection dir;
    Vec2 size, touch;
    float want;
  } cases[] = {
      {SliderDirection::LeftToRight, {400, 40}, {640 - 200 + 100, 360}, 0.25f},
      {SliderDirection::RightToLeft, {400, 40}, {640 - 200 + 100, 360}, 0.75f},
      {SliderDirection::BottomToTop, {40, 400}, {640, 360 + 100}, 0.75f},
      {SliderDirection::TopToBottom, {40, 400}, {640, 360 + 100}, 0.25f},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(int(c.dir));
    GameObject* o = node("S", {0, 0}, c.size);
    auto* s = o->addComponent<Slider>();
    s->direction = c.dir;
    Input::injectTouch(0, TouchPhase::Began, c.touch);
    frame();
    EXPECT_NEAR(s->value(), c.want, 1e-4f) << "a press sets the value at once";
    // The finger moves 40 pixels along the longer side, which is a tenth of its 400. LeftToRight
    // goes from 0.25 to 0.35 and RightToLeft from 0.75 to 0.65.
    Vec2 further = c.touch + (c.size.x > c.size.y ? Vec2{40, 0} : Vec2{0, 40});
    Input::injectTouch(0, TouchPhase::Moved, further);
    frame();
    float step = 40.f / 400.f;
    bool grows = c.dir == SliderDirection::LeftToRight || c.dir == SliderDirection::BottomToTop;
    EXPECT_NEAR(s->value(), c.want + (grows ? step : -step), 1e-4f) << "dragging moves it";
    // The finger has to lift and the slider has to go before the next case, because that case puts
    // a new slider at the same spot and presses it with the same finger 0.
    Input::injectTouch(0, TouchPhase::Ended, further);
    frame();
    scene.destroy(o);
    frame();
  }
}

TEST_F(GuiWidgetTest, SliderAnchorsItsFillAndHandleToTheValue) {
  GameObject* o = node("S", {0, 0}, {400, 40});
  auto* s = o->addComponent<Slider>();
  GameObject* fill = node("Fill", {0, 0}, {0, 0}, o);
  GameObject* handle = node("Handle", {0, 0}, {20, 0}, o);
  s->fillRect = &rectOf(*fill);
  s->handleRect = &rectOf(*handle);
  // A quarter of the 400 pixel width fills 100 pixels from the left edge at 440. The handle is
  // centred on the fill's end at 540, so its 20 pixels start at 530. Both were created with zero
  // height and take the slider's 40.
  s->setValue(0.25f);
  expectRect(screenRect(fill), {440, 340, 100, 40});
  expectRect(screenRect(handle), {540 - 10, 340, 20, 40});
  // direction is a plain field, so writing it moves nothing until updateVisuals runs. The fill
  // then grows from the right edge: 840 - 100 = 740.
  s->direction = SliderDirection::RightToLeft;
  s->updateVisuals();
  expectRect(screenRect(fill), {740, 340, 100, 40});
}

TEST_F(GuiWidgetTest, TogglesNotifyOnChangeAndGroupsStayExclusive) {
  auto* groupObj = scene.create("Tabs", canvasObj);
  auto* group = groupObj->addComponent<ToggleGroup>();
  std::vector<Toggle*> t;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    auto* tg = node("Tab" + std::to_string(i), {float(i) * 100, 0}, {80, 50}, groupObj)->addComponent<Toggle>();
    // The first toggle is switched on before it joins the group, so the group starts with exactly
    // one on. The listener takes i by value, since the loop variable is gone by the time it runs.
    tg->setIsOnWithoutNotify(i == 0);
    tg->group = group;
    tg->onValueChanged.addListener([&log, i](bool on) { log.push_back(std::to_string(i) + (on ? "+" : "-")); });
    t.push_back(tg);
  }
  EXPECT_TRUE(log.empty()) << "set without notify";
  // Turning one on makes the group turn off the one that was on, and that toggle's event arrives
  // first. A listener therefore hears "0-" before "2+".
  t[2]->setIsOn(true);
  EXPECT_EQ(log, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_FALSE(t[0]->isOn());
  log.clear();
  // press() reports true although the group refuses the change, so its result does not tell
  // whether the toggle switched.
  EXPECT_TRUE(t[2]->press());
  EXPECT_TRUE(t[2]->isOn()) << "the last one on stays on";
  EXPECT_TRUE(log.empty());
  group->allowSwitchOff = true;
  t[2]->press();
  EXPECT_FALSE(group->anyTogglesOn());
}

TEST_F(GuiWidgetTest, InputFieldValidationTable) {
  // Each typed string goes in as one insertion and is judged character by character. Integer keeps
  // a minus at the start only, so "4-2" gives "42". Decimal keeps the first point and drops the
  // second and the comma. Name drops leading spaces and digits and capitalises the start of each
  // word, but not the letter after an apostrophe. EmailAddress drops a second @ and a repeated
  // dot.
  struct Case {
    CharacterValidation v;
    const char* typed;
    const char* want;
  } cases[] = {
      {CharacterValidation::None, "any thing!", "any thing!"},
      {CharacterValidation::Integer, "-12a-3", "-123"},
      {CharacterValidation::Integer, "4-2", "42"},
      {CharacterValidation::Decimal, "-1.2.3,4", "-1.234"},
      {CharacterValidation::Alphanumeric, "a b_c9é", "abc9"},
      {CharacterValidation::Name, "  john o'neil2", "John O'neil"},
      {CharacterValidation::EmailAddress, "a@b@c..d", "a@bc.d"},
  };
  for (auto& c : cases) {
    auto* f = node("F", {0, 0}, {200, 50})->addComponent<InputField>();
    f->characterValidation = c.v;
    f->insert(c.typed);
    EXPECT_EQ(f->text(), c.want) << c.typed;
    scene.destroy(&f->gameObject());
    scene.flushDestroy();
  }
}

TEST_F(GuiWidgetTest, InputFieldFilterLimitAndEndEdit) {
  auto* f = node("SaveName", {0, 0}, {300, 60})->addComponent<InputField>();
  // the save-name rule: letters, digits and spaces, at most 20
  f->characterLimit = 20;
  // Returning 0 drops the character, and returning anything else inserts what was returned. A
  // refused character does not stop the rest of the insertion.
  f->onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    return ok ? c : 0;
  };
  std::vector<std::string> changes, ends;
  f->onValueChanged.addListener([&](const std::string& s) { changes.push_back(s); });
  f->onEndEdit.addListener([&](const std::string& s) { ends.push_back(s); });
  f->activate();
  f->insert("My/ save: #1");
  EXPECT_EQ(f->text(), "My save 1");
  EXPECT_EQ(changes.size(), 1u) << "one change per insertion";
  // "My save 1" already takes 9 of the 20 characters, so 11 letters fit, a to k, and the rest are
  // cut off. A partial fit still counts as one change.
  f->insert("abcdefghijklmnopqrstuvwxyz");
  EXPECT_EQ(f->text(), "My save 1abcdefghijk");
  EXPECT_EQ(utf8Length(f->text()), 20);
  f->insert("z");
  EXPECT_EQ(changes.size(), 2u) << "nothing fitted: no change";
  f->deactivate();
  EXPECT_EQ(ends, std::vector<std::string>{"My save 1abcdefghijk"});
  f->deactivate();
  EXPECT_EQ(ends.size(), 1u) << "ending twice tells once";
  f->setTextWithoutNotify("Untitled");
  EXPECT_EQ(changes.size(), 2u);
  f->setText("Other");
  EXPECT_EQ(changes.back(), "Other");
}

// A focused field holds the keyboard for the interface; with none focused the interface lets go
// of its own claim only, so keys typed into another text entry (the ImGui console) stay hidden.
TEST_F(GuiWidgetTest, TheInterfaceHoldsTheKeyboardForAFocusedFieldAndLeavesOtherClaims) {
  auto* f = node("Name", {0, 0}, {300, 60})->addComponent<InputField>();
  Input::injectKey(Key::Space, true);
  frame();
  EXPECT_TRUE(Input::getKey(Key::Space));
  // Activating the field does not claim the keyboard at once in this test's terms: the claim is
  // checked after a frame, when the interface has had its turn.
  f->activate();
  frame();
  EXPECT_FALSE(Input::getKey(Key::Space)) << "the field has the keyboard";
  f->deactivate();
  frame();
  EXPECT_TRUE(Input::getKey(Key::Space));
  // The address of this local serves as the owner's identity, so its value does not matter.
  int console = 0;
  Input::setKeyboardCaptured(&console, true);
  frame();
  frame();
  EXPECT_FALSE(Input::getKey(Key::Space)) << "the console's claim outlives frames without a focused field";
  Input::setKeyboardCaptured(&console, false);
  frame();
  EXPECT_TRUE(Input::getKey(Key::Space));
  Input::injectKey(Key::Space, false);
}

TEST_F(GuiWidgetTest, DropdownClampsAndShowsItsChoice) {
  GameObject* o = node("Material", {0, 0}, {200, 50});
  GameObject* cap = node("Caption", {0, 0}, {180, 40}, o);
  auto* label = cap->addComponent<Text>();
  auto* dd = o->addComponent<Dropdown>();
  dd->options = {"Wood", "Metal", "Glass"};
  dd->captionText = label;
  int fired = 0;
  dd->onValueChanged.addListener([&](int) { ++fired; });
  // Index 9 is past the three options and clamps to the last, 2. The silent setter below still
  // updates the caption, so fired stays at the one event from here.
  dd->setValue(9);
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(label->text, "Glass");
  dd->setValueWithoutNotify(0);
  EXPECT_EQ(label->text, "Wood");
  EXPECT_EQ(fired, 1);
}

TEST_F(GuiWidgetTest, ALongDropdownListScrollsWithinTheScreen) {
  GameObject* o = node("Long", {0, 0}, {200, 60});
  auto* dd = o->addComponent<Dropdown>();
  for (int i = 0; i < 30; ++i) dd->options.push_back("Option " + std::to_string(i));
  // The choice is made before the list opens, since show() uses it to decide which rows are
  // scrolled into view.
  dd->setValueWithoutNotify(20);
  dd->show();
  auto l = dd->listLayout();
  EXPECT_LT(l.rows.size(), 30u);
  EXPECT_GE(l.panel.y, 0.f);
  EXPECT_LE(l.panel.y + l.panel.h, 720.f);
  EXPECT_LE(l.first, 20);
  EXPECT_GT(l.first + int(l.rows.size()), 20) << "the chosen option is in view";
  int first = l.first;
  dd->scrollList(-3);
  EXPECT_EQ(dd->listLayout().first, first - 3);
  // optionAt turns a screen point into an index among all the options, not among the visible rows,
  // so row 0 answers with the scrolled first index.
  EXPECT_EQ(dd->optionAt(dd->listLayout().rows[0].center()), first - 3);
}

TEST_F(GuiWidgetTest, PersistentCallsComeFromTemplatesAndFollowTheClone) {
  // The onClick target "." stands for the template's root: the button sits on the child "Ok", yet
  // the message "Hit" reaches the GuiClickCounter on "Menu".
  auto j = parseJson(R"({"name": "Menu", "components": [{"type": "RectTransform", "sizeDelta": [300, 200]},
      {"type": "GuiClickCounter"}],
    "children": [{"name": "Ok", "components": [
      {"type": "RectTransform", "sizeDelta": [100, 50]}, {"type": "Image"},
      {"type": "Button", "onClick": [{"target": ".", "message": "Hit", "argument": "ok"}]}]}]})");
  ASSERT_TRUE(j);
  std::string err;
  GameObject* tpl = Templates::add(scene, "Menu", *j, &err);
  ASSERT_NE(tpl, nullptr) << err;
  // The streamed front() is evaluated only if the expectation fails, so it does not touch an empty
  // list when there are no problems.
  EXPECT_TRUE(Templates::problems().empty()) << Templates::problems().front();
  GameObject* menu = Templates::spawn(scene, "Menu", {640, 360}, 0, canvasObj);
  ASSERT_NE(menu, nullptr);
  int codeClicks = 0;
  menu->transform().find("Ok")->gameObject().getComponent<Button>()->onClick.addListener([&] { ++codeClicks; });
  tapAt({640, 360});
  EXPECT_EQ(menu->getComponent<GuiClickCounter>()->hits, 1);
  EXPECT_EQ(menu->getComponent<GuiClickCounter>()->lastArg, "ok");
  EXPECT_EQ(tpl->getComponent<GuiClickCounter>()->hits, 0) << "the clone's call targets the clone";
  EXPECT_EQ(codeClicks, 1);
  // a second clone gets the template's calls but not the first clone's code listener
  GameObject* again = scene.instantiate(*menu, Vec3{200, 200, 0}, 0, canvasObj);
  // The clone is made from a menu that was already tapped and may have copied its hit count, so
  // the check counts from whatever it starts with. The two menus are 300 by 200 around (640, 360)
  // and (200, 200), so they do not overlap and a tap reaches one of them.
  int copied = again->getComponent<GuiClickCounter>()->hits;
  tapAt({200, 200});
  EXPECT_EQ(again->getComponent<GuiClickCounter>()->hits, copied + 1);
  EXPECT_EQ(menu->getComponent<GuiClickCounter>()->hits, 1);
  EXPECT_EQ(codeClicks, 1);
}

TEST_F(GuiWidgetTest, ClonedInputFieldsDropTheirCodeFilter) {
  auto* f = node("F", {0, 0}, {200, 50})->addComponent<InputField>();
  // This filter refuses every character. That makes the difference plain: the clone accepts "ok",
  // while the original, which still has the filter, stays empty.
  f->onValidateInput = [](const std::string&, int, char32_t) -> char32_t { return 0; };
  GameObject* copy = scene.instantiate(f->gameObject(), canvasObj);
  auto* g = copy->getComponent<InputField>();
  g->insert("ok");
  EXPECT_EQ(g->text(), "ok");
  f->insert("no");
  EXPECT_EQ(f->text(), "");
}

}  // namespace
