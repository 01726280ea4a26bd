#pragma once
/// What a projectile needs to know about the collider it touched: whether it has a material, is
/// another projectile, and the breakable or limb it belongs to (on the collider's object or on
/// the object of the body it shapes).
#include "humans/HumanController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/Breakable.h"
#include "world/WorldTags.h"

namespace projectile {

/// The component on the collider's object, else on its body's object.
template <class T>
T* onHitObject(const eng::Collider& c) {
  if (T* t = c.gameObject().getComponent<T>()) return t;
  if (eng::Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject().getComponent<T>();
  return nullptr;
}
/// True when the collider carries a physics material name (its material code is its first letter).
inline bool hasMaterial(const eng::Collider* c) { return c && !c->materialName().empty(); }
/// True for another projectile: its object (or its body's object) is tagged "Bullet".
inline bool isProjectile(const eng::Collider& c) {
  if (c.gameObject().compareTag(tags::Bullet)) return true;
  eng::Rigidbody2D* rb = c.attachedRigidbody();
  return rb && rb->gameObject().compareTag(tags::Bullet);
}
/// What a bolt does to what it touched, when it is a target (a collider with a material that is
/// not another projectile): a breakable takes `damage`, and a limb (material code "3") gets
/// `limbHit(limb, point)` at the outline point nearest to `from`. False when it is no target.
template <class LimbHit>
bool strike(eng::Collider& other, eng::Vec2 from, float damage, LimbHit&& limbHit) {
  if (!hasMaterial(&other) || isProjectile(other)) return false;
  if (Breakable* b = onHitObject<Breakable>(other)) b->Hit(damage);
  eng::Vec2 hit = other.closestPoint(from);
  if (materials::code(other.materialName()) == '3')
    if (HumanController* limb = onHitObject<HumanController>(other)) limbHit(*limb, hit);
  return true;
}
/// The colour lasers burn with.
inline constexpr eng::Color kLaserColor{0, 1, 1, 1};

}  // namespace projectile
