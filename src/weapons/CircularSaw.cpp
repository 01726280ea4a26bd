/*
 * Turns the blade while activationInput is above 0 and cuts what stays in it. onStep drives the
 * blade, the loop sound and the hit lock; onTriggerStay deals the damage and chooses sparks or
 * spray by the material of what is cut. The two share hitTicker, which a limb hit sets and onStep
 * runs down. No cutting happens unless harms() holds.
 */
#include "weapons/CircularSaw.h"

#include <algorithm>

#include "humans/HumanController.h"
#include "humans/ParticleColorSet.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "weapons/ProjectileHit.h"
#include "world/Breakable.h"
#include "world/SoundController.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(CircularSaw)

using namespace eng;

void CircularSaw::visit(FieldVisitor& v) {
  Super::visit(v);
  v("cutSounds", cutSounds);
  v("sawParticles", sawParticles);
  v("juiceParticles", juiceParticles);
  v("localJuiceParticles", localJuiceParticles);
  v("cutSource", cutSource);
  v("cutShortSource", cutShortSource);
  v("loopSource", loopSource);
  v("bladeCollider", bladeCollider);
  v("speed", speed);
  v("hitTicker", hitTicker);
}

void CircularSaw::onFrame() {
  // Pitch follows the time scale, so at half speed the saw sounds at half pitch.
  for (AudioSource* s : {cutSource.get(), cutShortSource.get(), loopSource.get()})
    if (s) s->pitch = Time::timeScale();
}

void CircularSaw::onStep() {
  if (activationInput > 0) {
    speed = kRunSpeed;
    if (Collider* b = bladeCollider.get()) {
      Transform& t = b->transform();
      t.setLocalRotation(t.localRotation() + speed);
      if (!b->isTrigger()) b->setTrigger(true);
    }
    if (AudioSource* s = loopSource.get(); s && !s->isPlaying()) s->play();
  } else {
    if (AudioSource* s = loopSource.get()) s->stop();
    speed = std::max(0.f, speed - 0.1f);
  }
  // Five steps from one limb hit to the next: snap the last float crumbs to 0.
  hitTicker = hitTicker - kHitLockStep < 1e-4f ? 0.f : hitTicker - kHitLockStep;
}

bool CircularSaw::harms() const { return gameObject().layer() != layers::NoCollide && activationInput > 0; }

void CircularSaw::onTriggerStay(Collider& other) {
  if (other.isTrigger() || !harms()) return;
  Collider* blade = bladeCollider.get();
  // The point of the other collider nearest the blade's centre serves as the place of the hit, the
  // sparks and the spray.
  Vec2 centre = blade ? blade->transform().position2() : transform().position2();
  Vec2 p = other.closestPoint(centre);
  if (HumanController* limb = projectile::onHitObject<HumanController>(other)) {
    // The exact test against 0 works because onStep snaps the remainder: 1, 0.8, 0.6, 0.4, 0.2, 0.
    // The whole saw has one lock, so two limbs in the blade share it.
    if (hitTicker == 0) {
      limb->Hit(p, kLimbDamage);
      hitTicker = kHitLock;
    }
  } else if (Breakable* b = projectile::onHitObject<Breakable>(other)) {
    b->Hit(kBreakableDamage);
  }
  char code = materials::code(other.materialName());
  if (code == '8' || code == '2' || code == 'F' || code == '5') {
    if (ParticleSystem* s = sawParticles.get()) {
      if (!s->isEmitting()) s->play();
      s->transform().setPosition(p);
    }
    if (AudioSource* s = cutSource.get(); s && !s->isPlaying()) s->play();
  }
  if (code == '3' || code == '4') spray(other, p);
}

void CircularSaw::spray(Collider& other, Vec2 p) {
  HumanController* limb = projectile::onHitObject<HumanController>(other);
  Color colour = Color::white();
  if (limb) colour = limb->bloodColor();
  else if (Breakable* b = projectile::onHitObject<Breakable>(other)) colour = b->paintColor;
  ParticleSystem* live = localJuiceParticles.get();
  bool bloodless = limb && limb->blood <= 0;
  // A new clone is made only when the last one has stopped emitting; until then that one is moved
  // along and keeps its first tint. A bloodless limb starts no clone, but a spray still emitting
  // follows the cut.
  if ((!live || !live->isEmitting()) && !bloodless)
    if (GameObject* tmpl = juiceParticles.get()) {
      GameObject* fx = scene().instantiate(*tmpl, Vec3(p, 0), 0);
      if (auto* tint = fx->getComponent<ParticleColorSet>()) tint->SetColor(colour);
      live = fx->getComponent<ParticleSystem>();
      localJuiceParticles = live;
      if (live) live->play();
    }
  if (live) live->transform().setPosition(p);
}

void CircularSaw::onTriggerExit(Collider& other) {
  if (other.isTrigger()) return;
  // Both stops come before the harms() test, so they also happen when the saw has been switched
  // off meanwhile; the short closing sound needs it still running.
  if (ParticleSystem* s = sawParticles.get()) s->stopEmitting();
  if (AudioSource* s = cutSource.get()) s->stop();
  if (!harms()) return;
  if (AudioSource* s = cutShortSource.get())
    if (AudioClipPtr clip = SoundController::randomClip(cutSounds)) s->playOneShot(clip);
}
