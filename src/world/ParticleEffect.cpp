/*
 * Applies a spray's effect to each object its particles hit: it sends the effect name as a
 * message, then changes the temperature of an object with Properties, or washes nearby decals off
 * one without.
 */
#include "world/ParticleEffect.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(ParticleEffect)

using namespace eng;

void ParticleEffect::onParticleCollision(GameObject& other) {
  // Hooks also run when another spray hits this emitter; act only on what our particles hit.
  auto* ps = gameObject().getComponent<ParticleSystem>();
  if (!ps) return;
  collisionEvents.clear();
  if (ps->collisionEvents(other, collisionEvents) == 0) return;
  // The message may destroy the object, so a reference is taken first and tested afterwards.
  Ref<GameObject> target(&other);

  other.sendMessage(effectName);
  if (!target) return;
  if (auto* props = other.getComponent<Properties>()) {
    if (effectName == "Ignite") {
      props->temperature += 5;
    } else if (effectName == "Freezer") {
      other.sendMessage("Extinguish");
      // Cooling slows below zero: 3 goes to -2, then to -3, and stops at -217.
      float d = props->temperature < 0 ? 1.f : 5.f;
      props->temperature = std::max(props->temperature - d, -217.f);
    } else if (effectName == "Extinguish") {
      float ambient = GlobalSetting::envorimentTemperature;
      props->temperature = mathf::moveTowards(props->temperature, ambient, 1);
      props->ClearDecals();
    }
    return;
  }
  if (effectName != "Extinguish") return;
  // Gathered first and destroyed afterwards, so the walk over the children is not disturbed.
  std::vector<DecalDestroyer*> wash;
  for (auto& ev : collisionEvents)
    for (auto& ch : other.children())
      if (ch->compareTag(tags::Decal) && Vec2::distance(ch->transform().position2(), ev.intersection) < 0.2f)
        if (auto* dd = ch->getComponent<DecalDestroyer>()) wash.push_back(dd);
  for (auto* dd : wash) dd->DestroyDecal();
}
