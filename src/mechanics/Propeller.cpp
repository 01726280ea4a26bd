/*
 * Pushes a body, blows through two force areas and cuts what touches two blade areas. onStep sets
 * the blade speed, from which both the wind and the drawn rotation follow, and switches the blade
 * colliders with the power, so slowing blades still blow but no longer cut. onTriggerStay damages
 * and records the colliders it finds in the blades; onTriggerExit uses that record to end sparks
 * and sound.
 */
#include "mechanics/Propeller.h"

#include <algorithm>
#include <cmath>

#include "humans/HumanController.h"
#include "mechanics/MechanicUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "world/Breakable.h"
#include "world/WorldTags.h"

using namespace eng;

namespace {
/// Materials that throw sparks on the blades: metal, dishes, concrete, glass.
bool sparks(char code) { return code == '8' || code == '2' || code == 'F' || code == '5'; }

// Looks on the collider's own object first, then on the object of its body, so a child collider of
// a compound body still finds the component.
template <class T>
T* onColliderOrBody(const Collider& c) {
  if (T* t = c.gameObject().getComponent<T>()) return t;
  if (Rigidbody2D* rb = c.attachedRigidbody()) return rb->gameObject().getComponent<T>();
  return nullptr;
}
}  // namespace

void Propeller::visit(FieldVisitor& v) {
  Super::visit(v);
  v("input", input);
  v("audioSource", audioSource);
  v("cutAudioSource", cutAudioSource);
  v("cutShortAudioSource", cutShortAudioSource);
  v("cutSounds", cutSounds);
  v("rigbody", rigbody);
  v("bladeContainer", bladeContainer);
  v("indicator", indicator);
  v("upBlade", upBlade);
  v("downBlade", downBlade);
  v("upBladeEffector", upBladeEffector);
  v("downBladeEffector", downBladeEffector);
  v("upParticleSystem", upParticleSystem);
  v("downParticleSystem", downParticleSystem);
}

bool Propeller::harmless() const { return gameObject().layer() == layers::NoCollide; }

void Propeller::onStep() {
  bool on = isOn();
  AudioSource* run = audioSource.get();
  if (on) {
    Vec3 s = transform().localScale();
    // Along the propeller's own x axis; a mirrored propeller pushes the other way.
    if (Rigidbody2D* rb = rigbody.get()) rb->addForce(transform().right() * (activationInput * input.force * s.x * s.y));
    if (run && !run->isPlaying()) run->play();
    // From rest, full speed takes about 50 steps at 0.1; spinning down from 5 at 0.03 takes about
    // 167.
    input.speed = std::clamp(input.speed + kSpinUp, 0.f, kMaxSpeed);
  } else {
    input.speed = std::clamp(input.speed - kSpinDown, 0.f, kMaxSpeed);
    if (run) run->stop();
  }
  setBlades(on);
  float wind = harmless() ? 0.f : input.speed * kWindPerSpeed;
  if (Effector2D* e = upBladeEffector.get()) e->setForceMagnitude(wind);
  if (Effector2D* e = downBladeEffector.get()) e->setForceMagnitude(wind);
  spinBlades();
}

void Propeller::setBlades(bool on) {
  mechanics::showIndicator(indicator, on);
  for (Collider* c : {upBlade.get(), downBlade.get()})
    if (c && c->enabled() != on) c->setEnabled(on);
}

void Propeller::spinBlades() {
  GameObject* blades = bladeContainer.get();
  if (!blades) return;
  Vec3 e = blades->transform().localEulerAngles();
  // Wrapping at 90 suits pictures 90 degrees apart: 88 + 5 becomes 3, and the second picture, at
  // 93, stands where the first would have been.
  float x = std::fmod(e.x + input.speed, 90.f);
  blades->transform().setLocalEulerAngles(Vec3{x, 0, 0});
  // The drawing is flat: each blade picture is foreshortened by the cosine of its angle about the
  // thrust axis (the pictures stand 90 degrees apart), so the blades read as turning.
  Transform& t = blades->transform();
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* b = t.child(i);
    float a = (x + 90.f * float(i)) * kDeg2Rad;
    Vec3 ls = b->localScale();
    // At x = 30 the first two pictures get lengths 0.87 and 0.5; the floor of 0.08 keeps one seen
    // edge-on from vanishing.
    float len = std::max(std::fabs(std::cos(a)), 0.08f);
    b->setLocalScale(Vec3{std::copysign(len, ls.x == 0 ? 1.f : ls.x), ls.y, ls.z});
  }
}

