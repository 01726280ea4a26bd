#include "weapons/MinigunSpinning.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"
#include "weapons/Gun.h"
#include "world/Properties.h"

REGISTER_COMPONENT(MinigunSpinning)

using namespace eng;

void MinigunSpinning::visit(FieldVisitor& v) {
  Super::visit(v);
  v("gunScript", gunScript);
  v("spinMaterial", spinMaterial);
  v("main", main);
  v("loopSource", loopSource);
  v("stopSource", stopSource);
  v("thisMaterial", thisMaterial);
  v("spriteRenderer", spriteRenderer);
  v("spinSpeed", spinSpeed);
  v("isShoting", isShoting);
}

void MinigunSpinning::onStart() {
  if (SpriteRenderer* r = spriteRenderer.get()) {
    thisMaterial = spinMaterial ? spinMaterial->clone() : r->drawMaterial().clone();
    r->setMaterial(thisMaterial);
  }
}

float MinigunSpinning::offset() const { return thisMaterial ? thisMaterial->getVector("_Offset").g : 0.f; }

void MinigunSpinning::setOffset(float y) {
  if (thisMaterial) thisMaterial->setVector("_Offset", {0, y, 0, 0});
  // The sprite shader has no scrolling: the barrel's picture turns over as it scrolls instead.
  if (SpriteRenderer* r = spriteRenderer.get()) r->flipY = std::fmod(std::fabs(y) * 10.f, 2.f) >= 1.f;
}

void MinigunSpinning::onFrame() {
  float dt = Time::deltaTime();
  if (thisMaterial)
    if (GameObject* m = main.get())
      if (auto* p = m->getComponent<Properties>(); p && p->thisMaterial)
        thisMaterial->setFloat("_Intensivity", p->thisMaterial->getFloat("_Intensivity"));
  for (AudioSource* s : {loopSource.get(), stopSource.get()})
    if (s) s->pitch = Time::timeScale();
  Gun* g = gunScript.get();
  // A held or wired trigger fires the gun as well as the message does: the barrel spins for both.
  bool shooting = g && (g->isShooting || g->activationInput > 0);
  if (shooting) {
    if (!isShoting)
      if (AudioSource* s = loopSource.get()) s->play();
    isShoting = true;
    setOffset(offset() + kSpin * dt);
    spinSpeed = kSpin;
    return;
  }
  if (spinSpeed <= 0 && offset() == 0) return;
  if (isShoting) {
    isShoting = false;
    if (AudioSource* s = loopSource.get()) s->stop();
    if (AudioSource* s = stopSource.get()) s->play();
  }
  // Run down, then creep on to the next rest position: a spin that ran out between two rests
  // would otherwise leave the barrel turned part way.
  float y = offset() + std::max(spinSpeed, kSettle) * dt;
  setOffset(y);
  spinSpeed = std::max(0.f, spinSpeed - kRunDown * dt);
  float rest = std::fmod(10 * y, 10.f);
  if (spinSpeed < 0.1f && (rest < 1 || rest > 9)) {
    spinSpeed = 0;
    setOffset(0);
  }
}
