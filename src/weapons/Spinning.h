#pragma once
/// Spinning: the spinner. It turns clockwise at 60 degrees a second whatever it meets and passes
/// through fixed scenery: a static collider it touches stops colliding with it until the two no
/// longer overlap.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"

class Spinning : public eng::Component {
  COMPONENT(Spinning, eng::Component)
 public:
  /// Degrees a second (clockwise).
  static constexpr float kSpeed = -60;

  /// Colliders whose collision with the spinner is switched off for now.
  std::vector<eng::Ref<eng::Collider>> colliders;
  eng::Ref<eng::Rigidbody2D> rigbody2D;
  eng::Ref<eng::BoxCollider2D> coll;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();
  void onContactBegin(const eng::Collision& c);
  void onContactStay(const eng::Collision& c);

 private:
  void passThrough(const eng::Collision& c);
};
