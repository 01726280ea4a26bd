#pragma once
#include "platform/core/Component.h"
#include "platform/gui/UiEvent.h"

/// The mod builder's category picker: the option "Custom" opens the field for a custom name.
class CustomCategoryDropDown : public eng::Component {
  COMPONENT(CustomCategoryDropDown, eng::Component)
 public:
  eng::UiEvent<> openCustom, closeCustom;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("CheckCategory", &CustomCategoryDropDown::CheckCategory); }
  void CheckCategory();
};
