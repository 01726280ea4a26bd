/*
 * Turns key presses into calls on the touch controller, the undo history and the time panel, and
 * draws the help table with ImGui. onFrame looks up the controller and its held object again on
 * each call; only triggerHeld_ carries over, to remember that Space is holding a gun's trigger.
 * onEnable registers the help window and onDisable removes it through the handle in window_, while
 * showHelp decides whether draw shows anything. The help text and the table both read kRows, so a
 * row added there appears in both.
 */
#include "input/DesktopControls.h"

#include <imgui.h>

#include "humans/HumanController.h"
#include "input/CameraMovementForPhone.h"
#include "mechanics/Mechanic.h"
#include "ui/TimePanel.h"
#include "world/GlobalSetting.h"
#include "world/UndoBehaviour.h"
#include "platform/core/Scene.h"
#include "platform/gui/GuiService.h"
#include "platform/input/Input.h"

REGISTER_COMPONENT(DesktopControls)

namespace {
// An empty touch string marks a row with no touch gesture. It must not be null, because helpText
// reads its first character.
struct HelpRow {
  const char* what;
  const char* touch;
  const char* desktop;
};

constexpr HelpRow kRows[] = {
    {"Move the camera", "drag one finger on empty space", "left-drag on empty space"},
    {"Zoom", "pinch with two fingers", "mouse wheel, or hold + / -"},
    {"Pick up and drag", "touch an object and move", "left-drag an object"},
    {"Turn a held object", "second finger around the first", "right-drag it, or Shift + left-drag"},
    {"Aim a held weapon", "second finger where it should point", "right-drag it, or Shift + left-drag"},
    {"Fire a held weapon", "spread two fingers to half the screen", "Ctrl + left-drag it, spread far"},
    {"Activate a held device", "its activation button", "hold it and press Space"},
    {"Fire a held gun", "the rotation handle pulled away", "hold it and keep Space down"},
    {"Undo / redo", "the Undo and Redo buttons", "Ctrl+Z / Ctrl+Y or Ctrl+Shift+Z"},
    {"Pause and resume", "the time panel", "P"},
    {"Remove", "context menu, Remove", "Delete (what is held or selected)"},
    {"Context menu", "hold an object still 0.2 s, or double tap", "hold the button still, or double-click"},
    {"Select an area", "hold empty space still 0.2 s, then drag", "hold the button still, then drag"},
    {"Move a selection", "stop time, drag a selected object", "stop time, left-drag a selected object"},
    {"Log on screen", "the Log button", "the Log button"},
    {"Console", "", "` (backquote)"},
    {"This help", "the ? button", "F1"},
};
}  // namespace

void DesktopControls::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("showHelp", showHelp);
  v("controller", controller);
}

const std::string& DesktopControls::helpText() {
  // Built once, on the first call, so the returned reference stays valid afterwards.
  static const std::string text = [] {
    std::string s;
    // The "; " is added only when there is a touch text: the console row becomes "Console: `
    // (backquote)", with no stray separator.
    for (auto& r : kRows) s += std::string(r.what) + ": " + r.touch + (r.touch[0] ? "; " : "") + r.desktop + "\n";
    return s;
  }();
  return text;
}

void DesktopControls::onEnable() {
  // The callback keeps a Ref and checks it on each call instead of capturing a raw this.
  eng::Ref<DesktopControls> self(this);
  window_ = scene().service<eng::GuiService>().addDebugWindow([self] {
    if (auto* d = self.get()) d->draw();
  });
}

void DesktopControls::onDisable() {
  // Zero means no window. The GUI service may already be gone, so it is looked up with findService
  // and tested; window_ is cleared either way.
  if (window_)
    if (auto* gui = scene().findService<eng::GuiService>()) gui->removeDebugWindow(window_);
  window_ = 0;
}

void DesktopControls::ToggleHelp() { showHelp = !showHelp; }

