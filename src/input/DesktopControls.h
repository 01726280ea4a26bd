#pragma once
/// The desktop's side of the touch controls: a help window listing how the mouse, the wheel and
/// the keyboard reach every gesture (F1 or the "?" button shows it), and the keys that stand in for
/// a second hand (Space presses the activation buttons of the held device, or holds the trigger of
/// a held gun), and the desktop's shortcuts: Ctrl+Z undo, Ctrl+Y or Ctrl+Shift+Z redo, P pause and
/// resume, Delete removes what is held or selected.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class DesktopControls : public eng::Component {
  COMPONENT(DesktopControls, eng::Component)
 public:
  DesktopControls() = default;
  DesktopControls(const DesktopControls& o) : Component(o), showHelp(o.showHelp), controller(o.controller) {}
  bool showHelp = false;
  /// The object with the touch controller; this object when unset.
  eng::Ref<eng::GameObject> controller;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) {
    t.message("ToggleHelp", &DesktopControls::ToggleHelp);
    t.message("Undo", &DesktopControls::Undo);
    t.message("Redo", &DesktopControls::Redo);
    t.message("DeleteSelected", &DesktopControls::DeleteSelected);
  }
  void onEnable();
  void onDisable();
  void onFrame();

  /// Shows or hides the help window.
  void ToggleHelp();
  /// The world's undo and redo.
  void Undo();
  void Redo();
  /// Removes the held object (a held limb takes its human) or, with nothing held, the selection.
  void DeleteSelected();
  /// The help text: one "what  how" pair per line.
  static const std::string& helpText();

 private:
  void draw();
  class CameraMovementForPhone* controllerComponent();
  int window_ = 0;
  bool triggerHeld_ = false;
};
