/*
 * Fires one of two UI events by the dropdown's caption. The match with "Custom" is exact, and an
 * object without a dropdown fires closeCustom.
 */
#include "spawn/CustomCategoryDropDown.h"

#include "platform/core/GameObject.h"
#include "platform/gui/Dropdown.h"

REGISTER_COMPONENT(CustomCategoryDropDown)

void CustomCategoryDropDown::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("openCustom", openCustom.persistent);
  v("closeCustom", closeCustom.persistent);
}

void CustomCategoryDropDown::CheckCategory() {
  auto* d = gameObject().getComponent<eng::Dropdown>();
  if (d && d->captionString() == "Custom") openCustom.invoke();
  else closeCustom.invoke();
}