CameraMovementForPhone* DesktopControls::controllerComponent() {
  // With no controller set, this falls back to its own object, which suits buildInputRig: it adds
  // both components to the camera.
  eng::GameObject* obj = controller ? controller.get() : &gameObject();
  return obj ? obj->getComponent<CameraMovementForPhone>() : nullptr;
}

void DesktopControls::Undo() {
  if (UndoBehaviour* u = GlobalSetting::undoBehaviour.get()) u->Undo();
}

void DesktopControls::Redo() {
  if (UndoBehaviour* u = GlobalSetting::undoBehaviour.get()) u->Redo();
}

void DesktopControls::DeleteSelected() {
  CameraMovementForPhone* c = controllerComponent();
  if (!c) return;
  if (eng::GameObject* held = c->GOtarget.get()) {
    // The held pointer was read beforehand, so the removal below does not depend on GOtarget after
    // the reset.
    c->ResetValues();
    eng::GameObject* gone = held->getComponent<HumanController>() ? &held->transform().root().gameObject() : held;
    scene().destroy(gone);
    return;
  }
  // Entries whose object no longer exists are skipped, and the list is then emptied so it keeps no
  // references to destroyed objects.
  for (auto& r : c->selectedObjects)
    if (eng::GameObject* o = r.get()) scene().destroy(o);
  c->selectedObjects.clear();
}

void DesktopControls::onFrame() {
  using eng::Input;
  using eng::Key;
  if (Input::getKeyDown(Key::F1)) ToggleHelp();
  CameraMovementForPhone* c = controllerComponent();
  eng::GameObject* held = c ? c->GOtarget.get() : nullptr;
  bool gun = false;
  if (held)
    for (Mechanic* m : held->getComponents<Mechanic>()) gun = gun || m->heldTrigger() == Mechanic::HeldTrigger::Input;
  // Space: a held gun fires while the key is down; any other held device is activated once.
  if (Input::getKeyDown(Key::Space) && c) {
    if (gun) {
      Mechanic::pullHeldTrigger(*held, true);
      triggerHeld_ = true;
    } else {
      c->ActivateTarget();
    }
  }
  // The trigger is let go when Space comes up or when no gun is held any more; gun is false with
  // nothing held, and then only the flag is cleared.
  if (triggerHeld_ && (!Input::getKey(Key::Space) || !gun)) {
    if (held) Mechanic::pullHeldTrigger(*held, false);
    triggerHeld_ = false;
  }
  if (Input::ctrlHeld()) {
    // Shift decides what Z does: Ctrl+Shift+Z fails this test and falls through to Redo.
    if (Input::getKeyDown(Key::Z) && !Input::shiftHeld()) Undo();
    else if (Input::getKeyDown(Key::Y) || (Input::getKeyDown(Key::Z) && Input::shiftHeld())) Redo();
  } else if (Input::getKeyDown(Key::P)) {
    if (auto* panel = scene().findObjectOfType<TimePanel>()) panel->TogglePause();
  }
  if (Input::getKeyDown(Key::Delete)) DeleteSelected();
}

void DesktopControls::draw() {
  if (!showHelp) return;
  ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowBgAlpha(0.92f);
  if (ImGui::Begin("Controls  (F1)", &showHelp, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings)) {
    if (ImGui::BeginTable("controls", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) {
      ImGui::TableSetupColumn("");
      ImGui::TableSetupColumn("Touch");
      ImGui::TableSetupColumn("Mouse and keyboard");
      ImGui::TableHeadersRow();
      for (auto& r : kRows) {
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(r.what);
        ImGui::TableSetColumnIndex(1);
        ImGui::TextUnformatted(r.touch);
        ImGui::TableSetColumnIndex(2);
        ImGui::TextUnformatted(r.desktop);
      }
      ImGui::EndTable();
    }
  }
  // ImGui needs End after every Begin, even one that returned false, whereas EndTable belongs only
  // to a BeginTable that returned true.
  ImGui::End();
}
