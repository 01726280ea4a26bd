/*
 * Treats the input as a latch: whatever wrote it last, a tap or another device, decides what is
 * passed on, and any value above 0 becomes exactly 1.
 */
#include "mechanics/ButtonF.h"

#include "mechanics/MechanicUtil.h"

using namespace eng;

void ButtonF::visit(FieldVisitor& v) {
  Super::visit(v);
  v("indicator", indicator);
}

void ButtonF::onStep() {
  float state = activationInput > 0 ? 1.f : 0.f;
  driveConnects(state);
  activationInput = state;
  mechanics::showIndicator(indicator, state > 0);
}

REGISTER_COMPONENT(ButtonF)
