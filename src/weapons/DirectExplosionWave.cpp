/*
 * Stretches a strip along x step by step while its pushing force runs down, and harms what enters
 * it on the way.
 */
#include "weapons/DirectExplosionWave.h"

#include <algorithm>

#include "humans/HumanController.h"
#include "platform/core/Scene.h"
#include "weapons/ProjectileHit.h"
#include "world/Breakable.h"
#include "world/Properties.h"

REGISTER_COMPONENT(DirectExplosionWave)

using namespace eng;

void DirectExplosionWave::visit(FieldVisitor& v) {
  Super::visit(v);
  v("force", force);
  v("effector", effector);
}

void DirectExplosionWave::onStart() { transform().setLocalScale({0.03f, 5, 1}); }

void DirectExplosionWave::onStep() {
  if (AreaEffector2D* e = effector.get()) e->setForceMagnitude(force);
  Vec3 s = transform().localScale();
  // The length grows from 0.03 by 15 a step and reaches its cap of 313 at step 21.
  transform().setLocalScale({std::clamp(s.x + 15, 0.f, 313.f), 5, 1});
  force -= 0.5f;
  if (force <= 100) scene().destroy(&gameObject());
}

void DirectExplosionWave::onTriggerEnter(Collider& other) {
  if (Breakable* b = projectile::onHitObject<Breakable>(other)) b->Break();
  Properties* props = projectile::onHitObject<Properties>(other);
  // Whatever has no Properties is done here, even a limb.
  if (!props) return;
  if (HumanController* limb = projectile::onHitObject<HumanController>(other)) {
    // An immortal limb takes neither the hit nor the burn.
    if (!limb->isImmortal) limb->Hit(limb->transform().position2(), kLimbDamage);
  } else {
    props->Burn(1);
  }
}
