#pragma once
/// The constraint tool. For now only its levitation handle, which object properties read; making,
/// removing and drawing links come with the constraints subsystem.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ConstraintController : public eng::Component {
  COMPONENT(ConstraintController, eng::Component)
 public:
  /// The kind of link the tool makes (0 none; 12 levitation).
  int selectedID = 0;
  /// The levitation handle while one is out (it carries a RotateObject naming its target).
  eng::Ref<eng::GameObject> thisBall;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("selectedID", selectedID);
    v("thisBall", thisBall);
  }
};
