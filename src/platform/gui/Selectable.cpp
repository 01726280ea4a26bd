/*
 * Picks a control's tint from its state and passes a button's clicks on to its listeners. The copy
 * constructor leaves out the pressed and hovered flags, so a clone made while its source is held
 * starts in its normal look.
 */
#include "platform/gui/Selectable.h"

namespace eng {

REGISTER_COMPONENT(Selectable)
REGISTER_COMPONENT(Button)
REGISTER_COMPONENT(PointerEvents)

Selectable::Selectable(const Selectable& o)
    : Component(o),
      interactable(o.interactable),
      targetGraphic(o.targetGraphic),
      normalColor(o.normalColor),
      highlightedColor(o.highlightedColor),
      pressedColor(o.pressedColor),
      disabledColor(o.disabledColor) {}

void Selectable::visit(FieldVisitor& v) {
  Super::visit(v);
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("normalColor", normalColor);
  v("highlightedColor", highlightedColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().getComponent<Graphic>();
}

// The first match wins: a disabled control shows neither press nor hover, and a pressed one that
// is also hovered shows pressedColor.
Color Selectable::stateTint() const {
  if (!isInteractable()) return disabledColor;
  if (pressed_) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

void Button::visit(FieldVisitor& v) {
  Super::visit(v);
  v("onClick", onClick.persistent);
}

bool Button::press() {
  if (!isInteractable()) return false;
  onClick.invoke();
  return true;
}

}  // namespace eng
