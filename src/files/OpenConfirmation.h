#pragma once
/// Confirmation windows: OpenConfirmation clones a window template with its yes and no actions
/// and its text; ConfirmationWindowLinks is the window's own part (its buttons and text), and
/// closes it after either answer.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/UiEvent.h"

class ConfirmationWindowLinks : public eng::Component {
  COMPONENT(ConfirmationWindowLinks, eng::Component)
 public:
  eng::Ref<eng::Button> confirmationButton, noConfirmationButton;
  eng::Ref<eng::Text> confirmationText;
  /// A clone goes away when answered; a window of the scene is only hidden.
  bool destroyOnClose = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("Close", &ConfirmationWindowLinks::Close); }
  /// Hides or removes the window.
  void Close();
};

class OpenConfirmation : public eng::Component {
  COMPONENT(OpenConfirmation, eng::Component)
 public:
  /// The window template (carries a ConfirmationWindowLinks).
  eng::Ref<eng::GameObject> confirmationObject;
  /// Where the windows go (under this object when unset).
  eng::Ref<eng::GameObject> confirmationContainer;
  /// The window's text; empty keeps the template's.
  std::string confirmationText;
  /// What yes and no do.
  eng::UiEvent<> yesAction, noAction;
  /// Each new window is moved down and right by this much from the last, so several show.
  eng::Vec2 stagger{18, -18};

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Shows a new window; returns it.
  eng::GameObject* Open();

 private:
  int opened_ = 0;
};
