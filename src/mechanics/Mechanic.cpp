/*
 * Holds what the devices share: one input number, the list of devices it is copied to, and the
 * lookup of a device on an object.
 */
#include "mechanics/Mechanic.h"

using namespace eng;

void Mechanic::visit(FieldVisitor& v) {
  Super::visit(v);
  v("activationInput", activationInput);
  v("activationConnects", activationConnects);
}

void Mechanic::describe(TypeInfo& t) { t.message("Active", &Mechanic::Active); }

// A range finder's 7.5 therefore goes to 0, not to 1.
void Mechanic::Active() { activationInput = activationInput == 0 ? 1.f : 0.f; }

// Reaches one level only: a driven device passes the value on in its own step, if at all. Entries
// whose device is gone are skipped, not removed.
void Mechanic::driveConnects(float value) {
  for (Ref<Mechanic>& m : activationConnects)
    if (Mechanic* d = m.get()) d->activationInput = value;
}

void Mechanic::pullHeldTrigger(GameObject& obj, bool pulled) {
  for (Mechanic* m : obj.getComponents<Mechanic>()) {
    HeldTrigger kind = m->heldTrigger();
    if (kind == HeldTrigger::Input) m->activationInput = pulled ? 1.f : 0.f;
    else if (kind == HeldTrigger::Once && pulled) m->Active();
  }
}

// Null when neither the object nor a descendant has a device.
Mechanic* Mechanic::findOn(GameObject& obj) {
  if (Mechanic* m = obj.getComponent<Mechanic>()) return m;
  for (auto& c : obj.children())
    if (Mechanic* m = findOn(*c)) return m;
  return nullptr;
}

REGISTER_COMPONENT(Mechanic)
