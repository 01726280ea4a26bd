#pragma once
/// Sticky: a charge that, once armed (the message "Activate" its detonator sends when armed),
/// glues itself to every body it touches except the ground ("Ground" material).
#include "platform/core/Component.h"
#include "platform/physics/Collision.h"

class Sticky : public eng::Component {
  COMPONENT(Sticky, eng::Component)
 public:
  bool activated = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onContactBegin(const eng::Collision& c);
  /// Arms the charge.
  void Activate() { activated = true; }
};