void Propeller::onFrame() {
  float pitch = Time::timeScale();
  for (AudioSource* s : {audioSource.get(), cutAudioSource.get(), cutShortAudioSource.get()})
    if (s) s->pitch = pitch;
}

// A trigger message names only the other collider, not which area of this object it met, so
// contact with a blade is checked here.
bool Propeller::inBlades(const Collider& other) const {
  for (Collider* b : {upBlade.get(), downBlade.get()})
    if (b && b->isActiveAndEnabled() && &other != b && b->isTouching(other)) return true;
  return false;
}

bool Propeller::isOwnPart(const Collider& other) const {
  // Its own body and the vehicle it drives (a root with a body; group holders have none) are
  // never cut.
  if (other.attachedRigidbody() && other.attachedRigidbody() == rigbody.get()) return true;
  Transform& root = transform().root();
  return &other.gameObject().transform().root() == &root && root.gameObject().getComponent<Rigidbody2D>();
}

// Judged in the propeller's own space, so the side stays right when it is turned; a y of exactly 0
// counts as down.
ParticleSystem* Propeller::sideEmitter(Vec2 worldPoint) const {
  return transform().inverseTransformPoint(worldPoint).y > 0 ? upParticleSystem.get() : downParticleSystem.get();
}

void Propeller::onTriggerStay(Collider& other) {
  if (harmless() || other.isTrigger() || isOwnPart(other) || !inBlades(other)) return;
  Collider* up = upBlade.get();
  if (!up) return;
  // A collider can stay for many steps but is recorded once, so the single erase in onTriggerExit
  // removes it fully.
  if (std::none_of(cutting_.begin(), cutting_.end(), [&](const Ref<Collider>& r) { return r.get() == &other; }))
    cutting_.push_back(&other);
  Vec2 bladePos = up->transform().position2();
  Vec2 p = other.closestPoint(bladePos);
  if (HumanController* limb = onColliderOrBody<HumanController>(other)) limb->Hit(p, kBladeDamage);
  else if (Breakable* b = onColliderOrBody<Breakable>(other)) b->Hit(kBladeDamage);
  // Damage is already done here; other materials are cut without sparks or the cutting sound.
  if (!sparks(materials::code(other.materialName()))) return;
  if (ParticleSystem* fx = sideEmitter(p)) {
    if (!fx->isEmitting()) fx->play();
    float y = up->transform().inverseTransformPoint(p).y;
    Vec2 at = up->transform().transformPoint(Vec2{0, y + 0.01f});
    fx->transform().setPosition(at);
  }
  if (AudioSource* cut = cutAudioSource.get(); cut && !cut->isPlaying()) cut->play();
}

void Propeller::onTriggerExit(Collider& other) {
  auto it = std::find_if(cutting_.begin(), cutting_.end(), [&](const Ref<Collider>& r) { return r.get() == &other; });
  // A collider that never reached the blades must not stop the sparks of another.
  if (it == cutting_.end()) return;
  cutting_.erase(it);
  // A destroyed collider can no longer match the search above, so its empty reference is dropped
  // here.
  std::erase_if(cutting_, [](const Ref<Collider>& r) { return !r.get(); });
  Vec2 from = upBlade ? upBlade->transform().position2() : transform().position2();
  // The effects stop even if others are still being cut; a sparking one restarts them on its next
  // onTriggerStay.
  if (ParticleSystem* fx = sideEmitter(other.closestPoint(from))) fx->stop();
  if (AudioSource* cut = cutAudioSource.get()) cut->stop();
  if (harmless() || cutSounds.empty()) return;
  if (AudioSource* once = cutShortAudioSource.get())
    once->playOneShot(cutSounds[size_t(Random::range(0, int(cutSounds.size())))]);
}

REGISTER_COMPONENT(Propeller)
