/*
 * While on, cuts the body's spin and then adds a torque toward the target angle; while off, the
 * body is left alone.
 */
#include "mechanics/Gyroscope.h"

#include <cmath>

#include "mechanics/MechanicUtil.h"

using namespace eng;

void Gyroscope::visit(FieldVisitor& v) {
  Super::visit(v);
  v("input", input);
  v("indicator", indicator);
  v("rigbody", rigbody);
}

float Gyroscope::steeringTorque(float rotation, float target, float in) {
  // The short way round: from 350 to 10 at input 0.5 gives 20 * 0.5 = 10.
  return mathf::deltaAngle(rotation, target) * in;
}

void Gyroscope::onStep() {
  bool on = isOn();
  mechanics::showIndicator(indicator, on);
  Rigidbody2D* rb = rigbody.get();
  if (!on || !rb) return;
  float w = rb->angularVelocity();
  // The root is taken of the size and the sign put back, so -100 becomes -10.
  rb->setAngularVelocity(std::sqrt(std::fabs(w)) * mathf::sign(w));
  rb->addTorque(steeringTorque(transform().rotation(), input.targetRotation, activationInput));
}

REGISTER_COMPONENT(Gyroscope)
