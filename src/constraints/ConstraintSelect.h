#pragma once
/// ConstraintSelect: a button of the constraint tool's panel. Pressing it chooses its kind and
/// closes the panel.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ConstraintController;

class ConstraintSelect : public eng::Component {
  COMPONENT(ConstraintSelect, eng::Component)
 public:
  /// The kind this button selects.
  int ID = 0;
  /// The object that holds the constraint tool.
  eng::Ref<eng::GameObject> main;
  /// The tool, taken from `main` when the button starts.
  eng::Ref<ConstraintController> controller;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  /// Bound to the button: the tool's kind becomes ID and the panel closes.
  void Select();
};
