#pragma once
/// Laser: a bolt of light that flies dead straight and ends at the first object with a
/// material: a limb is burnt (no bleeding), a breakable takes its damage, a spark marks the hit.
/// Water puts it out.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"

class Laser : public eng::Component {
  COMPONENT(Laser, eng::Component)
 public:
  float damage = 40;
  float angle = 0;
  float speed = 10;
  float maxAngle = 95;
  eng::Ref<eng::GameObject> HitEffectSpark;
  eng::Ref<eng::Rigidbody2D> rigbody;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onContactBegin(const eng::Collision& c);
  void onTriggerEnter(eng::Collider& other);
  bool gone() const { return gone_; }

 private:
  void fly();
  void end();
  bool gone_ = false;
  eng::Vec2 origin_;
};
