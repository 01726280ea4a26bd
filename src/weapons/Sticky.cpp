#include "weapons/Sticky.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"

REGISTER_COMPONENT(Sticky)

using namespace eng;

void Sticky::visit(FieldVisitor& v) {
  Super::visit(v);
  v("activated", activated);
}

void Sticky::describe(TypeInfo& t) { t.message("Activate", &Sticky::Activate); }

void Sticky::onContactBegin(const Collision& c) {
  if (!activated || !c.otherCollider) return;
  const std::string& m = c.otherCollider->materialName();
  if (m.empty() || m == "Ground") return;
  // A static collider without a body of its own holds the charge to the world where it is.
  Rigidbody2D* other = c.otherRigidbody;
  auto* dist = gameObject().addComponent<DistanceJoint2D>();
  dist->setConnectedBody(other);
  auto* fixed = gameObject().addComponent<FixedJoint2D>();
  fixed->setConnectedBody(other);
}
