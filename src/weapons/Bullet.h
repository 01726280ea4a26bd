#pragma once
/// Bullet: a projectile that flies straight with a slight sink and crosses every object it
/// meets, paying a cost per unit of thickness by the material code of the object's collider.
/// Entry and exit show the material's impact effect; flesh gets a bullet wound on the way in and
/// on the way out; breakables take its damage. It ends when its budget is spent, on material
/// code "6", an unknown code, on leaving an object without material, or slowed down in water.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Routine.h"

class Bullet : public eng::Component {
  COMPONENT(Bullet, eng::Component)
 public:
  /// Below this speed a projectile is gone.
  static constexpr float kMinSpeed = 0.3f;
  /// Length charged for entering an object.
  static constexpr float kEntryLength = 0.005f;
  /// Farther than this from where it started, a bullet that met nothing is gone.
  static constexpr float kMaxRange = 400;

  float damage = 40;
  /// The budget at start is a twentieth of it; also the resistance to water.
  float penetration = 10;
  /// Flight direction in degrees.
  float angle = 0;
  float speed = 10;
  /// Carried by the templates; nothing reads it.
  float maxAngle = 95;
  eng::Ref<eng::GameObject> MetalSpark, WoodGib, HitSmoke, DefaultHit;
  /// Bubble trail played in water; without one the bullet ends there.
  eng::Ref<eng::ParticleSystem> particle;
  /// Remaining budget.
  float thisPenetration = 0;
  /// Entry point of the object being crossed.
  eng::Vec2 lastPos;
  eng::Ref<eng::Rigidbody2D> rigbody;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onStep();
  void onContactBegin(const eng::Collision& c);
  void onContactEnd(const eng::Collision& c);
  void onTriggerEnter(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);

  /// Pays for crossing `length` units of a material (by the code of its name); may end the bullet.
  void PenetrationLoss(std::string_view materialName, float length);
  /// The impact at the entry (exit false) or the exit of the collider.
  void HitEffect(eng::Collider& other, bool exit);
  /// The velocity of straight flight at the present angle and speed.
  eng::Vec2 flightVelocity() const;
  /// The bullet has ended (its object goes at the end of the phase).
  bool gone() const { return gone_; }

 private:
  void fly();
  void end();
  eng::Routine enterWater();
  bool gone_ = false;
  bool started_ = false;
  int inWater_ = 0;
  eng::Vec2 origin_;
};
