/*
 * Sets the centre of mass once, at start; without a Rigidbody2D nothing happens.
 */
#include "world/CustomMassCenter.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"

REGISTER_COMPONENT(CustomMassCenter)

using namespace eng;

void CustomMassCenter::onStart() {
  if (auto* body = gameObject().getComponent<Rigidbody2D>()) body->setCenterOfMass(mass);
}
