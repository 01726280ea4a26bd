/*
 * Keeps enabled effectors in the physics world's list and works out their push at a given point.
 * The area kind pushes along one direction wherever the body is, the point kind along the line
 * from its object to the body.
 */
#include "platform/physics/Effectors.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"

namespace eng {

REGISTER_COMPONENT(Effector2D)
REGISTER_COMPONENT(AreaEffector2D)
REGISTER_COMPONENT(PointEffector2D)

void Effector2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("forceMagnitude", forceMagnitude_);
  v("colliderMask", colliderMask_);
  v("drag", drag_);
  v("angularDrag", angularDrag_);
  v("forcePerMass", forcePerMass_);
}

void Effector2D::onEnable() {
  if (registered_) return;
  scene().service<PhysicsWorld>().impl().effectors.push_back(this);
  registered_ = true;
}

void Effector2D::onDisable() {
  if (!registered_) return;
  // findService may give null; there is then no list to leave.
  if (auto* w = scene().findService<PhysicsWorld>()) std::erase(w->impl().effectors, this);
  registered_ = false;
}

void AreaEffector2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("forceAngle", forceAngle_);
  v("useGlobalAngle", useGlobalAngle_);
}

Vec2 AreaEffector2D::forceAt(Vec2) const {
  float a = useGlobalAngle_ ? forceAngle_ : forceAngle_ + transform().rotation();
  if (!std::isfinite(a) || !std::isfinite(forceMagnitude_)) return {};
  return Vec2{1, 0}.rotated(a) * forceMagnitude_;
}

Vec2 PointEffector2D::forceAt(Vec2 p) const {
  Vec2 d = p - transform().position2();
  float len = d.length();
  // Written as a negated test so that a NaN length also gives no force.
  if (!(len > 1e-6f) || !std::isfinite(forceMagnitude_)) return {};
  // An offset of (3, 4) with magnitude 10 gives (6, 8).
  return d * (forceMagnitude_ / len);
}

}  // namespace eng
