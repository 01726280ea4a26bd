/*
 * Reads the handle's angle at each physics step and passes it on as 0 or 1, overwriting any input
 * a tap has set. A base without its joint or handle is destroyed at the next frame.
 */
#include "mechanics/Lever.h"

#include "mechanics/MechanicUtil.h"
#include "platform/core/Scene.h"

using namespace eng;

void Lever::visit(FieldVisitor& v) {
  Super::visit(v);
  v("indicator", indicator);
  v("rigbody", rigbody);
  v("joint", joint);
}

void Lever::onFrame() {
  HingeJoint2D* j = joint.get();
  if (!j || !j->connectedBody()) scene().destroy(&gameObject());
}

void Lever::onStep() {
  HingeJoint2D* j = joint.get();
  Rigidbody2D* handle = j ? j->connectedBody() : nullptr;
  if (!handle) return;
  // Turned 30 degrees clockwise the handle reads 330 and is on; 30 the other way reads 30 and is
  // off.
  bool on = angleIsOn(handle->gameObject().transform().localRotation());
  float state = on ? 1.f : 0.f;
  driveConnects(state);
  activationInput = state;
  mechanics::showIndicator(indicator, on);
}

REGISTER_COMPONENT(Lever)
