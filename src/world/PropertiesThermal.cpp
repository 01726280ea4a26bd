// Temperature, fire and water of Properties.
#include <algorithm>
#include <cmath>

#include "humans/Effects.h"
#include "humans/HumanController.h"
#include "humans/Wear.h"
#include "platform/core/Idle.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/SoundController.h"
#include "world/WorldTags.h"

using namespace eng;

namespace {
constexpr const char* kIntensivity = "_Intensivity";
constexpr const char* kFreezeScale = "_FreezeScale";
constexpr const char* kBurnScale = "_BurnScale";

/// Seconds after being put out during which an object cannot catch fire.
constexpr float kFireCooldown = 5;
/// A rise of more than this within one frame sets a burnable object on fire.
constexpr float kIgnitionJump = 150;

// Zero up to 500 degrees, then linear to 3 at 1700; 900 gives 1.
float glowFor(float t) { return std::clamp(t - 500.f, 0.f, 1200.f) / 400.f; }
// Frost starts with a step to just above 0.4 below zero and is full at -18: -9 gives 0.3 + 0.4 =
// 0.7.
float frostFor(float t) { return t >= 0 ? 0.f : std::clamp(t / -30.f, 0.f, 0.6f) + 0.4f; }

// Gives null once the effect object is gone, so callers must test the result.
ParticleSystem* fireParticles(const Ref<GameObject>& fire) {
  GameObject* o = fire.get();
  return o ? o->getComponent<ParticleSystem>() : nullptr;
}

// Pixels per unit of a sprite, kept away from zero (mods may carry any value).
float safePpu(const Sprite& s) { return s.pixelsPerUnit > 1e-3f && std::isfinite(s.pixelsPerUnit) ? s.pixelsPerUnit : 100.f; }
}  // namespace

// The order matters: drift towards the surroundings, react, add the fire's own heat, then record
// lastTemperature. What this update adds after the drift is therefore in the record and never
// counts as a sudden rise next frame, while heat added from outside between two updates does.
void Properties::ThermalUpdate() {
  float dt = Time::deltaTime();
  float ambient = GlobalSetting::envorimentTemperature;
  if (std::fabs(ambient - temperature) > 0.01f) {
    // The rate is a cap in degrees per second: at 100 with surroundings of 20 the object loses 5
    // per second, while one below zero gains at most 0.3. Closer than the cap, the step shrinks
    // with the distance, so the snap below is what ends the drift and lets the change handling
    // stop.
    float r = temperature > 0 ? 5.f : 0.3f;
    temperature += std::clamp(ambient - temperature, -r, r) * dt;
  } else {
    temperature = ambient;
  }
  if (temperature != lastTemperature) OnTemperatureChanged();
  if (isOnFire) {
    // An uncharred surface takes 50 s of burning to char fully.
    Burn(dt * 0.02f);
    temperature += 35.f * dt;
  }
  lastTemperature = temperature;
}

// Must run before ThermalUpdate records lastTemperature, because the difference between the two is
// the rise tested for ignition.
void Properties::OnTemperatureChanged() {
  float dt = Time::deltaTime();
  if (canGlow) setFloat(kIntensivity, glowFor(temperature));
  if (temperature < 0 && isOnFire) Extinguish();
  setFloat(kFreezeScale, frostFor(temperature));

  // Going from 20 to 180 between two updates is a rise of 160 and lights an object that is not
  // fully charred; the same warming spread over many frames does not. Ignite still applies its own
  // refusals, such as the cooldown.
  if (canBurn && !thisFire && temperature > 0 &&
      (isOnFire || (temperature - lastTemperature > kIgnitionJump && burnScale() < 1)))
    Ignite();

  if (isOnFire && !thisFire) isOnFire = false;
  if (!isOnFire && thisFire) Extinguish();

  // With nothing left to char, the flames shrink by 0.1 per second and go out below 0.1, so a
  // starting size of 1 lasts about 9 s. Ignite then refuses, as the surface is fully charred.
  if (canBurn && thisFire && burnScale() >= 1)
    if (ParticleSystem* ps = fireParticles(thisFire)) {
      ps->startSize.x = std::clamp(ps->startSize.x - dt * 0.1f, 0.f, 1.f);
      ps->startSize.y = ps->startSize.x / 2;
      if (ps->startSize.x < 0.1f) Extinguish();
    }

  for (auto& ref : propertiesInCollision) {
    Properties* other = ref.get();
    if (!other) continue;
    // Only this side moves, by at most 50 degrees per second for each neighbour; the neighbour's
    // temperature is left to its own update.
    temperature += std::clamp(other->temperature - temperature, -50.f, 50.f) * dt;
    if (isOnFire && !other->isOnFire) other->Ignite();
  }

  if (Wear* w = wearScript.get(); w && w->weared && isOnFire) Extinguish();

  // The last step can land just below zero; the next call turns that into exactly 0, the value
  // Ignite needs.
  fireTicker = fireTicker > 0 ? fireTicker - dt : 0.f;

  // Only the head evens out the body, so the parts are not averaged once per limb. Each call moves
  // a part by at most 5 degrees: parts at 20 and 40 have a mean of 30 and become 25 and 35. Adding
  // the head itself also keeps the divisor above zero.
  if (HumanController* h = humanController.get(); h && h->isHead) {
    std::vector<Properties*> parts = humanParts();
    parts.push_back(this);
    float sum = 0;
    for (Properties* p : parts) sum += p->temperature;
    float mean = sum / float(parts.size());
    for (Properties* p : parts) p->temperature += std::clamp(mean - p->temperature, -5.f, 5.f);
  }
}

