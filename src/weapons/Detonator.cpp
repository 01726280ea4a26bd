/*
 * Waits out a fuse and explodes once. The activation input, the message Active and a chain
 * reaction each set acivated and start delayed(), which ends in Detonate; a direct call of
 * Detonate skips the wait. Detonate shows the blast and scorches the surroundings, then removes
 * its own colliders, casts the rays, places the spawned objects and destroys its object last. Each
 * ray deals with the first thing it meets and hands the bodies concerned to blast(), which pushes
 * and damages them.
 */
#include "weapons/Detonator.h"

#include <cmath>

#include "humans/HumanController.h"
#include "humans/Wear.h"
#include "input/CameraMovementForPhone.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "saves/SettingsData.h"
#include "weapons/GranadeActivation.h"
#include "world/Breakable.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/Splash.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Detonator)

using namespace eng;

void Detonator::visit(FieldVisitor& v) {
  Super::visit(v);
  v("explosionRadius", explosionRadius);
  v("explosionPower", explosionPower);
  v("explosionDamage", explosionDamage);
  v("delay", delay);
  v("temperatureAddition", temperatureAddition);
  v("flash", flash);
  v("detonateSound", detonateSound);
  v("explosionSound", explosionSound);
  v("explosionSoundEmitter", explosionSoundEmitter);
  v("explosionEffect", explosionEffect);
  v("explosionEffectUnderWater", explosionEffectUnderWater);
  v("spawnOnExplosion", spawnOnExplosion);
  v("raysCount", raysCount);
  v("anim", anim);
  v("splash", splash);
  v("acivated", acivated);
}

void Detonator::describe(TypeInfo& t) {
  t.message("Active", &Detonator::Active);
  t.message("DelayedDetonate", &Detonator::DelayedDetonate);
}

bool Detonator::chainReactionOn() {
  return SettingsData::read().ExplosionChainReaction;
}

void Detonator::onStart() {
  if (!splash) splash = gameObject().getComponent<Splash>();
}

void Detonator::onFrame() {
  if (AudioSource* s = detonateSound.get()) s->pitch = Time::timeScale();
  if (activationInput > 0) arm();
}

void Detonator::Active() { arm(); }

void Detonator::arm() {
  if (!acivated) {
    if (GranadeActivation* a = anim.get()) a->Activate();
    if (AudioSource* s = detonateSound.get(); s && !s->isPlaying()) s->play();
    startRoutine(delayed(delay));
    gameObject().sendMessage("Activate");
  }
  acivated = true;
}

void Detonator::DelayedDetonate() {
  // An explosive whose fuse already runs keeps it: a neighbour's blast does not shorten the wait.
  // The flag also stops further rays of the same blast from starting more routines.
  if (acivated) return;
  acivated = true;
  startRoutine(delayed(Random::range(0.1f, 0.2f)));
}

Routine Detonator::delayed(float seconds) {
  acivated = true;
  co_await waitSeconds(seconds);
  // The position is read after the wait, so a thrown explosive goes off where it is by then.
  Detonate(transform().position2());
}

float Detonator::falloff(Vec2 at, Vec2 centre) const {
  // Avoids a division by zero. With radius 5, a distance of 2 gives 0.6 and a distance of 6 gives
  // -0.2, so callers have to check the sign.
  if (explosionRadius <= 0) return 0;
  return 1 - (at - centre).length() / explosionRadius;
}

void Detonator::shakeCamera() {
  Camera* cam = GlobalSetting::camera();
  auto* rig = cam ? cam->gameObject().getComponent<CameraMovementForPhone>() : nullptr;
  if (!rig) return;
  // Distances below 1 count as 1, which caps the shake and avoids dividing by 0. With power 1 and
  // damage 100 the shake is 0.0125 up close and 0.0025 at 5 units.
  float m = std::max(1.f, (cam->transform().position2() - transform().position2()).length());
  float shake = std::fabs(explosionPower * explosionDamage) / 8000.f / m;
  // Guns raise the same shakeIntensity, so a weak blast must not lower a stronger shake.
  if (shake > rig->shakeIntensity) rig->shakeIntensity = shake;
}

void Detonator::showBlast(Vec2 p, bool underWater) {
  GameObject* fx = underWater && explosionEffectUnderWater ? explosionEffectUnderWater.get() : explosionEffect.get();
  if (fx) scene().instantiate(*fx, Vec3(p, 0), 0);
  // Under water the blast sounds farther off.
  Vec3 at(p, transform().position().z + (underWater ? 100.f : 0.f));
  if (GameObject* emitter = explosionSoundEmitter.get()) {
    GameObject* e = scene().instantiate(*emitter, at, 0);
    if (auto* s = e->getComponent<AudioSource>()) {
      s->clip = explosionSound;
      s->pitch = Time::timeScale();
      s->destroyWhenDone = true;
      s->play();
    }
  } else if (explosionSound) {
    if (AudioSource* s = GlobalSetting::emitSound(scene(), explosionSound, 1, at)) s->pitch = Time::timeScale();
  }
}

