#pragma once
/// IsOnGround: on each foot. The foot counts as grounded while it touches anything solid and for
/// ten physics steps after, as long as it is alive. A trigger child of the foot (a sensor under
/// the sole) counts like the foot's own collider; other triggers (water) do not.
#include "platform/core/Component.h"

namespace eng {
class Collider;
struct Collision;
}  // namespace eng
class HumanController;

class IsOnGround : public eng::Component {
  COMPONENT(IsOnGround, eng::Component)
 public:
  /// Physics steps a foot stays grounded after its last touch.
  static constexpr int kGrace = 10;

  bool isGrounded = false;
  eng::Ref<HumanController> controller;
  bool privateIsGrounded = false;
  int ticker = kGrace;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();
  void onContactBegin(const eng::Collision& c);
  void onContactStay(const eng::Collision& c);
  void onTriggerStay(eng::Collider& other);
};
