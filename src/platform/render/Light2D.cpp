/*
 * Keeps 2D lights in the draw registry while they are enabled and answers what a scene's global
 * light is.
 */
#include "platform/render/Light2D.h"

#include "platform/render/DrawRegistry.h"

#include "platform/core/Scene.h"

namespace eng {

void Light2D::onEnable() { DrawRegistry::join(*this); }
void Light2D::onDisable() { DrawRegistry::leave(*this); }

REGISTER_COMPONENT(Light2D)

Light2D* Light2D::global(const Scene& scene) {
  // Returns the first enabled global light found; further ones are ignored.
  for (Light2D* l : scene.findObjectsOfType<Light2D>())
    if (l->enabled() && l->lightType == LightType::Global) return l;
  return nullptr;
}

Color Light2D::globalColor(const Scene& scene) {
  Light2D* g = global(scene);
  if (!g) return Color::white();
  // Intensity is multiplied in without a limit, and alpha stays 1.
  return {g->color.r * g->intensity, g->color.g * g->intensity, g->color.b * g->intensity, 1};
}

}  // namespace eng
