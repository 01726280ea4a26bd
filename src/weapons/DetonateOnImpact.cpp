/*
 * Sets off a detonator on the first hard enough contact, calling Detonate directly so that no fuse
 * delay applies.
 */
#include "weapons/DetonateOnImpact.h"

#include "platform/core/GameObject.h"
#include "weapons/Detonator.h"

REGISTER_COMPONENT(DetonateOnImpact)

void DetonateOnImpact::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("detonator", detonator);
  v("detonateForce", detonateForce);
  v("isDetonated", isDetonated);
}

void DetonateOnImpact::onContactBegin(const eng::Collision& c) {
  if (isDetonated || c.relativeVelocity.length() <= detonateForce) return;
  // Set even without a detonator, so later contacts do nothing.
  isDetonated = true;
  if (Detonator* d = detonator.get()) d->Detonate(transform().position2());
}
