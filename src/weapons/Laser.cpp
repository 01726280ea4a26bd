/*
 * Drives a bolt at constant speed along a fixed angle until it strikes a target, touches water, is
 * slower than the minimum speed or leaves its range. onStart and onFrame both call fly, which
 * rewrites the velocity, so a bump cannot bend the path for long. These endings go through end,
 * whose gone_ flag keeps the destroy to one call.
 */
#include "weapons/Laser.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "weapons/Bullet.h"
#include "weapons/ProjectileHit.h"

REGISTER_COMPONENT(Laser)

using namespace eng;

void Laser::visit(FieldVisitor& v) {
  Super::visit(v);
  v("damage", damage);
  v("angle", angle);
  v("speed", speed);
  v("maxAngle", maxAngle);
  v("HitEffectSpark", HitEffectSpark);
  v("rigbody", rigbody);
}

void Laser::onStart() {
  rigbody = gameObject().getComponent<Rigidbody2D>();
  origin_ = transform().position2();
  fly();
}

void Laser::fly() {
  // The factor 0.0175 approximates pi/180: an angle of 90 becomes 1.575 radians, a little over the
  // exact 1.5708.
  Vec2 vel = Vec2{std::cos(angle * 0.0175f), std::sin(angle * 0.0175f)} * speed;
  if (Rigidbody2D* rb = rigbody.get()) {
    rb->setRotation(angle);
    rb->setVelocity(vel);
  } else {
    transform().setRotation(angle);
  }
}

void Laser::end() {
  if (gone_) return;
  gone_ = true;
  scene().destroy(&gameObject());
}

void Laser::onFrame() {
  if (gone_) return;
  fly();
  if (speed < Bullet::kMinSpeed || (transform().position2() - origin_).length() > Bullet::kMaxRange) end();
}

void Laser::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Water)) end();
}

void Laser::onContactBegin(const Collision& c) {
  if (gone_ || !c.otherCollider) return;
  Collider& other = *c.otherCollider;
  if (projectile::strike(other, transform().position2(), damage, [&](HumanController& limb, Vec2 hit) {
        limb.HitCustomColor(hit, damage, projectile::kLaserColor);
      })) {
    if (GameObject* fx = HitEffectSpark.get()) scene().instantiate(*fx, transform().position(), 0);
    end();
  }
  // Matters when strike returned false: the collider is no target, so the pair is ignored and the
  // bolt flies on through it.
  if (c.collider) Physics2D::ignoreCollision(*c.collider, other);
  if (other.gameObject().name == "SSTV")
    if (auto* s = other.gameObject().getComponent<AudioSource>()) s->play();
}
