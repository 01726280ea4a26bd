/*
 * Relays between weapons, their animation clips and their effects. Messages arriving by name set
 * or clear an animator flag, or are passed on to another object by sendMessage, so the names
 * registered in describe must match those the senders use. The railgun part works by subscription
 * instead: it hooks into its gun at start and spawns an effect at each shot.
 */
#include "weapons/ShootingAnimation.h"

#include "platform/core/Scene.h"
#include "weapons/Gun.h"
#include "weapons/ItemThrower.h"

REGISTER_COMPONENT(PistolShootingAnimation)
REGISTER_COMPONENT(SendShellThrow)
REGISTER_COMPONENT(RailgunElectricEffect)

using namespace eng;

void PistolShootingAnimation::visit(FieldVisitor& v) {
  Super::visit(v);
  v("animator", animator);
  v("mainObj", mainObj);
}

void PistolShootingAnimation::describe(TypeInfo& t) {
  t.message("StartAnimation", &PistolShootingAnimation::StartAnimation);
  t.message("Shoot", &PistolShootingAnimation::Shoot);
  t.message("StopAnimation", &PistolShootingAnimation::StopAnimation);
}

void PistolShootingAnimation::StartAnimation() {
  if (Animator* a = animator.get(); a && !a->getBool("Shoot")) a->setBool("Shoot", true);
}

void PistolShootingAnimation::Shoot() {
  if (GameObject* m = mainObj.get()) m->sendMessage("Shot");
}

void PistolShootingAnimation::StopAnimation() {
  if (Animator* a = animator.get()) a->setBool("Shoot", false);
}

void SendShellThrow::visit(FieldVisitor& v) {
  Super::visit(v);
  v("main", main);
}

void SendShellThrow::describe(TypeInfo& t) { t.message("ThrowShell", &SendShellThrow::ThrowShell); }

void SendShellThrow::ThrowShell() {
  if (GameObject* m = main.get()) m->sendMessage("ThrowShell");
}

void RailgunElectricEffect::visit(FieldVisitor& v) {
  Super::visit(v);
  v("electricEffect", electricEffect);
  v("gun", gun);
}

void RailgunElectricEffect::onStart() {
  Gun* g = gameObject().getComponent<Gun>();
  // Replaces any loaded reference, even with null, so the effect always follows the gun on its own
  // object.
  gun = g;
  if (!g) return;
  Ref<RailgunElectricEffect> self(this);
  g->onShoot.subscribe([self] {
    if (RailgunElectricEffect* r = self.get()) r->Discharge();
  });
}

void RailgunElectricEffect::Discharge() {
  // The field is a plain Component reference, so the gun type has to be recovered here; a null
  // reference simply casts to null.
  auto* g = dynamic_cast<Gun*>(gun.get());
  GameObject* fx = electricEffect.get();
  if (!g || !fx) return;
  // A gun without a muzzle object gets the effect at its own position.
  GameObject* at = g->muzzleFlashTransform ? g->muzzleFlashTransform.get() : &g->gameObject();
  scene().instantiate(*fx, at->transform().position(), at->transform().rotation(), at);
}