void Detonator::scorch(Vec2 p) {
  DecalManager* decals = GlobalSetting::decalManager.get();
  if (!decals) return;
  for (Collider* c : Physics2D::overlapCircleAll(scene(), p, kScorchRadius, kAllLayers, false)) {
    // The explosive's own colliders still exist here, since Detonate removes them later, so
    // everything under its root is skipped, as are ragdoll parts.
    if (&c->transform().root() == &transform().root() || c->gameObject().compareTag(tags::Ragdoll)) continue;
    decals->AddDecal(&c->gameObject(), 2, c->closestPoint(p), {0.3f, 0.3f, 0.3f}, {0.1f, 0.1f, 0.1f, 1});
  }
}

void Detonator::Detonate(Vec2 p) {
  // Arming sets acivated well before the explosion, so it takes exploded_ to stop a second one,
  // for example when the fuse runs out after an impact has already called this.
  if (exploded_) return;
  exploded_ = true;
  acivated = true;
  shakeCamera();
  if (!anim)
    if (auto* r = gameObject().getComponent<SpriteRenderer>()) r->color = {1, 1, 1, 0};
  showBlast(p, splash && splash->isUnderWater);
  scorch(p);
  // No ray may stop at the explosive itself: its colliders leave the world now.
  for (Collider* c : gameObject().getComponentsInChildren<Collider>(true)) {
    c->setEnabled(false);
    scene().destroy(c);
  }
  int n = std::max(0, raysCount);
  for (int i = 0; i < n; ++i) {
    // 360 rays lie 1 degree apart, 8 rays 45 degrees. With n at 0 the loop body does not run, so
    // there is no division by 0.
    float a = 360.f / float(n) * float(i) * kDeg2Rad;
    ray(p, {std::cos(a), std::sin(a)});
  }
  // Placed after the rays, so that no spawned object can stop one.
  for (auto& s : spawnOnExplosion)
    if (GameObject* t = s.get()) scene().instantiate(*t, Vec3(p, 0), 0);
  scene().destroy(&gameObject());
}

void Detonator::ray(Vec2 p, Vec2 dir) {
  if (explosionRadius <= 0) return;
  RaycastHit2D hit = Physics2D::raycast(scene(), p, dir, explosionRadius, GlobalSetting::explosionLayerMask, false);
  if (!hit) return;
  Collider& c = *hit.collider;
  GameObject& co = c.gameObject();
  if (Detonator* other = co.getComponent<Detonator>(); other && other != this && chainReactionOn())
    other->DelayedDetonate();
  Properties* props = co.getComponent<Properties>();
  // A part without Properties of its own heats those of its root object.
  if (!props) props = co.transform().root().gameObject().getComponent<Properties>();
  // Measured to the object's position, not to the hit point. Each ray adds its share of heat: with
  // temperatureAddition 50 and a falloff of 0.6, three rays add 90.
  float fallC = falloff(co.transform().position2(), p);
  // Beyond the radius (a large object reached near its edge) a blast warms nothing: it never cools.
  if (props && fallC > 0) props->temperature += temperatureAddition * fallC;
  // A worn garment passes the blast to the limb it is worn on.
  Rigidbody2D* done = nullptr;
  // From here on, done remembers a body this ray has blasted, so that a later case can pass it
  // over.
  if (Wear* w = co.getComponent<Wear>())
    if (GameObject* worn = w->trgObject.get())
      if (auto* wb = worn->getComponent<Rigidbody2D>()) {
        blast(*worn, *wb, p, hit.point, falloff(worn->transform().position2(), p));
        done = wb;
      }
  // Cloth hangs from a body of its own: the push goes to what wears it, as much as the cloth takes
  // (once: a worn shirt does not double the blast on its limb).
  if (GameObject* parent = co.parent(); parent && c.materialName() == "Cloth")
    if (auto* pb = parent->getComponent<Rigidbody2D>(); pb && pb != done) {
      blast(*parent, *pb, p, hit.point, fallC);
      done = pb;
    }
  // A collider without a body of its own moves the body it belongs to, unless that body was blasted
  // above for its garment (a worn part is a collider on the limb's body).
  if (Rigidbody2D* b = c.attachedRigidbody(); b && b != done)
    blast(b->gameObject(), *b, p, hit.point, falloff(b->gameObject().transform().position2(), p));
}

void Detonator::blast(GameObject& o, Rigidbody2D& b, Vec2 p, Vec2 h, float fall) {
  float dmg = explosionDamage * fall;
  // A body beyond the radius has a negative falloff and leaves here, with no flash and no push
  // either.
  if (dmg <= 0) return;
  if (flash) o.sendMessage("Flash");
  // The impulse is not scaled by fall: it is the offset from the blast times explosionPower, so
  // with power 1 a body 2 units away gets 2 from each ray that reaches it.
  b.addForce((b.transform().position2() - p) * explosionPower, ForceMode::Impulse);
  if (o.compareTag(tags::Ragdoll))
    if (auto* limb = o.getComponent<HumanController>()) limb->Hit(h, dmg);
  if (o.compareTag(tags::Breakable))
    if (auto* br = o.getComponent<Breakable>()) br->Hit(dmg);
}
