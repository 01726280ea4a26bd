/*
 * Builds the constraint tool's interface in code: the button that carries the tool, the sliding
 * panel of kinds and the static body used as the world's end of links. buildConstraintRig does the
 * work, placing each element through the small helpers above it and taking captions and icons from
 * kKinds. A kind's number is its row in that table, and ConstraintSelect, IconConstraint and the
 * name lookups share it. Presses are wired as persistent calls that name a method as text. The
 * finished tool is stored in GlobalSetting, which makes later calls return it instead of building
 * a second one.
 */
#include "constraints/ConstraintRig.h"

#include <filesystem>

#include "constraints/ConstraintController.h"
#include "constraints/ConstraintSelect.h"
#include "constraints/IconConstraint.h"
#include "constraints/Link.h"
#include "input/CameraMovementForPhone.h"
#include "input/RotateObject.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Toggle.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "ui/UISmoothSlide.h"
#include "world/GlobalSetting.h"

using eng::GameObject;
using eng::Vec2;

namespace {

// One row per kind: the object name of its panel button, the caption and the sprite. The row index
// is the kind's ID, so moving a row changes what each ID shows.
struct KindInfo {
  const char* button;
  const char* name;
  const char* icon;
};
// By kind, 0 to 13.
constexpr KindInfo kKinds[] = {
    {"KindOff", "Off", "icon_link_off"},
    {"KindDelete", "Delete", "icon_link_delete"},
    {"KindRope", "Rope", "icon_link_rope"},
    {"KindBreakableRope", "Breakable rope", "icon_link_rope_breakable"},
    {"KindRod", "Rod", "icon_link_rod"},
    {"KindBreakableRod", "Breakable rod", "icon_link_rod_breakable"},
    {"KindWeld", "Weld", "icon_link_weld"},
    {"KindBreakableWeld", "Breakable weld", "icon_link_weld_breakable"},
    {"KindActivate", "Activate", "icon_link_activate"},
    {"KindSpring", "Spring", "icon_link_spring"},
    {"KindPin", "Pin", "icon_link_pin"},
    {"KindBreakablePin", "Breakable pin", "icon_link_pin_breakable"},
    {"KindLevitate", "Levitate", "icon_link_levitate"},
    {"KindWire", "Wire", "icon_link_wire"},
};
// Taken from the table so the bounds checks follow it; kPanelOrder is a separate list, and a new
// row gets no button until its index is added there.
constexpr int kKindCount = int(sizeof(kKinds) / sizeof(kKinds[0]));
// The order of the panel: the links first, then the kinds that act on one object.
constexpr int kPanelOrder[] = {0, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 1, 8, 12};
// The link templates in the tool's order (the wire's is the devices' ActivationRope).
const char* const kLinkTemplates[] = {"LinkRope",          "LinkBreakableRope", "LinkRod", "LinkBreakableRod",
                                      "LinkWeld",          "LinkBreakableWeld", "LinkSpring", "LinkPin",
                                      "LinkBreakablePin", "ActivationRope"};

const eng::Color kPanel{0.09f, 0.10f, 0.12f, 0.86f};
const eng::Color kCell{0.16f, 0.18f, 0.21f, 0.95f};

// Creates a child of fixed size: both anchors sit on one point, so the size delta is the full
// size. pos runs from that anchor to the pivot with y upwards, so {1, 1}, {1, 1}, {-12, -144} puts
// the top right corner 12 left of and 144 below the parent's.
GameObject& rect(eng::Scene& s, GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 pos,
                 Vec2 size) {
  GameObject* o = s.create(name, &parent);
  eng::RectTransform& r = eng::rectOf(*o);
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.setSizeDelta(size);
  r.setAnchoredPosition(pos);
  return *o;
}

// Aspect is kept only for a named sprite; a plain background has to fill its whole rectangle.
eng::UiImage& image(GameObject& o, const std::string& sprite, eng::Color c = eng::Color::white()) {
  auto* img = o.addComponent<eng::UiImage>();
  img->sprite = sprite;
  img->color = c;
  img->preserveAspect = !sprite.empty();
  return *img;
}

// Anchored to the parent's bottom centre, so pos.y counts up from the bottom edge. The label takes
// no raycasts, which leaves the press to the button beneath it.
eng::Text& text(eng::Scene& s, GameObject& parent, const std::string& t, float size, Vec2 pos, Vec2 box) {
  GameObject& o = rect(s, parent, "Label", {0.5f, 0}, {0.5f, 0}, pos, box);
  auto* x = o.addComponent<eng::Text>();
  x->text = t;
  x->fontSize = size;
  x->alignment = eng::TextAnchor::MiddleCenter;
  x->raycastTarget = false;
  return *x;
}

// Reuses the body while it is alive and otherwise makes and registers a new one. It is static so
// that links tied to it cannot drag it.
GameObject* defaultBody(eng::Scene& scene) {
  if (GameObject* b = GlobalSetting::defaultConstraintBody.get()) return b;
  GameObject* b = scene.create("DefaultConstraintBody");
  auto* rb = b->addComponent<eng::Rigidbody2D>();
  rb->setBodyType(eng::BodyType::Static);
  GlobalSetting::defaultConstraintBody = b;
  return b;
}

// Made once: adopting it under its name lets the next call find it instead of creating another.
GameObject* rotationBallTemplate(eng::Scene& s) {
  if (GameObject* t = eng::Templates::find("RotationBall")) return t;
  GameObject* o = s.create("RotationBall");
  eng::RectTransform& r = eng::rectOf(*o);
  r.setSizeDelta({100, 100});
  image(*o, "rotation_handle");
  o->addComponent<RotateObject>();
  eng::Templates::adopt(*o, "RotationBall");
  return o;
}

eng::Toggle* findToggle(GameObject& canvas, const std::string& name) {
  for (eng::Toggle* t : canvas.getComponentsInChildren<eng::Toggle>(true))
    if (t->gameObject().name == name) return t;
  return nullptr;
}

}  // namespace

