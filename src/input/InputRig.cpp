/*
 * Builds the touch interface in code: a camera, a screen canvas and the CameraMovementForPhone
 * controller, then the panels and buttons around them. Small helpers place rectangles and make
 * labels, buttons and toggles, while the template functions look an object up by name and make it
 * only when it is not found. The controller receives pointers to the panels it drives, and buttons
 * reach their targets by operation name, so those strings must match what the target's components
 * answer to. The canvas has to be the camera's first child, since that is the only place a later
 * lookup checks.
 */
#include "input/InputRig.h"

#include "input/CameraMovementForPhone.h"
#include "input/ClearButtons.h"
#include "input/ContextMenu.h"
#include "input/DesktopControls.h"
#include "input/InputMath.h"
#include "platform/assets/Templates.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Layout.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "saves/InputFieldFoolTest.h"
#include "ui/ConsoleToGUI.h"
#include "ui/ConsoleWindow.h"
#include "ui/ShowDebugText.h"
#include "ui/TimePanel.h"
#include "ui/UISmoothSlide.h"

using eng::GameObject;
using eng::RectTransform;
using eng::Vec2;

namespace {

const eng::Color kPanel{0.09f, 0.10f, 0.12f, 0.86f};

// With both anchors at one point the rectangle does not stretch with its parent, so size is its
// full size and pos is the pivot's offset from the anchor. The help button has anchor and pivot
// {1, 1} and pos {-12, -12}: its top right corner sits 12 units in from the canvas corner.
RectTransform& place(GameObject& o, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  RectTransform& r = eng::rectOf(o);
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  r.setSizeDelta(size);
  r.setAnchoredPosition(pos);
  return r;
}

// Anchors on opposite corners with a zero size delta make the rectangle cover its parent and
// follow its size.
RectTransform& fill(GameObject& o) {
  RectTransform& r = eng::rectOf(o);
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.setSizeDelta({0, 0});
  r.setAnchoredPosition({0, 0});
  return r;
}

GameObject& makeRect(eng::Scene& s, GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  GameObject* o = s.create(name, &parent);
  place(*o, anchor, pivot, pos, size);
  return *o;
}

eng::Text& makeLabel(eng::Scene& s, GameObject& parent, const std::string& text, float fontSize,
                     eng::TextAnchor align = eng::TextAnchor::MiddleCenter) {
  GameObject* o = s.create("Label", &parent);
  fill(*o);
  auto* t = o->addComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->alignment = align;
  // The label lies over the control it names, so it must not take the pointer from it.
  t->raycastTarget = false;
  return *t;
}

void panelBackground(GameObject& o, eng::Color c = kPanel) {
  auto* img = o.addComponent<eng::UiImage>();
  img->color = c;
}

/// A button whose press sends op to the components of target.
eng::Button& makeButton(eng::Scene& s, GameObject& parent, const char* name, const std::string& label, Vec2 anchor,
                        Vec2 pivot, Vec2 pos, Vec2 size, GameObject& target, const std::string& op) {
  GameObject& o = makeRect(s, parent, name, anchor, pivot, pos, size);
  auto* b = o.addComponent<eng::Button>();
  // The call is stored as a target and a name, not as a function pointer. "ToggleHelp", for
  // instance, has to match the name that DesktopControls::describe registers.
  b->onClick.persistent.push_back(eng::PersistentCall{&target, op, {}});
  makeLabel(s, o, label, 24);
  return *b;
}

eng::Toggle& makeToggle(eng::Scene& s, GameObject& parent, const char* name, const std::string& label, bool on,
                        Vec2 pos) {
  GameObject& o = makeRect(s, parent, name, {0, 0}, {0, 0}, pos, {210, 52});
  auto* t = o.addComponent<eng::Toggle>();
  // Sets the starting state without telling listeners, so building the rig does not count as the
  // user flipping the switch.
  t->setIsOnWithoutNotify(on);
  GameObject* l = s.create("Label", &o);
  // The label starts 58 units in, leaving room on its left, and ends at 58 + 150 = 208, inside the
  // 210 wide toggle.
  place(*l, {0, 0.5f}, {0, 0.5f}, {58, 0}, {150, 52});
  auto* text = l->addComponent<eng::Text>();
  text->text = label;
  text->fontSize = 22;
  text->alignment = eng::TextAnchor::MiddleLeft;
  text->raycastTarget = false;
  return *t;
}

/// A panel that rests outside the screen edge given by anchor and slides in by offset.
UISmoothSlide& makeSlidePanel(eng::Scene& s, GameObject& parent, const char* name, Vec2 anchor, Vec2 pivot,
                              Vec2 closedPos, Vec2 size, Vec2 offset) {
  GameObject& o = makeRect(s, parent, name, anchor, pivot, closedPos, size);
  panelBackground(o);
  auto* slide = o.addComponent<UISmoothSlide>();
  // This is an offset from the closed position, not a place on the canvas. The trigger panel is 70
  // high and rests with its top on the bottom screen edge; an offset of 86 leaves it 86 - 70 = 16
  // units above that edge. A panel made taller needs a larger offset to come fully into view.
  slide->targetPos = offset;
  return *slide;
}

GameObject* selectZoneTemplate(eng::Scene& s) {
  // Building a second rig finds the template under the name it was adopted with, so the name here
  // and in adopt must stay the same. The other template functions follow the same pattern.
  if (GameObject* t = eng::Templates::find("SelectZone")) return t;
  GameObject* o = s.create("SelectZone");
  RectTransform& r = eng::rectOf(*o);
  r.setSizeDelta({0, 0});
  auto* img = o->addComponent<eng::UiImage>();
  img->color = {0.98f, 0.62f, 0.24f, 0.22f};
  // The rectangle is drawn under the finger that stretches it, so it must not catch the pointer.
  img->raycastTarget = false;
  img->cornerRadius = 0;
  eng::Templates::adopt(*o, "SelectZone");
  return o;
}

GameObject* containerTemplate(eng::Scene& s) {
  if (GameObject* t = eng::Templates::find("SelectedContainer")) return t;
  GameObject* o = s.create("SelectedContainer");
  eng::Templates::adopt(*o, "SelectedContainer");
  return o;
}

GameObject& magnifier(eng::Scene& s, GameObject& canvas, float size) {
  // Anchored at the canvas centre, because input::magnifierPosition returns positions measured
  // from there.
  GameObject& frame = makeRect(s, canvas, "PointPreview", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size, size});
  // Only a border: the magnifier camera's picture shows through the middle.
  const float b = 4;
  // Anchor and pivot are equal for each strip, so it lies inside the frame along its own side. At
  // size 220 the top strip is 220 wide and 4 high, hanging down from the top edge.
  struct Edge {
    Vec2 anchor, pivot, size;
  } edges[] = {{{0.5f, 1}, {0.5f, 1}, {size, b}},
               {{0.5f, 0}, {0.5f, 0}, {size, b}},
               {{0, 0.5f}, {0, 0.5f}, {b, size}},
               {{1, 0.5f}, {1, 0.5f}, {b, size}}};
  for (auto& e : edges) {
    GameObject& o = makeRect(s, frame, "Edge", e.anchor, e.pivot, {0, 0}, e.size);
    auto* img = o.addComponent<eng::UiImage>();
    img->color = {0.98f, 0.62f, 0.24f, 1};
    img->raycastTarget = false;
    img->cornerRadius = 0;
  }
  return frame;
}

