#include "mechanics/MotorWheel.h"

#include "mechanics/MechanicUtil.h"
#include "platform/core/Scene.h"

using namespace eng;

void MotorWheel::visit(FieldVisitor& v) {
  Super::visit(v);
  v("input", input);
  v("frictionJoint", frictionJoint);
  v("indicator", indicator);
  v("wheelRigbody", wheelRigbody);
}

void MotorWheel::onFrame() {
  // A wheel whose mount is gone has nothing to drive.
  if (mechanics::jointLost(frictionJoint)) scene().destroy(&gameObject());
}

void MotorWheel::onStep() {
  FrictionJoint2D* brake = frictionJoint.get();
  if (!isOn()) {
    if (brake) brake->setMaxTorque(float(input.useBrake) * kBrakeTorque);
    mechanics::showIndicator(indicator, false);
    return;
  }
  if (Rigidbody2D* wheel = wheelRigbody.get()) {
    // The driving direction: clockwise by default, the other way when reversed or mirrored. The
    // speed limit is checked in that direction, so a mirrored wheel is limited like any other.
    float g = transform().lossyScale().x >= 0 ? 1.f : -1.f;
    float dir = (input.isReversed <= 0 ? -1.f : 1.f) * g;
    if (wheel->angularVelocity() * dir < input.maxTorque) wheel->addTorque(dir * input.torque * activationInput);
  }
  mechanics::showIndicator(indicator, true);
  if (brake) brake->setMaxTorque(0);
}

MotorWheel* MotorWheel::findUnder(GameObject& root) {
  if (MotorWheel* w = root.getComponent<MotorWheel>()) return w;
  for (auto& c : root.children())
    if (MotorWheel* w = findUnder(*c)) return w;
  return nullptr;
}

bool MotorWheel::setBrakes(GameObject& root, bool engaged) {
  auto wheels = root.getComponentsInChildren<MotorWheel>(true);
  for (MotorWheel* w : wheels) w->setBrake(engaged);
  return !wheels.empty();
}

REGISTER_COMPONENT(MotorWheel)
