/*
 * Runs a particle jet and its three sounds from the activation input. Each frame compares the
 * input with isShootingLate to find the start and the end of spraying, and the water state with
 * that of the previous frame to find a crossing. The jet is created by makeJet, remembered in
 * thisEffect and then only started and stopped.
 */
#include "weapons/Spray.h"

#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "world/ParticleEffect.h"
#include "world/Splash.h"

REGISTER_COMPONENT(Spray)

using namespace eng;

void Spray::visit(FieldVisitor& v) {
  Super::visit(v);
  v("sprayEffect", sprayEffect);
  v("underWaterSprayEffect", underWaterSprayEffect);
  v("sprayTransform", sprayTransform);
  v("loopSource", loopSource);
  v("startSource", startSource);
  v("stopSource", stopSource);
  v("splash", splash);
  v("effectName", effectName);
  v("thisEffect", thisEffect);
  v("lastWaterCondition", lastWaterCondition);
  v("isShootingLate", isShootingLate);
}

void Spray::onStart() {
  if (!splash) splash = gameObject().getComponent<Splash>();
  // Seeds the comparison, so a spray that starts out in water does not see a crossing on its first
  // frame.
  lastWaterCondition = underWater();
}

bool Spray::underWater() const {
  Splash* s = splash.get();
  return s && s->isUnderWater;
}

void Spray::onFrame() {
  // The sounds slow down and speed up with the game's time.
  for (AudioSource* s : {loopSource.get(), startSource.get(), stopSource.get()})
    if (s) s->pitch = Time::timeScale();
  bool water = underWater();
  if (activationInput > 0) {
    // Runs once per burst: the flag stays set until the input drops to zero or below, so the loop
    // is not restarted every frame.
    if (!isShootingLate) {
      isShootingLate = true;
      if (AudioSource* s = loopSource.get()) s->play();
      if (AudioSource* s = startSource.get()) s->play();
    }
    GameObject* jet = thisEffect.get();
    if (!jet) {
      makeJet();
    } else {
      // Written again each frame, so a change of effectName reaches a jet that already exists.
      if (auto* fx = jet->getComponent<ParticleEffect>()) fx->effectName = effectName;
      if (splash && water != lastWaterCondition) {
        scene().destroy(jet);
        makeJet();
      } else if (auto* ps = jet->getComponent<ParticleSystem>(); ps && !ps->isEmitting()) {
        // Resumes a jet that was stopped at the end of the last burst.
        ps->play();
      }
    }
  } else if (isShootingLate) {
    isShootingLate = false;
    if (AudioSource* s = loopSource.get()) s->stop();
    if (AudioSource* s = stopSource.get()) s->play();
    if (GameObject* jet = thisEffect.get())
      if (auto* ps = jet->getComponent<ParticleSystem>()) ps->stopEmitting();
  }
  // Must come after the comparison above, which needs the value of the frame before.
  lastWaterCondition = water;
}

void Spray::makeJet() {
  // A spray without a water sensor always takes the air jet.
  GameObject* tmpl = underWater() && underWaterSprayEffect ? underWaterSprayEffect.get() : sprayEffect.get();
  if (!tmpl) return;
  Transform& at = sprayTransform ? sprayTransform->transform() : transform();
  GameObject* jet = scene().instantiate(*tmpl, at.position(), at.rotation(), &gameObject());
  // The copy hangs under the spray, so it is given the template's world scale as its local scale.
  jet->transform().setLocalScale(tmpl->transform().lossyScale());
  if (auto* fx = jet->getComponent<ParticleEffect>()) fx->effectName = effectName;
  if (auto* ps = jet->getComponent<ParticleSystem>(); ps && !ps->isEmitting()) ps->play();
  thisEffect = jet;
}