// Collects the other Properties under the root's child that holds this human, leaving out the
// caller. A stored rootIndex beyond the root's children is replaced by this object's own sibling
// index.
std::vector<Properties*> Properties::humanParts() {
  std::vector<Properties*> out;
  HumanController* h = humanController.get();
  if (!h) return out;
  Transform& root = transform().root();
  if (h->rootIndex >= root.childCount()) h->rootIndex = transform().siblingIndex();
  Transform* holder = root.child(h->rootIndex);
  if (!holder) return out;
  for (Properties* p : holder->gameObject().getComponentsInChildren<Properties>())
    if (p != this) out.push_back(p);
  return out;
}

void Properties::Ignite() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  if (!canBurn || thisFire || isOnFire) return;
  if (Wear* w = wearScript.get(); w && w->weared) return;
  // A refusal here also stops the spread to the other limbs and the holder below.
  if (burnScale() >= 1 || fireTicker != 0) return;
  GameObject* tmpl = GlobalSetting::fireEffect.get();
  if (!tmpl) return;

  GameObject* fire = scene().instantiate(*tmpl, transform().position(), transform().rotation(), &gameObject());
  thisFire = fire;
  if (ParticleSystem* ps = fire->getComponent<ParticleSystem>()) {
    float w = 0, h = 0, p = 100;
    SpriteRenderer* sr = spriteRenderer.get();
    std::shared_ptr<Sprite> sprite = sr ? sr->sprite : nullptr;
    if (sprite) {
      w = sprite->rect.w;
      h = sprite->rect.h;
      p = safePpu(*sprite);
    }
    float area = 2500.f / p / p;
    // A 100 by 100 pixel sprite at 100 pixels per unit has area 0.25, giving 28 * 0.25 = 7 flames
    // per second, at most 28 alive and size 1. Without a sprite the lower limits apply: rate 1 and
    // size 0.4.
    float rate = std::clamp(area * std::trunc(w * h * 0.0028828124f), 1.f, 50.f);
    ps->rateOverTime = rate;
    ps->maxParticles = int(std::trunc(rate * 4));
    ps->shape = ParticleShape::Sprite;
    ps->shapeSprite = sprite;
    ps->startSize.x = std::clamp(w * h * 0.001953125f * area, 0.4f, 1.f);
    ps->startSize.y = ps->startSize.x / 2;
    // Once put out the flames fade and the effect goes, so the object can burn again later.
    ps->stopAction = StopAction::Destroy;
    ps->play();
  }
  // Set before spreading: the limbs' own Ignite calls come back here, and the check at the top
  // ends the recursion.
  isOnFire = true;

  if (humanController)
    for (Properties* p : humanParts()) p->Ignite();
  if (GameObject* holder = takenBy.get())
    if (auto* p = holder->getComponent<Properties>()) p->Ignite();
}

void Properties::Extinguish() {
  Idle::wake(gameObject());  // acted on: a resting object runs again
  // Repeated calls, as from onTriggerStay, return here and so do not restart the cooldown.
  if (!isOnFire || !thisFire) return;
  fireTicker = kFireCooldown;
  if (ParticleSystem* ps = fireParticles(thisFire)) {
    ps->stopAction = StopAction::Destroy;
    ps->stop(true, false);
    // A fire put out before its first flame has nothing left to fade, so no stop action comes:
    // it goes now, or it would stay attached and the object could never catch fire again.
    if (!ps->isPlaying()) scene().destroy(thisFire.get());
  }
  // Cleared before the limbs are told, so their calls back end at once. thisFire stays set while
  // the flames fade, which keeps Ignite from starting a second effect.
  isOnFire = false;
  if (humanController)
    for (Properties* p : humanParts()) p->Extinguish();
}

void Properties::Burn(float scale) {
  Idle::wake(gameObject());
  setFloat(kBurnScale, std::clamp(burnScale() + scale, 0.f, 1.f));
}

// Marks and perhaps lights a touched body that has Effects, at the first contact point belonging
// to the reported collider. Against a body at 37, an object at 500 only leaves a mark, while one
// at 900 (difference 863) also ignites it.
void Properties::hotContact(Properties& other, const Collision& c) {
  auto* effects = other.gameObject().getComponent<Effects>();
  if (!effects) return;
  const ContactPoint2D* point = nullptr;
  for (auto& cp : c.contacts)
    if (cp.collider == c.collider) {
      point = &cp;
      break;
    }
  if (!point) return;
  float diff = temperature - other.temperature;
  if (other.temperature > 0 && temperature > 0 && diff > 400 && canGlow) {
    if (canBurn) effects->Burn(point->point);
    if (diff > 800) other.Ignite();
  }
}

// ---- water ----

void Properties::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water)) return;
  // Testing isUnderWater before it is set limits the hiss to the moment of entry.
  if (temperature > GlobalSetting::envorimentTemperature + 100 && !isUnderWater) {
    if (SoundController* bank = SoundController::bank(); bank && !bank->fastBurn.empty()) {
      int n = std::min<int>(3, int(bank->fastBurn.size()));
      GlobalSetting::emitSound(scene(), bank->fastBurn[size_t(Random::range(0, n))], 1, transform().position());
    }
    // 500 is where glowFor reaches zero, so a glowing object goes dark on entry.
    temperature = std::min(temperature, 500.f);
  }
  isUnderWater = true;
}

void Properties::onTriggerStay(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water)) return;
  Extinguish();
  float ambient = GlobalSetting::envorimentTemperature;
  // Water cools or warms by up to 300 degrees per second, on top of the slow drift in
  // ThermalUpdate.
  temperature += std::clamp(ambient - temperature, -300.f, 300.f) * Time::deltaTime();
}

void Properties::onTriggerExit(Collider& other) {
  if (other.gameObject().compareTag(tags::Water)) isUnderWater = false;
}
