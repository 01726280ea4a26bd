/*
 * Looks up and switches a volume's named effects, and finds the volume that applies to a scene.
 * Enabled volumes of all scenes share one static list, kept up by onEnable and onDisable, which
 * of() filters by scene.
 */
#include "platform/render/PostEffects.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"

namespace eng {

REGISTER_COMPONENT(PostEffects)

PostEffect* PostEffects::find(std::string_view name) {
  for (auto& e : effects)
    if (e.name == name) return &e;
  return nullptr;
}

// Case-sensitive substring match: "Bloom" also switches "SoftBloom", and empty text matches every
// effect.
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

// An inactive entry does not end the search, so among duplicates the first active one counts.
float PostEffects::strength(std::string_view name) const {
  for (auto& e : effects)
    if (e.name == name && e.active) return e.intensity;
  return 0;
}

namespace {
/// The volumes that are enabled on active objects, so a frame finds its volume without a walk.
std::vector<Ref<PostEffects>>& liveVolumes() {
  static std::vector<Ref<PostEffects>> v;
  return v;
}
}  // namespace

void PostEffects::onEnable() {
  auto& v = liveVolumes();
  // A second entry for the same volume would make of() count it twice.
  if (std::find(v.begin(), v.end(), Ref<PostEffects>(this)) == v.end()) v.emplace_back(this);
}

void PostEffects::onDisable() {
  auto& v = liveVolumes();
  v.erase(std::remove(v.begin(), v.end(), Ref<PostEffects>(this)), v.end());
}

PostEffects* PostEffects::of(const Scene& scene) {
  PostEffects* only = nullptr;
  int count = 0;
  for (auto& r : liveVolumes())
    if (PostEffects* p = r.get(); p && &p->gameObject().scene() == &scene && p->isActiveAndEnabled()) {
      only = p;
      ++count;
    }
  // The list is in enabling order, so it settles the answer only while at most one volume matches.
  if (count <= 1) return only;
  // several volumes: the first in tree order, as a walk finds it
  for (PostEffects* p : scene.findObjectsOfType<PostEffects>())
    if (p->enabled()) return p;
  return nullptr;
}

}  // namespace eng
