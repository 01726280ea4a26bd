/*
 * Works out the pressed state afresh at each physics step from the distance between cap and
 * housing, so nothing is latched. The frame callback removes a cap that has lost its joint or
 * housing.
 */
#include "mechanics/ButtonM.h"

#include "mechanics/MechanicUtil.h"
#include "platform/core/Scene.h"

using namespace eng;

void ButtonM::visit(FieldVisitor& v) {
  Super::visit(v);
  v("indicator", indicator);
  v("rigbody", rigbody);
  v("joint", joint);
}

void ButtonM::onFrame() {
  // Without its housing a cap is only a loose red lid.
  DistanceJoint2D* j = joint.get();
  if (!j || !j->connectedBody()) scene().destroy(&gameObject());
}

void ButtonM::onStep() {
  DistanceJoint2D* j = joint.get();
  Rigidbody2D* housing = j ? j->connectedBody() : nullptr;
  if (!housing) return;
  float sy = transform().localScale().y;
  // Both limits grow with the cap's scale: at scale 2 the joint distance is 0.0296 and the button
  // counts as pressed below 0.04.
  j->setDistance(sy * kJointDistance);
  float d = Vec2::distance(transform().position2(), housing->gameObject().transform().position2());
  bool pressed = d < sy * kPressedDistance;
  float state = pressed ? 1.f : 0.f;
  driveConnects(state);
  activationInput = state;
  mechanics::showIndicator(indicator, pressed);
}

REGISTER_COMPONENT(ButtonM)
