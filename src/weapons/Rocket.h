#pragma once
/// Rocket: flies straight along its own axis at a fixed speed, not turning, its fins spinning.
/// What it does on impact belongs to the other components of its template.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

class Rocket : public eng::Component {
  COMPONENT(Rocket, eng::Component)
 public:
  static constexpr float kSpeed = 25;
  /// The spinning fin picture.
  eng::Ref<eng::GameObject> wings;
  eng::Ref<eng::Rigidbody2D> rigbody;

  void visit(eng::FieldVisitor& v) override;
  void onStep();
};
