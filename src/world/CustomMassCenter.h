#pragma once
#include "platform/core/Component.h"

/// Puts the body's centre of mass at a fixed local point when it starts.
class CustomMassCenter : public eng::Component {
  COMPONENT(CustomMassCenter, eng::Component)
 public:
  eng::Vec2 mass;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("mass", mass);
  }
  void onStart();
};
