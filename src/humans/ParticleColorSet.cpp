/*
 * Copies only red, green and blue into each emitter's startColor, so fading set by alpha survives.
 */
#include "humans/ParticleColorSet.h"

#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

REGISTER_COMPONENT(ParticleColorSet)

void ParticleColorSet::SetColor(eng::Color c) {
  for (auto* ps : gameObject().getComponentsInChildren<eng::ParticleSystem>(true))
    ps->startColor = {c.r, c.g, c.b, ps->startColor.a};
}
