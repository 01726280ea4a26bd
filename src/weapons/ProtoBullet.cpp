/*
 * Flies a bolt along a bent path to a point picked at launch, then straight on. onStart draws the
 * bend and calls Aim, which needs angle already set and stores targetPosition. onFrame steers
 * towards that point and keeps the result in lastDirection, which is reused unchanged once
 * stopGoToTarget is set. A hit, water, too little speed or too great a distance from origin_ leads
 * to end.
 */
#include "weapons/ProtoBullet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "weapons/Bullet.h"
#include "weapons/ProjectileHit.h"

REGISTER_COMPONENT(ProtoBullet)

using namespace eng;

void ProtoBullet::visit(FieldVisitor& v) {
  Super::visit(v);
  v("damage", damage);
  v("angle", angle);
  v("speed", speed);
  v("maxAngle", maxAngle);
  v("targetPosition", targetPosition);
  v("lastDirection", lastDirection);
  v("reversed", reversed);
  v("stopGoToTarget", stopGoToTarget);
  v("rigbody", rigbody);
}

void ProtoBullet::onStart() {
  reversed = Random::range(-1.f, 1.f);
  rigbody = gameObject().getComponent<Rigidbody2D>();
  origin_ = transform().position2();
  if (Rigidbody2D* rb = rigbody.get()) rb->setRotation(angle);
  else transform().setRotation(angle);
  Aim();
}

void ProtoBullet::Aim() {
  Vec2 dir = Vec2{1, 0}.rotated(angle);
  // Starts the ray a little ahead of the bolt's position, 0.2 units at a local y scale of 2; the
  // same step carries it past a bolt it hit.
  Vec2 step = dir * 0.1f * transform().localScale().y;
  Vec2 from = transform().position2() + step;
  // With nothing ahead the bolt aims far along its line.
  targetPosition = Vec3(from + dir * Bullet::kMaxRange, 0);
  // Bounded: a row of bolts ahead is skipped one by one.
  for (int i = 0; i < 64; ++i) {
    RaycastHit2D h = Physics2D::raycast(scene(), from, dir, Physics2D::kInfinity, kAllLayers, false);
    if (!h) break;
    if (!projectile::isProjectile(*h.collider)) {
      targetPosition = Vec3(h.point, 0);
      break;
    }
    from = h.point + step;
  }
  aimed_ = true;
}

void ProtoBullet::end() {
  if (gone_) return;
  gone_ = true;
  scene().destroy(&gameObject());
}

void ProtoBullet::onFrame() {
  if (gone_) return;
  Rigidbody2D* rb = rigbody.get();
  if (rb) rb->setRotation(angle);
  else transform().setRotation(angle);
  Vec2 v = targetPosition.xy() - transform().position2();
  float dist = v.length();
  // Stays set, so from here on the velocity of the frame before is kept.
  if (!stopGoToTarget && dist < kReached) stopGoToTarget = true;
  if (!stopGoToTarget) {
    // The sideways part shrinks over the last 10 units so that the curve closes on the target.
    // With speed 100, angle 0, reversed 0.5 and the target straight ahead, the velocity is (100,
    // 5) at 50 units and (100, 1) at 2.
    Vec2 vel = v.normalized() * speed + transform().up() * reversed * std::clamp(dist, 0.f, 10.f);
    lastDirection = Vec3(vel, 0);
    Log::info(std::to_string(dist) + " " + std::to_string(vel.x) + "," + std::to_string(vel.y));
  }
  if (rb) rb->setVelocity(lastDirection.xy());
  if (speed < Bullet::kMinSpeed || (transform().position2() - origin_).length() > Bullet::kMaxRange) end();
}

void ProtoBullet::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag(tags::Water)) end();
}

void ProtoBullet::onContactBegin(const Collision& c) {
  if (gone_ || !c.otherCollider) return;
  Collider& other = *c.otherCollider;
  if (projectile::strike(other, transform().position2(), damage,
                         [&](HumanController& limb, Vec2 hit) { limb.Hit(hit, damage, angle); }))
    end();
  // Lets the bolt pass through what strike turned down, such as another projectile.
  if (c.collider) Physics2D::ignoreCollision(*c.collider, other);
}
