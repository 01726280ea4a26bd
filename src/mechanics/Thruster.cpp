/*
 * Pushes a body along its up axis and heats and burns what its exhaust touches. onStep works out
 * one thrust value for both the body and the exhaust's force area, and switches flame, sound and
 * exhaust collider with the power; onTriggerStay then acts through that collider.
 */
#include "mechanics/Thruster.h"

#include <cmath>

#include "humans/HumanController.h"
#include "platform/time/Time.h"
#include "world/Properties.h"

using namespace eng;

void Thruster::visit(FieldVisitor& v) {
  Super::visit(v);
  v("input", input);
  v("thrustEffect", thrustEffect);
  v("audioSource", audioSource);
  v("rigbody", rigbody);
  v("forceCollider", forceCollider);
  v("effector", effector);
  v("localProperties", localProperties);
}

void Thruster::onCreate() {
  // A thruster mounted on a vehicle part without Properties keeps the one its template names.
  if (Properties* own = gameObject().getComponent<Properties>()) localProperties = own;
}

void Thruster::onStep() {
  ParticleSystem* flame = thrustEffect.get();
  AudioSource* sound = audioSource.get();
  Collider* exhaust = forceCollider.get();
  if (!isOn()) {
    if (sound) sound->stop();
    if (flame && flame->isEmitting()) flame->stop();
    // onTriggerStay has no power test of its own and relies on this collider being off.
    if (exhaust && exhaust->enabled()) exhaust->setEnabled(false);
    return;
  }
  Vec3 s = transform().localScale();
  // The absolute value keeps a mirrored thruster pushing along its up axis: scale -2 by 1 with
  // input 1 and force 600 gives 1200, and the exhaust gets 1200 / 15 = 80.
  float a = std::fabs(s.x * s.y);
  float thrust = activationInput * input.force * a;
  if (Rigidbody2D* rb = rigbody.get()) rb->addForce(transform().up() * thrust);
  if (Effector2D* e = effector.get()) e->setForceMagnitude(thrust / kExhaustShare);
  if (flame) {
    flame->transform().setLocalScale(Vec3{std::fabs(s.x), s.y, 0});
    if (!flame->isEmitting()) flame->play();
  }
  if (sound && !sound->isPlaying()) sound->play();
  if (exhaust && !exhaust->enabled()) exhaust->setEnabled(true);
  if (Properties* p = localProperties.get()) p->temperature += kHeatPerStep;
}

void Thruster::onFrame() {
  if (AudioSource* s = audioSource.get()) s->pitch = Time::timeScale();
}

void Thruster::onTriggerStay(Collider& other) {
  Collider* exhaust = forceCollider.get();
  if (!exhaust || &other == exhaust || other.isTrigger() || !exhaust->isTouching(other)) return;
  GameObject& obj = other.gameObject();
  if (HumanController* limb = obj.getComponent<HumanController>()) {
    limb->Burn(kLimbBurn);
    return;
  }
  Properties* p = obj.getComponent<Properties>();
  // A part without Properties passes the heat on to its root's.
  if (!p) p = obj.transform().root().gameObject().getComponent<Properties>();
  // Its own Properties are heated in onStep, not by the exhaust.
  if (!p || p == localProperties.get()) return;
  if (p->canBurn) p->Burn(kObjectBurn);
  p->temperature += kObjectHeat;
}

REGISTER_COMPONENT(Thruster)
