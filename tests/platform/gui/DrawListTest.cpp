// What the service hands the renderer, and what the console's `ui` command shows.
#include "platform/gui/Gui.h"
#include "platform/gui/GuiFixture.h"
#include "platform/gui/InputField.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

using namespace eng;
using Kind = GuiDrawCmd::Kind;

namespace {

// Checks both views of the interface tree: the flat command list made for the renderer and the
// text or JSON dump of the same objects. The tests build objects under the fixture's canvas, whose
// centre is (640, 360) with y up, then look commands up by kind and by the name of the object that
// produced them. A list is a snapshot, so it has to be built again after an object changes.
class GuiDrawListTest : public guitest::GuiFixture {
 protected:
  // Neighbouring commands from one object collapse into a single name. An object that emits again
  // after its children would still be listed twice.
  std::vector<std::string> sources() {
    std::vector<std::string> out;
    for (auto& c : gui->buildDrawList())
      if (c.source && (out.empty() || out.back() != c.source->name)) out.push_back(c.source->name);
    return out;
  }
  // The result points into cmds, so it is good only while that vector lives and is not reassigned.
  // A temporary list works for a comparison with nullptr in the same expression.
  const GuiDrawCmd* find(const std::vector<GuiDrawCmd>& cmds, Kind k, const std::string& name) {
    for (auto& c : cmds)
      if (c.kind == k && c.source && c.source->name == name) return &c;
    return nullptr;
  }
};

TEST_F(GuiDrawListTest, SiblingOrderIsDrawingOrderAndInactiveIsNotDrawn) {
  GameObject* back = node("Back", {0, 0}, {500, 500});
  back->addComponent<UiImage>()->color = {0, 0, 0, 0.5f};
  GameObject* a = node("A", {0, 0}, {100, 100}, back);
  a->addComponent<UiImage>();
  node("B", {0, 0}, {100, 100}, back)->addComponent<UiImage>();
  GameObject* c = node("C", {0, 0}, {100, 100}, back);
  c->addComponent<UiImage>();
  // The order is a depth-first walk: a parent, then its children from first to last.
  EXPECT_EQ(sources(), (std::vector<std::string>{"Back", "A", "B", "C"}));
  c->transform().setAsFirstSibling();
  a->setActive(false);
  EXPECT_EQ(sources(), (std::vector<std::string>{"Back", "C", "B"}));
  // a second canvas sorted above the first draws after it
  GameObject* top = scene.create("Top");
  top->addComponent<Canvas>()->sortingOrder = 5;
  node("Over", {0, 0}, {10, 10}, top)->addComponent<UiImage>();
  // With 9 against 5 the fixture's canvas draws last although it was created first, so
  // sortingOrder decides.
  canvas->sortingOrder = 9;
  EXPECT_EQ(sources(), (std::vector<std::string>{"Over", "Back", "C", "B"}));
}

TEST_F(GuiDrawListTest, ShapesCarryScreenPlaceColourAndScaledSizes) {
  canvas->scaleFactor = 2;
  GameObject* p = node("Panel", {0, 0}, {100, 50});
  p->addComponent<UiImage>()->color = {1, 0, 0, 1};
  GameObject* icon = node("Icon", {0, 0}, {20, 20}, p);
  icon->addComponent<UiImage>()->sprite = "ui/gear";
  GameObject* label = node("Label", {0, 0}, {100, 50}, p);
  auto* t = label->addComponent<Text>();
  t->text = "Settings";
  t->fontSize = 18;
  t->alignment = TextAnchor::MiddleCenter;
  auto cmds = gui->buildDrawList();
  const GuiDrawCmd* panel = find(cmds, Kind::Rect, "Panel");
  ASSERT_NE(panel, nullptr);
  // One canvas unit is 2 px here, so 100 x 50 becomes 200 x 100, and the corner falls at 640 - 100
  // = 540 and 360 - 50 = 310.
  guitest::expectRect(panel->box, {540, 310, 200, 100});
  EXPECT_EQ(panel->color, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(panel->rounding, gui->theme().rounding * 2, 1e-4f) << "rounding scales with the canvas";
  const GuiDrawCmd* img = find(cmds, Kind::Image, "Icon");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->sprite, "ui/gear");
  const GuiDrawCmd* txt = find(cmds, Kind::Text, "Label");
  ASSERT_NE(txt, nullptr);
  EXPECT_EQ(txt->text, "Settings");
  EXPECT_NEAR(txt->fontPx, 36, 1e-4f);
  EXPECT_EQ(txt->align, TextAnchor::MiddleCenter);
}

TEST_F(GuiDrawListTest, ControlsShowTheirStateAndViewsClipTheirContent) {
  GameObject* tg = node("Gore", {-300, 0}, {200, 60});
  auto* toggle = tg->addComponent<Toggle>();
  GameObject* check = node("Check", {-80, 0}, {30, 30}, tg);
  check->addComponent<UiImage>();
  toggle->graphic = check->getComponent<UiImage>();
  EXPECT_NE(find(gui->buildDrawList(), Kind::Rect, "Check"), nullptr);
  toggle->setIsOn(false);
  EXPECT_EQ(find(gui->buildDrawList(), Kind::Rect, "Check"), nullptr) << "the mark hides while off";

  // controls without graphics of their own get the theme's look
  node("Plain", {0, 200}, {200, 60})->addComponent<Button>();
  auto* slider = node("Volume", {0, 100}, {300, 40})->addComponent<Slider>();
  slider->setValue(0.5f);
  auto* field = node("Name", {0, -100}, {300, 60})->addComponent<InputField>();
  field->placeholder = "Untitled";
  auto cmds = gui->buildDrawList();
  EXPECT_NE(find(cmds, Kind::Rect, "Plain"), nullptr);
  ASSERT_NE(find(cmds, Kind::Circle, "Volume"), nullptr);
  EXPECT_NEAR(find(cmds, Kind::Circle, "Volume")->box.center().x, 640, 1e-3f) << "the knob sits at the value";
  // While it is empty and unfocused, the field is drawn as plain text showing the placeholder,
  // with no Field command.
  ASSERT_NE(find(cmds, Kind::Text, "Name"), nullptr);
  EXPECT_EQ(find(cmds, Kind::Text, "Name")->text, "Untitled");
  EXPECT_EQ(find(cmds, Kind::Field, "Name"), nullptr);
  field->activate();
  cmds = gui->buildDrawList();
  ASSERT_NE(find(cmds, Kind::Field, "Name"), nullptr) << "a focused field shows where to edit";
  EXPECT_EQ(find(cmds, Kind::Field, "Name")->field, field);

  GameObject* view = node("View", {300, 0}, {200, 200});
  view->addComponent<ScrollRect>();
  node("Row", {0, 0}, {180, 50}, view)->addComponent<UiImage>();
  cmds = gui->buildDrawList();
  // Commands of these two objects are kept in order, so the exact comparison shows Row's rectangle
  // inside one clip pair and nothing drawn for View itself, which has no image.
  std::vector<Kind> around;
  for (auto& c : cmds)
    if (c.source && (c.source->name == "View" || c.source->name == "Row")) around.push_back(c.kind);
  EXPECT_EQ(around, (std::vector<Kind>{Kind::PushClip, Kind::Rect, Kind::PopClip}));
}

TEST_F(GuiDrawListTest, DumpListsTheTreeWithRectanglesAndState) {
  GameObject* menu = node("Menu", {0, 0}, {400, 300});
  menu->addComponent<UiImage>();
  GameObject* play = node("Play", {0, 50}, {200, 80}, menu);
  play->addComponent<UiImage>();
  play->addComponent<Button>();
  node("Label", {0, 0}, {200, 80}, play)->addComponent<Text>()->text = "Play";
  node("Mute", {0, -50}, {200, 80}, menu)->addComponent<Toggle>()->setIsOn(false);
  GameObject* closed = node("Closed", {0, 0}, {10, 10}, menu);
  node("Deep", {0, 0}, {10, 10}, closed);
  // Deep stays active itself; it is missing from the dump because the walk stops at its inactive
  // parent.
  closed->setActive(false);
  std::string text = Gui::dumpTree(scene);
  EXPECT_NE(text.find("Canvas [Canvas]"), std::string::npos) << text;
  // A level indents by two spaces, so Play, below Canvas and Menu, has four. Its centre is at 360
  // + 50 = 410 and its lower edge at 410 - 40 = 370.
  EXPECT_NE(text.find("    Play [Image Button] rect=(540, 370, 200, 80)"), std::string::npos) << text;
  EXPECT_NE(text.find("      Label [Text] rect=(540, 370, 200, 80) text=\"Play\""), std::string::npos) << text;
  EXPECT_NE(text.find("Mute [Toggle] rect=(540, 270, 200, 80) isOn=false"), std::string::npos) << text;
  EXPECT_NE(text.find("Closed (inactive)"), std::string::npos) << text;
  EXPECT_EQ(text.find("Deep"), std::string::npos) << "children of inactive objects are left out";

  auto j = parseJson(Gui::dumpTree(scene, true));
  ASSERT_TRUE(j && j->is_array());
  // The first array entry is the canvas and its first child is Menu. Children keep sibling order,
  // so Play is 0 and Mute is 1.
  const Json& m = (*j)[0]["children"][0];
  EXPECT_EQ(m["name"], "Menu");
  EXPECT_EQ(m["children"][0]["name"], "Play");
  EXPECT_EQ(m["children"][0]["rect"], Json::array({540.f, 370.f, 200.f, 80.f}));
  EXPECT_EQ(m["children"][1]["isOn"], false);
}

}  // namespace
