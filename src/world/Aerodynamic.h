#pragma once
#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

/// Lift: pushes the body along its up axis by how fast it moves across its right axis.
class Aerodynamic : public eng::Component {
  COMPONENT(Aerodynamic, eng::Component)
 public:
  float muliplier = 1;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("muliplier", muliplier);
  }
  void onStart();
  void onStep();

 private:
  eng::Ref<eng::Rigidbody2D> rb_;
};