// The error_code overload reports failure without throwing, and the path is then used as given.
// Normalising folds steps such as "a/../b" into "b" before the address is made.
std::string linksHelpUrl() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(eng::assetsDir() + "/help/links.html", ec);
  return Link::fileUrl((ec ? std::filesystem::path(eng::assetsDir() + "/help/links.html") : p).lexically_normal().string());
}

const char* constraintKindButtonName(int k) { return k >= 0 && k < kKindCount ? kKinds[k].button : ""; }
const char* constraintKindName(int k) { return k >= 0 && k < kKindCount ? kKinds[k].name : ""; }

// Does nothing but return the registered tool when there is one; cam is then ignored.
ConstraintController& buildConstraintRig(eng::Scene& scene, GameObject& cam) {
  if (auto* existing = GlobalSetting::defaultConstraintController.get()) return *existing;
  // Called for its effect: it fills GlobalSetting::defaultConstraintBody, which joints held to the
  // world rely on.
  GameObject* world = defaultBody(scene);
  (void)world;
  // The first child is taken as the canvas without a check; a camera with no children serves as
  // the parent itself.
  GameObject* canvas = cam.transform().childCount() > 0 ? &cam.transform().child(0)->gameObject() : &cam;

  // The tool's button, at the right edge under the help and log buttons: it shows the kind.
  GameObject& button = rect(scene, *canvas, "ConstraintButton", {1, 1}, {1, 1}, {-12, -144}, {92, 100});
  image(button, "", kPanel);
  auto* tool = button.addComponent<ConstraintController>();
  tool->mainCamera = cam.getComponent<eng::Camera>();
  tool->snapToggle = findToggle(*canvas, "SnapToggle");
  for (const char* name : kLinkTemplates) {
    GameObject* t = eng::Templates::find(name);
    // A missing template is logged but still takes its slot as an empty reference, so the later
    // templates keep their positions in the list.
    if (!t) eng::Log::error(std::string("Constraint tool: no template ") + name);
    tool->constraints.emplace_back(t);
  }
  tool->ropePreview = eng::Templates::find("LinkPreview");
  tool->DeleteEffect = eng::Templates::find("DeleteEffect");
  tool->rotationBall = rotationBallTemplate(scene);

  GameObject& icon = rect(scene, button, "Icon", {0.5f, 1}, {0.5f, 1}, {0, -6}, {64, 64});
  auto* shows = button.addComponent<IconConstraint>();
  shows->controller = tool;
  shows->image = &image(icon, kKinds[0].icon);
  shows->label = &text(scene, button, kKinds[0].name, 15, {0, 2}, {90, 26});
  // Filled in table order, because IconConstraint indexes both lists with the selected kind.
  for (const KindInfo& k : kKinds) {
    shows->icons.emplace_back(k.icon);
    shows->names.emplace_back(k.name);
  }

  // The panel of kinds: rests beyond the right edge and slides in beside the button.
  constexpr float kCellSize = 86, kGap = 6, kTitle = 30;
  constexpr int kCols = 7, kRows = 2;
  // Seven columns and two rows give 7 * 92 + 6 = 650 wide and 2 * 92 + 6 + 30 = 220 high.
  const Vec2 size{kCols * (kCellSize + kGap) + kGap, kRows * (kCellSize + kGap) + kGap + kTitle};
  // With travel 780 the panel's right edge rests 772 right of the button's left edge, so its left
  // edge is at 122, past the canvas edge at 92 + 12 = 104. Shifted by -travel, the right edge ends
  // 8 left of the button.
  const float travel = size.x + 130;
  GameObject& panel = rect(scene, button, "ConstraintPanel", {0, 1}, {1, 1}, {travel - 8, 0}, size);
  image(panel, "", kPanel);
  auto* slide = panel.addComponent<UISmoothSlide>();
  slide->targetPos = {-travel, 0};
  {
    // The width leaves out 24 for margins and 70 for the Help button and its gap, so the title
    // ends at 568 and Help begins at 580.
    GameObject& title = rect(scene, panel, "Title", {0, 1}, {0, 1}, {12, -2}, {size.x - 24 - 70, kTitle});
    auto* t = title.addComponent<eng::Text>();
    t->text = "Links: pick a kind, then drag from one object to another or to empty space";
    t->fontSize = 16;
    t->alignment = eng::TextAnchor::MiddleLeft;
    t->raycastTarget = false;
  }
  {
    // The help page on links, in the browser.
    GameObject& help = rect(scene, panel, "LinkHelp", {1, 1}, {1, 1}, {-kGap, -3}, {64, kTitle - 4});
    image(help, "", kCell);
    auto* press = help.addComponent<eng::Button>();
    press->onClick.persistent.push_back(eng::PersistentCall{&help, "Go", {}});
    help.addComponent<Link>()->url = linksHelpUrl();
    text(scene, help, "Help", 15, {0, 0}, {64, kTitle - 4});
  }
  int cell = 0;
  for (int k : kPanelOrder) {
    // Cells fill row by row. Cell 8 holds kind 10, in column 1 of row 1: x = 6 + 92 = 98 and y =
    // -(30 + 6 + 92) = -128.
    int col = cell % kCols, row = cell / kCols;
    ++cell;
    Vec2 pos{kGap + col * (kCellSize + kGap), -(kTitle + kGap + row * (kCellSize + kGap))};
    GameObject& b = rect(scene, panel, kKinds[k].button, {0, 1}, {0, 1}, pos, {kCellSize, kCellSize});
    image(b, "", kCell);
    auto* press = b.addComponent<eng::Button>();
    press->onClick.persistent.push_back(eng::PersistentCall{&b, "Select", {}});
    auto* sel = b.addComponent<ConstraintSelect>();
    // The ID is the kind, not the cell number; the two differ from the second cell on.
    sel->ID = k;
    sel->main = &button;
    GameObject& pic = rect(scene, b, "Icon", {0.5f, 1}, {0.5f, 1}, {0, -4}, {58, 58});
    image(pic, kKinds[k].icon).raycastTarget = false;
    text(scene, b, kKinds[k].name, 13, {0, 1}, {kCellSize, 22});
  }
  auto* open = button.addComponent<eng::Button>();
  open->onClick.persistent.push_back(eng::PersistentCall{&panel, "Toggle", {}});

  // From here on a further call returns this tool.
  GlobalSetting::defaultConstraintController = tool;
  if (auto* touch = cam.getComponent<CameraMovementForPhone>()) touch->constraintController = tool;
  return *tool;
}
