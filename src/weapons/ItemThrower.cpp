/*
 * Spawns a copy of a template object and pushes it in an aimed, randomly spread direction. While
 * the input is on, onFrame paces calls to Active, which starts the shooting animation and throws
 * through Shot. A zero shootingDelay goes through Activate instead, which sets the animator's flag
 * and leaves the throw to a "Shot" message. That "Shoot" flag is the gate: nothing here clears it,
 * so Active throws again only after something else has.
 */
#include "weapons/ItemThrower.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Time.h"
#include "weapons/MirrorAngle.h"
#include "world/Properties.h"

REGISTER_COMPONENT(ItemThrower)

using namespace eng;

void ItemThrower::visit(FieldVisitor& v) {
  Super::visit(v);
  v("shootingAnimator", shootingAnimator);
  v("obj", obj);
  v("objThrower", objThrower);
  v("shootSound", shootSound);
  v("rotationAddition", rotationAddition);
  v("force", force);
  v("shootingDelay", shootingDelay);
  v("shootingSpread", shootingSpread);
  v("isShooting", isShooting);
  v("ticker", ticker);
  v("properties", properties);
}

void ItemThrower::describe(TypeInfo& t) {
  t.message("Active", &ItemThrower::Active);
  t.message("Activate", &ItemThrower::Activate);
  t.message("Shot", &ItemThrower::Shot);
}

void ItemThrower::onStart() { properties = gameObject().getComponent<Properties>(); }

void ItemThrower::onFrame() {
  if (AudioSource* s = shootSound.get()) s->pitch = Time::timeScale();
  if (!isShooting && !(activationInput > 0)) return;
  if (shootingDelay == 0) {
    Activate();
    return;
  }
  if (ticker <= 0) Active();
  ticker -= Time::deltaTime();
}

void ItemThrower::Activate() {
  if (Animator* a = shootingAnimator.get())
    if (!a->getBool("Shoot")) a->setBool("Shoot", true);
}

void ItemThrower::Active() {
  if (Animator* a = shootingAnimator.get()) {
    // Returning before ticker is reset lets a held trigger try again next frame.
    if (a->getBool("Shoot")) return;
    ticker = shootingDelay;
    a->setBool("Shoot", true);
  }
  Shot();
}

void ItemThrower::Shot() {
  onShoot.invoke();
  GameObject* tmpl = obj.get();
  if (!tmpl) return;
  Transform& at = objThrower ? objThrower->transform() : transform();
  bool mirrored = transform().lossyScale().x < 0;
  GameObject* thrown = scene().instantiate(*tmpl, at.position(), weapons::aimAngle(at, mirrored));
  last_ = thrown;
  if (AudioSource* s = shootSound.get()) s->play();

  if (Properties* p = properties.get()) {
    std::vector<Collider*> mine = gameObject().getComponents<Collider>();
    for (Collider* c : thrown->getComponentsInChildren<Collider>())
      for (Collider* m : mine) p->AddCollidersIgnore(c, m);
  }

  // Mirroring is left out of the angle and put back as the factor -1 below. With a part at -90,
  // rotationAddition 90, no spread and force 100, the push is (100, 0), or (-100, 0) when
  // mirrored.
  float a = (weapons::unmirroredAngle(at) + rotationAddition + Random::range(-shootingSpread, shootingSpread)) * kDeg2Rad;
  if (auto* rb = thrown->getComponent<Rigidbody2D>())
    rb->addForce(Vec2{std::cos(a), std::sin(a)} * (mirrored ? -1.f : 1.f) * force);
}
