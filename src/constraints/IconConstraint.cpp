/*
 * Copies the selected kind's icon and name to the tool's button, writing only when they differ.
 */
#include "constraints/IconConstraint.h"

#include "constraints/ConstraintController.h"
#include "platform/gui/Graphic.h"

using namespace eng;

void IconConstraint::visit(FieldVisitor& v) {
  Super::visit(v);
  v("controller", controller);
  v("icons", icons);
  v("names", names);
  v("image", image);
  v("label", label);
}

void IconConstraint::onFrame() {
  ConstraintController* tool = controller.get();
  if (!tool) return;
  // A negative ID becomes a huge index, fails both bounds checks and leaves the button as it was.
  size_t k = size_t(tool->selectedID);
  if (UiImage* img = image.get(); img && k < icons.size() && img->sprite != icons[k]) img->sprite = icons[k];
  if (Text* t = label.get(); t && k < names.size() && t->text != names[k]) t->text = names[k];
}

REGISTER_COMPONENT(IconConstraint)