/// One row of a menu: a button with a label that follows its toggle state.
GameObject* menuRowTemplate(eng::Scene& s) {
  if (GameObject* t = eng::Templates::find("ContextMenuButton")) return t;
  GameObject* o = s.create("ContextMenuButton");
  // The width is zero here because the menu's column controls its children's widths. The height
  // leaves out 8 units, the column's spacing, so a row and its gap together take exactly
  // kRowHeight.
  place(*o, {0, 1}, {0.5f, 1}, {0, 0}, {0, ContextMenu::kRowHeight - 8});
  panelBackground(*o, {0.20f, 0.22f, 0.26f, 1});
  o->addComponent<eng::Button>();
  eng::Text& label = makeLabel(s, *o, "", 40);
  // ToggleText goes on the label's own object, beside the Text, not on the button.
  label.gameObject().addComponent<ToggleText>();
  eng::Templates::adopt(*o, "ContextMenuButton");
  return o;
}

/// The window that asks for a save's name.
GameObject* saveDialogTemplate(eng::Scene& s) {
  if (GameObject* t = eng::Templates::find("SaveDialog")) return t;
  GameObject* o = s.create("SaveDialog");
  place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {460, 190});
  panelBackground(*o, {0.09f, 0.10f, 0.12f, 0.96f});
  o->addComponent<SaveFileNameApply>();
  GameObject& caption = makeRect(s, *o, "Caption", {0.5f, 1}, {0.5f, 1}, {0, -8}, {440, 36});
  makeLabel(s, caption, "Name of the save", 24);
  GameObject& field = makeRect(s, *o, "NameField", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {420, 56});
  field.addComponent<eng::InputField>();
  field.addComponent<InputFieldFoolTest>();
  // The press goes to the dialog itself, which carries SaveFileNameApply.
  makeButton(s, *o, "SaveNameOk", "OK", {0.5f, 0}, {0.5f, 0}, {0, 10}, {160, 52}, *o, "ApplySave");
  eng::Templates::adopt(*o, "SaveDialog");
  return o;
}

