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
  // Whatever changed a device since the last step (a wire to any of them, a tap on the lead, a
  // save restored into the lead, the brake toggle on one wheel) is handed to all of them; the
  // lead is asked first.
  float input = shared_.input;
  int brake = shared_.useBrake, reversed = shared_.isReversed;
  bool inputSet = false, brakeSet = false, reversedSet = false;
  for (const Ref<Mechanic>& r : motors) {
    Mechanic* m = r.get();
    if (!m) continue;
    if (!inputSet && m->activationInput != shared_.input) {
      input = m->activationInput;
      inputSet = true;
    }
    if (auto* w = dynamic_cast<MotorWheel*>(m)) {
      if (!brakeSet && (!shared_.known || w->input.useBrake != shared_.useBrake)) {
        brake = w->input.useBrake;
        brakeSet = true;
      }
      if (!reversedSet && (!shared_.known || w->input.isReversed != shared_.isReversed)) {
        reversed = w->input.isReversed;
        reversedSet = true;
      }
    }
  }
  for (const Ref<Mechanic>& r : motors) {
    Mechanic* m = r.get();
    if (!m) continue;
    m->activationInput = input;
    if (auto* w = dynamic_cast<MotorWheel*>(m)) {
      w->input.useBrake = brake;
      w->input.isReversed = reversed;
    }
  }
  shared_ = {input, brake, reversed, true};
}

void Vehicle::Active() {
  // A lead on the vehicle's own object is switched by its own answer to the same message.
  if (Mechanic* m = lead(); m && &m->gameObject() != &gameObject()) m->Active();
}

void Vehicle::setBrakes(bool engaged) {
  for (const Ref<Mechanic>& r : motors)
    if (auto* w = dynamic_cast<MotorWheel*>(r.get())) w->setBrake(engaged);
  if (shared_.known) shared_.useBrake = engaged ? 1 : 0;
}

bool Vehicle::brakesEngaged() const {
  MotorWheel* w = firstWheel();
  return w && w->brakeEngaged();
}

REGISTER_COMPONENT(Vehicle)
