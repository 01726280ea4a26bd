#include "mechanics/Vehicle.h"

#include "mechanics/MotorWheel.h"

using namespace eng;

void Vehicle::visit(FieldVisitor& v) {
  Super::visit(v);
  v("motors", motors);
}

void Vehicle::describe(TypeInfo& t) { t.message("Active", &Vehicle::Active); }

MotorWheel* Vehicle::firstWheel() const {
  for (const Ref<Mechanic>& m : motors)
    if (auto* w = dynamic_cast<MotorWheel*>(m.get())) return w;
  return nullptr;
}

void Vehicle::onStep() {
  Mechanic* first = lead();
  if (!first) return;
  MotorWheel* wheel = firstWheel();
  for (const Ref<Mechanic>& r : motors) {
    Mechanic* m = r.get();
    if (!m || m == first) continue;
    m->activationInput = first->activationInput;
    if (auto* w = dynamic_cast<MotorWheel*>(m); w && wheel && w != wheel) {
      w->input.useBrake = wheel->input.useBrake;
      w->input.isReversed = wheel->input.isReversed;
    }
  }
}

void Vehicle::Active() {
  // A lead on the vehicle's own object is switched by its own answer to the same message.
  if (Mechanic* m = lead(); m && &m->gameObject() != &gameObject()) m->Active();
}

void Vehicle::setBrakes(bool engaged) {
  for (const Ref<Mechanic>& r : motors)
    if (auto* w = dynamic_cast<MotorWheel*>(r.get())) w->setBrake(engaged);
}

bool Vehicle::brakesEngaged() const {
  MotorWheel* w = firstWheel();
  return w && w->brakeEngaged();
}

REGISTER_COMPONENT(Vehicle)
