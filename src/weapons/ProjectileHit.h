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
/// The colour lasers burn with.
inline constexpr eng::Color kLaserColor{0, 1, 1, 1};

}  // namespace projectile
