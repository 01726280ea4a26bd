#pragma once
/// ProtoBullet: a homing bolt. At the shot it marks the first thing straight ahead; it then flies
/// a curve, bent to one side by a random amount, that ends on that point, and goes straight on
/// from there. It ends at the first object with a material, wounding a limb like a bullet.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"

class ProtoBullet : public eng::Component {
  COMPONENT(ProtoBullet, eng::Component)
 public:
  /// Closer than this the target counts as reached.
  static constexpr float kReached = 0.2f;
  float damage = 40;
  float angle = 0;
  float speed = 100;
  float maxAngle = 95;
  /// The aim point.
  eng::Vec3 targetPosition;
  /// The last velocity (kept after the target is reached).
  eng::Vec3 lastDirection;
  /// How much and to which side the path bends (-1..1).
  float reversed = 0;
  bool stopGoToTarget = false;
  eng::Ref<eng::Rigidbody2D> rigbody;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onContactBegin(const eng::Collision& c);
  void onTriggerEnter(eng::Collider& other);
  /// Casts the aiming ray past other bullets and keeps the first other hit as the target.
  void Aim();
  bool gone() const { return gone_; }

 private:
  void end();
  bool gone_ = false;
  bool aimed_ = false;
  eng::Vec2 origin_;
};
