/*
 * Shows yes/no questions as clones of one template window. A caller sets the text and the two
 * actions, then calls Open, which copies them into the clone; changing them afterwards does not
 * touch windows already open. Each answer also sends Close to its own clone.
 */
#include "files/OpenConfirmation.h"

#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"

REGISTER_COMPONENT(ConfirmationWindowLinks)
REGISTER_COMPONENT(OpenConfirmation)

void ConfirmationWindowLinks::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("confirmationButton", confirmationButton);
  v("noConfirmationButton", noConfirmationButton);
  v("confirmationText", confirmationText);
  v("destroyOnClose", destroyOnClose);
}

void ConfirmationWindowLinks::Close() {
  gameObject().setActive(false);
  if (destroyOnClose) scene().destroy(&gameObject());
}

void OpenConfirmation::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("confirmationObject", confirmationObject);
  v("confirmationContainer", confirmationContainer);
  v("confirmationText", confirmationText);
  v("yesAction", yesAction.persistent);
  v("noAction", noAction.persistent);
  v("stagger", stagger);
}

void OpenConfirmation::describe(eng::TypeInfo& t) { t.message("Open", &OpenConfirmation::Open); }

eng::GameObject* OpenConfirmation::Open() {
  eng::GameObject* tmpl = confirmationObject.get();
  if (!tmpl) return nullptr;
  eng::GameObject* parent = confirmationContainer ? confirmationContainer.get() : &gameObject();
  eng::GameObject* w = scene().instantiate(*tmpl, parent);
  auto* links = w->getComponent<ConfirmationWindowLinks>();
  if (links) {
    links->destroyOnClose = true;
    // The call targets the clone itself, so with several windows open an answer closes just its
    // own.
    eng::PersistentCall close{w, "Close", {}};
    if (eng::Button* yes = links->confirmationButton.get()) {
      yes->onClick.persistent = yesAction.persistent;
      // Close is added behind the copied calls, so the answer's own calls stand first in the list.
      yes->onClick.persistent.push_back(close);
    }
    if (eng::Button* no = links->noConfirmationButton.get()) {
      no->onClick.persistent = noAction.persistent;
      no->onClick.persistent.push_back(close);
    }
    if (eng::Text* t = links->confirmationText.get(); t && !confirmationText.empty()) t->text = confirmationText;
  }
  // With the default stagger the first window keeps the template's place, the fourth is moved by
  // (54, -54), and the ninth starts again at no offset.
  if (auto* rt = w->getComponent<eng::RectTransform>())
    rt->setAnchoredPosition(rt->anchoredPosition() + stagger * float(opened_ % 8));
  ++opened_;
  w->setActive(true);
  return w;
}
