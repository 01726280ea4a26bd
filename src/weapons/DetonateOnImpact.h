#pragma once
/// DetonateOnImpact: fires a detonator at once, where it is, the first time it hits something
/// faster than `detonateForce` (relative speed).
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"

class Detonator;

class DetonateOnImpact : public eng::Component {
  COMPONENT(DetonateOnImpact, eng::Component)
 public:
  eng::Ref<Detonator> detonator;
  /// Relative speed above which a contact fires it.
  float detonateForce = 10;
  bool isDetonated = false;

  void visit(eng::FieldVisitor& v) override;
  void onContactBegin(const eng::Collision& c);
};
