/*
 * Adds a fixed angle to its object's current rotation every physics step.
 */
#include "mechanics/RotatingVentel.h"

#include "platform/core/GameObject.h"

using namespace eng;

void RotatingVentel::onStep() { transform().setRotation(transform().rotation() + kDegreesPerStep); }

REGISTER_COMPONENT(RotatingVentel)
