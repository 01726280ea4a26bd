/*
 * Turns each physics hook an object hears into a counter and a stored copy or pointer of its
 * argument, so a test can step the world and then read what happened.
 */
#include "platform/physics/PhysicsTestUtil.h"

namespace phystest {

REGISTER_COMPONENT(PhysProbe)

namespace {
long stepNow() {
  auto* w = eng::Physics2D::world();
  return w ? w->stepCount() : -1;
}
}  // namespace

void PhysProbe::onContactBegin(const eng::Collision& c) {
  ++begin;
  lastBegin = c;
  beginStep = stepNow();
  if (onBegin) onBegin(c);
}
void PhysProbe::onContactStay(const eng::Collision& c) {
  ++stay;
  // onStay runs before lastStay is replaced, so the callback can still read the previous report
  // there.
  if (onStay) onStay(c);
  lastStay = c;
}
void PhysProbe::onContactEnd(const eng::Collision& c) {
  ++end;
  lastEnd = c;
  endStep = stepNow();
  if (onEnd) onEnd(c);
}
void PhysProbe::onTriggerEnter(eng::Collider& other) {
  ++enter;
  lastTriggerOther = &other;
}
void PhysProbe::onTriggerStay(eng::Collider& other) {
  ++triggerStay;
  lastTriggerOther = &other;
}
void PhysProbe::onTriggerExit(eng::Collider& other) {
  ++exit;
  lastTriggerOther = &other;
}
void PhysProbe::onJointBreak(eng::Joint& j) {
  ++breaks;
  lastBroken = &j;
}

}  // namespace phystest
