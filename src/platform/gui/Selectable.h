#pragma once
/// Controls the player presses. A Selectable catches touches at its rectangle (whether or not it
/// is interactable, so a disabled control still shields the world) and tints its graphic by
/// state. A control without a Graphic of its own is drawn in the theme's style.
#include "platform/gui/EventHandlers.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/UiEvent.h"

namespace eng {

class Selectable : public Component, public IPointerDownHandler {
  COMPONENT(Selectable, Component)
 public:
  Selectable() = default;
  Selectable(const Selectable& o);
  bool interactable = true;
  /// The graphic tinted by state; none: the Graphic on this object, if any.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  void visit(FieldVisitor& v) override;

  /// Interactable, enabled and on an active object.
  bool isInteractable() const { return interactable && isActiveAndEnabled(); }
  Graphic* graphic() const;
  /// Tint for the current state.
  Color stateTint() const;
  /// Set by the event system.
  bool isPressed() const { return pressed_; }
  bool isHovered() const { return hovered_; }
  /// The press itself; the pressed look is kept by the event system.
  void onPointerDown(const PointerEventData&) override {}
  void setPointerState(bool pressed, bool hovered) {
    pressed_ = pressed;
    hovered_ = hovered;
  }

 private:
  bool pressed_ = false, hovered_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
  COMPONENT(Button, Selectable)
 public:
  UiEvent<> onClick;
  void visit(FieldVisitor& v) override;
  /// A click from code (console `press`): runs onClick when interactable; false otherwise.
  bool press();
  void onPointerClick(const PointerEventData&) override { press(); }
};

}  // namespace eng
