#pragma once
/// The rotation handle. For now only its target, which the constraint tool's levitation handle
/// points at; turning and weapon aiming come with the input subsystem.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class RotateObject : public eng::Component {
  COMPONENT(RotateObject, eng::Component)
 public:
  /// The object the handle turns.
  eng::Ref<eng::GameObject> trg;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("trg", trg);
  }
};
