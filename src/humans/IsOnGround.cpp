/*
 * Turns touch callbacks into a countdown. Each solid touch refills ticker, and onStep spends one
 * per step while the controller's health is above 0, so isGrounded drops on the eleventh step
 * without a touch. With no controller the foot is never grounded.
 */
#include "humans/IsOnGround.h"

#include "humans/HumanController.h"
#include "platform/physics/Collider.h"

REGISTER_COMPONENT(IsOnGround)

using namespace eng;

void IsOnGround::visit(FieldVisitor& v) {
  Super::visit(v);
  v("isGrounded", isGrounded);
  v("controller", controller);
  v("privateIsGrounded", privateIsGrounded);
  v("ticker", ticker);
}

void IsOnGround::onStart() {
  if (!controller) controller = gameObject().getComponentInParent<HumanController>();
}

void IsOnGround::onStep() {
  HumanController* c = controller.get();
  if (ticker > 0 && c && c->health > 0) {
    isGrounded = true;
    --ticker;
  } else {
    isGrounded = false;
  }
}

void IsOnGround::onContactBegin(const Collision&) { ticker = kGrace; }
void IsOnGround::onContactStay(const Collision&) { ticker = kGrace; }

void IsOnGround::onTriggerStay(Collider& other) {
  if (!other.isTrigger()) ticker = kGrace;
}
