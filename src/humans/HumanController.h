#pragma once
/// A human limb. For now only what fire needs of it; physiology, damage and balance come with the
/// humans subsystem.
#include "platform/core/Component.h"

class HumanController : public eng::Component {
  COMPONENT(HumanController, eng::Component)
 public:
  /// Which child of the human's root holds the whole human.
  int rootIndex = 0;
  bool isHead = false;
  /// Burn damage taken so far (the limb's fire entry will spend it on health).
  float burnTaken = 0;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("rootIndex", rootIndex);
    v("isHead", isHead);
    v("burnTaken", burnTaken);
  }
  /// Fire entry of the limb.
  void Burn(float amount) { burnTaken += amount; }
};
