/*
 * Carries the toggle over to the body once per frame, so a message only changes the flag and the
 * body follows at the next frame.
 */
#include "mechanics/Gyro.h"

using namespace eng;

void Gyro::visit(FieldVisitor& v) {
  Super::visit(v);
  v("toggle", toggle);
  v("rb", rb);
}

void Gyro::describe(TypeInfo& t) { t.message("Active", &Gyro::Active); }

void Gyro::onCreate() {
  rb = gameObject().getComponent<Rigidbody2D>();
  if (Rigidbody2D* body = rb.get()) body->setSleepMode(SleepMode::NeverSleep);
}

void Gyro::onFrame() {
  Rigidbody2D* body = rb.get();
  // Comparing with the body's own flag also corrects a freeze changed elsewhere.
  if (body && body->freezeRotation() != toggle) body->setFreezeRotation(toggle);
}

REGISTER_COMPONENT(Gyro)
