/*
 * Passes a key's digit to the nearest Numpad among the objects above it.
 */
#include "mechanics/NumpadKey.h"

#include "mechanics/Numpad.h"
#include "platform/core/GameObject.h"

using namespace eng;

void NumpadKey::visit(FieldVisitor& v) {
  Super::visit(v);
  v("digit", digit);
}

void NumpadKey::describe(TypeInfo& t) { t.message("Active", &NumpadKey::Active); }

void NumpadKey::Active() {
  // The search starts at the parent; with no Numpad above, the message does nothing.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (Numpad* pad = p->gameObject().getComponent<Numpad>()) {
      pad->press(digit);
      return;
    }
}

REGISTER_COMPONENT(NumpadKey)
