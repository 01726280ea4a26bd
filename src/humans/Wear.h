#pragma once
/// A garment. For now only whether it is worn, which keeps it from burning; putting on and taking
/// off come with the clothes of the humans subsystem.
#include "platform/core/Component.h"

class Wear : public eng::Component {
  COMPONENT(Wear, eng::Component)
 public:
  bool weared = false;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("weared", weared);
  }
};
