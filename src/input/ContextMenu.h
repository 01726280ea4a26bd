#pragma once
/// The context menu of one object, or of the whole selection when the object is part of it: a
/// small panel of actions that opens next to the finger after a hold or a double tap. It grows
/// open (kept inside the screen), lists the common actions and those that suit the object
/// (burnable objects, humans, vehicles, breakable objects), shows each toggle's current state, runs the
/// chosen action on the object or the selection, and shrinks away. It closes by itself when the
/// camera moves or its object goes.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"

class CameraMovementForPhone;

/// One row of the menu: its object name (by which its check finds it), the label for the on and
/// off state, the action run when pressed and the optional check run when it is made.
struct MenuButton : eng::Record {
  std::string name, textOn, textOff, func, checkFunc;
  MenuButton() = default;
  MenuButton(std::string n, std::string on, std::string off, std::string f, std::string check = {})
      : name(std::move(n)), textOn(std::move(on)), textOff(std::move(off)), func(std::move(f)),
        checkFunc(std::move(check)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("textOn", textOn);
    v("textOff", textOff);
    v("func", func);
    v("checkFunc", checkFunc);
  }
};

/// A button label that shows textOn while toggle is set and textOff otherwise.
class ToggleText : public eng::Component {
  COMPONENT(ToggleText, eng::Component)
 public:
  std::string textOn, textOff;
  bool toggle = false;
  void visit(eng::FieldVisitor& v) override;
  void onFrame();
};

/// On the screen canvas: closes open context menus.
class MenusCloser : public eng::Component {
  COMPONENT(MenusCloser, eng::Component)
 public:
  /// Closes every open menu (canvas children tagged "ContextMenu") but the last `keep` of them.
  void CloseMenus(int keep);
};

class ContextMenu : public eng::Component {
  COMPONENT(ContextMenu, eng::Component)
 public:
  /// The object the menu acts on, and the object of the collider under the finger (a merged child
  /// itself while trg is its root).
  eng::Ref<eng::GameObject> trg, origin;
  std::vector<MenuButton> buttons, IgniteButton, buttonsForLiving, buttonsForWheels, BreakableButton;
  /// The template of one row (a Button with a Text label child) and of the resize handle; the
  /// window that asks for a save's name.
  eng::Ref<eng::GameObject> defaultButton, resizeCross, saveConfirmation;
  eng::Ref<eng::GameObject> FreezeEffect, UnfreezeEffect, GravityOn, GravityOff, DeleteEffect;
  /// Seconds of real time to grow or shrink.
  float lerpTime = 0.2f;
  bool isClosing = false;
  float startTime = 0;
  eng::Vec2 startSize, targetSize;
  eng::Vec3 lastCameraPosition;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();

  /// Starts shrinking; the panel removes itself at size zero.
  void Close();

  // ---- actions (each closes the menu but SaveContext) ----
  void Parent();
  void Copy();
  void Save();
  void SaveContext();
  void Follow();
  void Remove();
  void Mirror();
  void Freeze();
  void Active();
  void Gravity();
  void NoCollide();
  void Resize();
  void Ignite();
  void Breakable();
  void ActivationToggle();
  void Sit();
  void Walk();
  void StopAnimations();
  void TakeOff();
  void EngageBreaks();
  void ReverseEngine();

  // ---- checks: set the label's state of the button of that name ----
  void ParentCheck();
  void FollowCheck();
  void FreezeCheck();
  void GravityCheck();
  void NoCollideCheck();
  void ResizeCheck();
  void IgniteCheck();
  void BreakableCheck();
  void ActivationToggleCheck();
  void EngageBreaksCheck();

  /// Row height of the panel, in canvas units; it shows at most four rows at once.
  static constexpr float kRowHeight = 145;
  /// The panel's target size for this many common actions.
  static eng::Vec2 targetSizeFor(float width, size_t commonButtons);
  /// The anchored position that keeps a panel of size `size` wholly inside a parent of size
  /// `parent` (both centred anchors and pivots).
  static eng::Vec2 clampInside(eng::Vec2 pos, eng::Vec2 size, eng::Vec2 parent);
  /// The objects an action acts on: the selection when it holds trg (or, for the actions that
  /// need only a selection, when it is not empty), else trg alone.
  std::vector<eng::GameObject*> targets(bool selectionOnly = false) const;

 private:
  CameraMovementForPhone* controller() const;
  bool actsOnSelection() const;
  bool selectionEmpty() const;
  eng::GameObject* container() const;
  void addButtons(const std::vector<MenuButton>& list);
  void setToggle(const char* button, bool on);
  void playEffect(const eng::Ref<eng::GameObject>& effect);
  void animate(const char* trigger, int index);
  void saveAs(const std::string& name);
  /// The distinct roots the vehicle actions act on.
  std::vector<eng::GameObject*> vehicleRoots() const;
};