GameObject* contextMenuTemplate(eng::Scene& s) {
  if (GameObject* t = eng::Templates::find("ContextMenu")) return t;
  GameObject* o = s.create("ContextMenu");
  o->tag = "ContextMenu";
  place(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {330, 580});
  panelBackground(*o, {0.09f, 0.10f, 0.12f, 0.94f});
  GameObject* viewport = s.create("Viewport", o);
  fill(*viewport);
  GameObject* content = s.create("Content", viewport);
  place(*content, {0, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  eng::RectTransform& cr = eng::rectOf(*content);
  // place put both anchors at the top left. Moving anchorMax to the top right makes the content as
  // wide as the viewport while it stays pinned to the top, so it grows downwards.
  cr.anchorMax = {1, 1};
  auto* col = content->addComponent<eng::VerticalLayoutGroup>();
  col->spacing = 8;
  col->childControlWidth = true;
  col->childForceExpandHeight = false;
  // The content's height follows its rows, which gives the scroll rectangle something to scroll
  // once they exceed the menu's 580 units.
  auto* fit = content->addComponent<eng::ContentSizeFitter>();
  fit->verticalFit = eng::FitMode::PreferredSize;
  auto* scroll = o->addComponent<eng::ScrollRect>();
  scroll->horizontal = false;
  scroll->content = &cr;
  scroll->viewport = &eng::rectOf(*viewport);
  auto* m = o->addComponent<ContextMenu>();
  // Making the menu also makes the row and save dialog templates when they are not there yet.
  m->defaultButton = menuRowTemplate(s);
  m->saveConfirmation = saveDialogTemplate(s);
  m->lerpTime = 0.2f;
  // A row with two different labels ends in the name of a check, as "Freeze" does with
  // "FreezeCheck". A row without a check gives the same label twice. The lists further down keep
  // to this form too.
  m->buttons = {
      {"Freeze", "Unfreeze", "Freeze", "Freeze", "FreezeCheck"},
      {"Remove", "Remove", "Remove", "Remove"},
      {"Gravity", "Gravity: on", "Gravity: off", "Gravity", "GravityCheck"},
      {"NoCollide", "Collide again", "No collide", "NoCollide", "NoCollideCheck"},
      {"Copy", "Copy", "Copy", "Copy"},
      {"Save", "Save", "Save", "Save"},
      {"SaveContext", "Name the save", "Name the save", "SaveContext"},
      {"Follow", "Stop following", "Follow", "Follow", "FollowCheck"},
      {"Parent", "Split", "Merge selection", "Parent", "ParentCheck"},
      {"Mirror", "Mirror", "Mirror", "Mirror"},
      {"Active", "Activate", "Activate", "Active"},
      {"ActivationToggle", "Switch off", "Switch on", "ActivationToggle", "ActivationToggleCheck"},
      {"Resize", "Stop resizing", "Resize", "Resize", "ResizeCheck"},
  };
  m->IgniteButton = {{"Ignite", "Put out", "Ignite", "Ignite", "IgniteCheck"}};
  m->buttonsForLiving = {{"TakeOff", "Take off", "Take off", "TakeOff"},
                         {"Sit", "Sit", "Sit", "Sit"},
                         {"Walk", "Walk", "Walk", "Walk"},
                         {"StopAnimations", "Stand still", "Stand still", "StopAnimations"}};
  m->buttonsForWheels = {{"EngageBreaks", "Release brakes", "Brakes", "EngageBreaks", "EngageBreaksCheck"},
                         {"ReverseEngine", "Reverse", "Reverse", "ReverseEngine"}};
  m->BreakableButton = {{"Breakable", "Unbreakable", "Breakable", "Breakable", "BreakableCheck"}};
  eng::Templates::adopt(*o, "ContextMenu");
  return o;
}

/// The undo, redo and clearing buttons (top left) with the clearing panel, and the time panel
/// (bottom right).
void toolPanels(eng::Scene& s, GameObject& canvas, GameObject& cam) {
  // Sits at the middle of the bottom edge, 12 units up. The three buttons are 116 wide with gaps
  // of 8: they start at 8, 132 and 256, and the last ends at 372, leaving 8 of the 380.
  GameObject& bar = makeRect(s, canvas, "UndoPanel", {0.5f, 0}, {0.5f, 0}, {0, 12}, {380, 72});
  panelBackground(bar);
  makeButton(s, bar, "UndoButton", "Undo", {0, 0.5f}, {0, 0.5f}, {8, 0}, {116, 56}, cam, "Undo");
  makeButton(s, bar, "RedoButton", "Redo", {0, 0.5f}, {0, 0.5f}, {132, 0}, {116, 56}, cam, "Redo");

  // The clearing panel drops by its own height once made, to rest above the undo bar; it stays
  // off the screen until the Clear button shows it.
  const float h = 330;
  // After dropping by h the panel's lower edge is at 96. The bar's top is at 12 + 72 = 84, so 12
  // units stay free between them; a change to the bar's height has to be carried over here.
  GameObject& clear = makeRect(s, canvas, "ClearPanel", {0.5f, 0}, {0.5f, 0}, {0, 96 + h}, {300, h});
  panelBackground(clear);
  auto* col = clear.addComponent<eng::VerticalLayoutGroup>();
  col->spacing = 6;
  col->padding = {10, 10, 10, 10};
  col->childControlWidth = true;
  col->childForceExpandHeight = false;
  GameObject* preset = eng::Templates::find("ClearButtonPreset");
  if (!preset) {
    preset = s.create("ClearButtonPreset");
    place(*preset, {0, 1}, {0.5f, 1}, {0, 0}, {280, 58});
    panelBackground(*preset, {0.20f, 0.22f, 0.26f, 1});
    preset->addComponent<eng::Button>();
    makeLabel(s, *preset, "", 24);
    eng::Templates::adopt(*preset, "ClearButtonPreset");
  }
  // The panel is inactive while ClearButtons is added and filled, so the component is switched on
  // only once its preset and button list are in place. Activating it earlier would show it an
  // empty list.
  clear.setActive(false);
  auto* cb = clear.addComponent<ClearButtons>();
  cb->buttonPreset = preset;
  cb->buttons = {{"Clear everything", "ClearEverything"},
                 {"Clear living", "ClearLiving"},
                 {"Clear corpses", "ClearCorpses"},
                 {"Clear gibs", "ClearGibs"},
                 {"Clear decals", "ClearDecals"}};
  clear.setActive(true);
  // The target is the clearing panel, not the camera, because ClearButtons sits there.
  makeButton(s, bar, "ClearButton", "Clear", {0, 0.5f}, {0, 0.5f}, {256, 0}, {116, 56}, clear, "TogglePanel");

  GameObject& time = makeRect(s, canvas, "TimePanel", {1, 0}, {1, 0}, {-12, 12}, {420, 116});
  panelBackground(time);
  auto* tp = time.addComponent<TimePanel>();
  // The three arrays run in parallel: index i gives one button's object name, label and operation,
  // so they must keep the same order and length as the loop bound.
  const char* names[] = {"PlayButton", "PauseButton", "SlowButton", "FastButton"};
  const char* labels[] = {"Play", "Pause", "Slow", "Fast"};
  const char* ops[] = {"Play", "Pause", "Slow", "Fast"};
  // Buttons are 96 wide at steps of 102. The last starts at 8 + 3 * 102 = 314 and ends at 410,
  // inside the 420 wide panel.
  for (int i = 0; i < 4; ++i)
    makeButton(s, time, names[i], labels[i], {0, 0}, {0, 0}, {8.f + float(i) * 102, 8}, {96, 56}, time, ops[i]);
  // Hangs from the top and spans heights 110 down to 70, clear of the buttons, which end at 8 + 56
  // = 64.
  GameObject& state = makeRect(s, time, "TimeState", {0, 1}, {0, 1}, {8, -6}, {404, 40});
  eng::Text& st = makeLabel(s, state, "", 26);
  tp->stateLabel = &st.gameObject();
}

}  // namespace

CameraMovementForPhone& buildInputRig(eng::Scene& scene, GameObject& cam) {
  // An existing controller means the rig is already built. Returning here keeps a second call from
  // adding another set of panels and components.
  if (auto* c = cam.getComponent<CameraMovementForPhone>()) return *c;
  eng::Camera* camera = cam.getComponent<eng::Camera>();
  if (!camera) camera = cam.addComponent<eng::Camera>();
  // Only the default tag is replaced; a tag the scene has already chosen is kept.
  if (cam.tag == "Untagged") cam.tag = "MainCamera";

  // The screen canvas is the camera's first child: menus, the rectangle and the magnifier live there.
  GameObject* canvas = nullptr;
  // Only the first child is examined. A canvas elsewhere under the camera is not used, and a new
  // one is made.
  if (cam.transform().childCount() > 0 && cam.transform().child(0)->gameObject().getComponent<eng::Canvas>())
    canvas = &cam.transform().child(0)->gameObject();
  if (!canvas) {
    canvas = scene.create("Canvas", &cam);
    // Moved to the front because the camera may already have children, and the lookup above checks
    // only the first.
    canvas->transform().setAsFirstSibling();
    canvas->addComponent<eng::Canvas>();
    auto* scaler = canvas->addComponent<eng::CanvasScaler>();
    // The sizes and positions in this rig are in units of this 1280 by 720 canvas; 0.5 weighs
    // width and height equally when it is scaled to the real screen.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
  }

  auto* c = cam.addComponent<CameraMovementForPhone>();
  c->mainCamera = camera;
  c->mainCanvas = canvas;
  // The user setting's default; the settings replace it through SetScrollSensitivity.
  c->scrollSensitivity = 1;
  // Ordinary and floating objects; water areas and helper triggers are left out.
  c->grabMask = (1u << 0) | (1u << 6) | (1u << 8);
  c->selectZone = selectZoneTemplate(scene);
  c->selectedContainer = containerTemplate(scene);
  c->menu = contextMenuTemplate(scene);
  // The canvas may have been there before the rig and carry this component already, so it is added
  // only when absent.
  if (!canvas->getComponent<MenusCloser>()) canvas->addComponent<MenusCloser>();

  // Switches, bottom-left.
  GameObject& switches = makeRect(scene, *canvas, "TouchSwitches", {0, 0}, {0, 0}, {12, 12}, {230, 180});
  panelBackground(switches);
  // The toggles are 52 high, at 8, 64 and 120, so each leaves a gap of 4 to the next, and the top
  // one ends at 172 in a panel of 180.
  c->snapToggle = &makeToggle(scene, switches, "SnapToggle", "Snap", false, {10, 120});
  c->dragToggle = &makeToggle(scene, switches, "DragToggle", "Move camera", true, {10, 64});
  c->previewToggle = &makeToggle(scene, switches, "PreviewToggle", "Magnifier", true, {10, 8});

  // The trigger: rests below the bottom edge, rises while a weapon is held.
  UISmoothSlide& trigger =
      makeSlidePanel(scene, *canvas, "ShootingSlider", {0.5f, 0}, {0.5f, 1}, {0, 0}, {420, 70}, {0, 86});
  {
    // The slider has to be a descendant of the sliding panel: CameraMovementForPhone::Rotate finds
    // it by searching the panel's children.
    GameObject& o = makeRect(scene, trigger.gameObject(), "Slider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -6}, {380, 30});
    auto* sl = o.addComponent<eng::Slider>();
    // It only displays the finger spread that Rotate writes into it, so the user cannot drag it.
    sl->interactable = false;
    GameObject& l = makeRect(scene, trigger.gameObject(), "Caption", {0.5f, 1}, {0.5f, 1}, {0, -2}, {380, 24});
    auto* t = l.addComponent<eng::Text>();
    t->text = "Trigger: spread to fire";
    t->fontSize = 18;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
  }
  c->shootingSlider = &trigger;

  // Unfollow: drops from above the top edge while following.
  UISmoothSlide& unfollow =
      makeSlidePanel(scene, *canvas, "UnfollowMenu", {0.5f, 1}, {0.5f, 0}, {0, 0}, {240, 70}, {0, -82});
  makeButton(scene, unfollow.gameObject(), "UnfollowButton", "Unfollow", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
             {220, 56}, cam, "Unfollow");
  c->UnfollowMenu = &unfollow;

  // Activation: comes in from the right edge while a device is touched.
  UISmoothSlide& act =
      makeSlidePanel(scene, *canvas, "ActivationButtons", {1, 0.5f}, {0, 0.5f}, {0, 0}, {200, 90}, {-212, 0});
  // Sends the same operation that Space calls for a held device that is not a gun.
  makeButton(scene, act.gameObject(), "ActivateButton", "Activate", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {180, 70},
             cam, "ActivateTarget");
  c->activationButtons.emplace_back(&act);

  // The magnifier and its camera (a child of the main camera, after the canvas).
  GameObject& frame = magnifier(scene, *canvas, 220);
  c->pointPreview = &eng::rectOf(frame);
  GameObject* pc = scene.create("PointCamera", &cam);
  auto* pcam = pc->addComponent<eng::Camera>();
  pcam->orthographicSize = 1.2f;
  pcam->depth = 10;
  c->pointCamera = pcam;
  // The frame and its camera both start switched off, so neither the empty border nor the second
  // view shows until they are turned on. They belong together: one without the other gives a
  // border with no picture, or a picture with no border.
  frame.setActive(false);
  pcam->setEnabled(false);

  // The banner: slides down from the top edge.
  UISmoothSlide& banner = makeSlidePanel(scene, *canvas, "DebugText", {0.5f, 1}, {0.5f, 0}, {0, 0}, {760, 64}, {0, -76});
  makeLabel(scene, banner.gameObject(), "", 26);
  banner.gameObject().addComponent<ShowDebugText>();

  // Log console and help, top-right.
  cam.addComponent<ConsoleToGUI>();
  cam.addComponent<ConsoleWindow>();
  // Its controller field stays unset, so it uses the controller on this same camera. The Undo,
  // Redo and help buttons target the camera because this component answers those names.
  cam.addComponent<DesktopControls>();
  // Covers 12 to 68 units below the top edge; the log button starts at 76, which leaves a gap of
  // 8.
  makeButton(scene, *canvas, "HelpButton", "?", {1, 1}, {1, 1}, {-12, -12}, {56, 56}, cam, "ToggleHelp");
  // Beside the screen edge, clear of the on-screen log it opens and closes.
  makeButton(scene, *canvas, "LogButton", "Log", {1, 1}, {1, 1}, {-12, -76}, {80, 56}, cam, "Toggle");

  toolPanels(scene, *canvas, cam);

  // Start from the depth that matches the size.
  eng::Vec3 p = cam.transform().position();
  cam.transform().setPosition(eng::Vec3{p.x, p.y, input::zoomDepth(camera->orthographicSize, c->minZoom, c->maxZoom)});
  return *c;
}
