/*
 * Fires projectiles on a held input, the isShooting flag or the message Active. These go through
 * Shoot, which refuses while canShoot is false and otherwise fires at once (delay 0) or starts
 * delayedShot, whose own call of Shoot fires after the wait. ticker spaces the shots: Shoot sets
 * it to shootingDelay and onFrame counts it down. fire does what happens once per shot, such as
 * heat, recoil and muzzle flash, then calls spawnProjectile for each projectile.
 */
#include "weapons/Gun.h"

#include <algorithm>
#include <cmath>

#include "input/CameraMovementForPhone.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "weapons/Bullet.h"
#include "weapons/Laser.h"
#include "weapons/MirrorAngle.h"
#include "weapons/ProtoBullet.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Gun)

using namespace eng;

void Gun::visit(FieldVisitor& v) {
  Super::visit(v);
  v("damage", damage);
  v("penetration", penetration);
  v("recoil", recoil);
  v("shootingDelay", shootingDelay);
  v("delay", delay);
  v("spread", spread);
  v("temperatureAddition", temperatureAddition);
  v("bulletsPerShot", bulletsPerShot);
  v("isShooting", isShooting);
  v("throwShell", throwShell);
  v("bullet", bullet);
  v("particleSys", particleSys);
  v("muzzle", muzzle);
  v("shootingAnimator", shootingAnimator);
  v("shootSound", shootSound);
  v("bulletTrowerPos", bulletTrowerPos);
  v("particle", particle);
  v("muzzleFlashTransform", muzzleFlashTransform);
  v("ticker", ticker);
  v("canShoot", canShoot);
}

void Gun::describe(TypeInfo& t) {
  t.message("Active", &Gun::Active);
  t.message("StartShooting", &Gun::StartShooting);
  t.message("StopShooting", &Gun::StopShooting);
  t.message("ThrowShell", &Gun::ThrowShell);
}

bool Gun::mirrored() const { return transform().lossyScale().x < 0; }

void Gun::onFrame() {
  if (AudioSource* s = shootSound.get()) s->pitch = Time::timeScale();
  if ((isShooting || activationInput > 0) && ticker <= 0) Shoot(false);
  if (ticker > 0) ticker -= Time::deltaTime();
}

void Gun::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water)) return;
  ++inWater_;
  canShoot = false;
}

void Gun::onTriggerExit(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water)) return;
  // An exit without a matching entry must not take the count below 0, or the next entry and exit
  // would end at -1 and leave canShoot false.
  if (inWater_ > 0) --inWater_;
  // Still in another water area (or a second collider of the gun still is): stay dry-fired.
  if (inWater_ == 0) canShoot = true;
}

void Gun::Active() {
  Animator* a = shootingAnimator.get();
  // While the animator's Shoot flag is set, the message does nothing; without an animator each
  // call goes on to Shoot.
  if (!a || !a->getBool("Shoot")) Shoot(false);
}

void Gun::Shoot(bool withoutDelay) {
  // Tested again after the delay, so a gun that enters water while waiting does not fire.
  if (!canShoot) return;
  if (delay == 0 || withoutDelay) {
    fire();
    if (delay == 0) {
      if (Animator* a = shootingAnimator.get()) a->setBool("Shoot", true);
      if (AudioSource* s = shootSound.get()) s->play();
    }
    // After a delayed shot this starts the pause anew: with delay 0.5 and shootingDelay 1, the
    // next shot can begin 1.5 seconds after the first was triggered.
    ticker = shootingDelay;
    return;
  }
  if (ticker > 0) return;
  if (AudioSource* s = shootSound.get()) s->play();
  if (Animator* a = shootingAnimator.get()) a->setBool("Shoot", true);
  ticker = shootingDelay;
  startRoutine(delayedShot());
}

Routine Gun::delayedShot() {
  co_await waitSeconds(delay);
  Shoot(true);
}

void Gun::fire() {
  onShoot.invoke();
  shakeCamera();
  auto* props = gameObject().getComponent<Properties>();
  if (props) props->temperature += temperatureAddition;

  if (GameObject* m = muzzle.get()) {
    Transform& at = muzzleFlashTransform ? muzzleFlashTransform->transform() : transform();
    float rot = weapons::aimAngle(at, mirrored());
    scene().instantiate(*m, at.position(), rot);
  }

  if (auto* rb = gameObject().getComponent<Rigidbody2D>(); rb && !(props && props->levitate)) {
    Vec2 at = bulletTrowerPos ? bulletTrowerPos->transform().position2() : transform().position2();
    // The x scale is negative on a mirrored gun, which reverses the push. The force acts at the
    // barrel point, so it can turn the gun as well as move it.
    rb->addForceAtPosition(transform().right() * recoil * transform().lossyScale().x, at);
  }

  if (throwShell) ThrowShell();
  for (int i = 0, n = std::clamp(bulletsPerShot, 0, kMaxBulletsPerShot); i < n; ++i) spawnProjectile();
}

void Gun::shakeCamera() {
  Camera* cam = GlobalSetting::camera();
  if (!cam) return;
  auto* rig = cam->gameObject().getComponent<CameraMovementForPhone>();
  if (!rig) return;
  float m = std::max(1.f, (cam->transform().position2() - transform().position2()).length());
  // With recoil 3000 the shake is 0.1 within 1 unit and 0.01 at 10 units; the sign of recoil does
  // not matter.
  float shake = std::fabs(recoil) / 30000.f / m;
  if (shake > rig->shakeIntensity) rig->shakeIntensity = shake;
}

void Gun::spawnProjectile() {
  GameObject* tmpl = bullet.get();
  if (!tmpl) return;
  Vec3 at = bulletTrowerPos ? bulletTrowerPos->transform().position() : transform().position();
  GameObject* b = scene().instantiate(*tmpl, at, 0);

  // The shot must not hit the gun that fires it.
  std::vector<Collider*> own = gameObject().getComponents<Collider>();
  // The colliders listed in the gun's Properties are added to its own, so the shot passes those
  // too.
  if (auto* props = gameObject().getComponent<Properties>())
    for (auto& c : props->collidersInChildrenWithoutProperties)
      if (Collider* cc = c.get()) own.push_back(cc);
  for (Collider* bc : b->getComponentsInChildren<Collider>())
    for (Collider* g : own) Physics2D::ignoreCollision(*bc, *g);

  // Each projectile draws its own deviation: with spread 5, a shot of several fans out within 5
  // degrees to either side of the aim.
  float a = weapons::aimAngle(transform(), mirrored()) + Random::range(-spread, spread);
  // The clone is placed unturned and gets its direction as angle; only the first matching type is
  // filled in.
  if (auto* p = b->getComponent<Bullet>()) {
    p->damage = damage;
    p->penetration = penetration;
    p->angle = a;
  } else if (auto* l = b->getComponent<Laser>()) {
    l->damage = damage;
    l->angle = a;
  } else if (auto* h = b->getComponent<ProtoBullet>()) {
    h->damage = damage;
    h->angle = a;
  }
}

void Gun::ThrowShell() {
  GameObject* s = particleSys.get();
  if (!s) return;
  // Without a particle reference the shell leaves from the gun's own position.
  Transform& at = particle ? particle->transform() : transform();
  scene().instantiate(*s, at.position(), weapons::aimAngle(at, mirrored()));
}
