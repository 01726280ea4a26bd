/*
 * Hooks into the ItemThrower on the same object at start; without one, it stays idle.
 */
#include "weapons/RocketLauncher.h"

#include "weapons/ItemThrower.h"

REGISTER_COMPONENT(RocketLauncher)

using namespace eng;

void RocketLauncher::visit(FieldVisitor& v) {
  Super::visit(v);
  v("partSystem", partSystem);
}

void RocketLauncher::onStart() {
  auto* t = gameObject().getComponent<ItemThrower>();
  if (!t) return;
  // The listener checks this Ref at each shot before using the component.
  Ref<RocketLauncher> self(this);
  t->onShoot.subscribe([self] {
    if (RocketLauncher* r = self.get())
      if (ParticleSystem* p = r->partSystem.get()) p->play();
  });
}
