#pragma once
/// PostEffects: the scene's post-processing volume, a list of named effects switched on and off
/// by name. The renderer knows "Bloom" (glow of hot and additive things bleeds out) and
/// "Vignette" (darkened corners); intensity scales each.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace eng {

class Scene;

struct PostEffect {
  std::string name;
  bool active = true;
  float intensity = 1;
};

template <>
struct FieldTraits<PostEffect> {
  static Json write(const PostEffect& e, FieldWriter&) {
    return Json{{"name", e.name}, {"active", e.active}, {"intensity", e.intensity}};
  }
  static bool read(PostEffect& e, const Json& j, FieldReader&) {
    if (!j.is_object()) return false;
    if (j.contains("name") && j["name"].is_string()) e.name = j["name"].get<std::string>();
    if (j.contains("active") && j["active"].is_boolean()) e.active = j["active"].get<bool>();
    if (j.contains("intensity") && j["intensity"].is_number()) e.intensity = j["intensity"].get<float>();
    return true;
  }
};

class PostEffects : public Component {
  COMPONENT(PostEffects, Component)
 public:
  std::vector<PostEffect> effects{{"Bloom", true, 1.f}, {"Vignette", true, 0.35f}};

  void visit(FieldVisitor& v) override {
    Super::visit(v);
    v("effects", effects);
  }
  /// The effect of that exact name, or null.
  PostEffect* find(std::string_view name);
  /// Switches every effect whose name contains the text; returns how many.
  int setActive(std::string_view nameContains, bool on);
  /// True when an effect of that name exists and is on.
  bool isActive(std::string_view name) const;
  /// Intensity of an active effect of that name, 0 when off or missing.
  float strength(std::string_view name) const;
  /// The first active volume of the scene, or null.
  static PostEffects* of(const Scene& scene);

  void onEnable();
  void onDisable();
};

}  // namespace eng
