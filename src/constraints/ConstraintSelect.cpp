/*
 * Passes a panel button's press to the constraint tool, which it finds on the `main` object, and
 * then closes the panel.
 */
#include "constraints/ConstraintSelect.h"

#include "constraints/ConstraintController.h"
#include "ui/UISmoothSlide.h"

using namespace eng;

void ConstraintSelect::visit(FieldVisitor& v) {
  Super::visit(v);
  v("ID", ID);
  v("main", main);
  v("controller", controller);
}

void ConstraintSelect::describe(TypeInfo& t) { t.message("Select", &ConstraintSelect::Select); }

void ConstraintSelect::onStart() {
  if (GameObject* m = main.get()) controller = m->getComponent<ConstraintController>();
}

void ConstraintSelect::Select() {
  // The reference may still be empty when a press comes, so the lookup is repeated; without a tool
  // the press does nothing.
  if (!controller)
    if (GameObject* m = main.get()) controller = m->getComponent<ConstraintController>();
  ConstraintController* tool = controller.get();
  if (!tool) return;
  tool->Select(ID);
  if (auto* panel = tool->gameObject().getComponentInChildren<UISmoothSlide>()) panel->Close();
}

REGISTER_COMPONENT(ConstraintSelect)
