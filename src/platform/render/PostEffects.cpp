#include "platform/render/PostEffects.h"

#include "platform/core/Scene.h"

namespace eng {

REGISTER_COMPONENT(PostEffects)

PostEffect* PostEffects::find(std::string_view name) {
  for (auto& e : effects)
    if (e.name == name) return &e;
  return nullptr;
}

int PostEffects::setActive(std::string_view nameContains, bool on) {
  int n = 0;
  for (auto& e : effects)
    if (e.name.find(nameContains) != std::string::npos) {
      e.active = on;
      ++n;
    }
  return n;
}

bool PostEffects::isActive(std::string_view name) const {
  for (auto& e : effects)
    if (e.name == name && e.active) return true;
  return false;
}

float PostEffects::strength(std::string_view name) const {
  for (auto& e : effects)
    if (e.name == name && e.active) return e.intensity;
  return 0;
}

PostEffects* PostEffects::of(const Scene& scene) {
  for (PostEffects* p : scene.findObjectsOfType<PostEffects>())
    if (p->enabled()) return p;
  return nullptr;
}

}  // namespace eng
