#pragma once
/// Light2D: a soft point light (colour x intensity, full inside innerRadius, fading to nothing at
/// radius) or the global light whose colour x intensity lights everything. A scene with any light
/// is drawn lit: the global light (white when there is none) plus every point light.
#include "platform/core/Component.h"
#include "platform/render/EnumFields.h"

namespace eng {

class Scene;

enum class LightType { Point, Global };
ENG_NAMED_ENUM_FIELD(LightType, "Point", "Global")

class Light2D : public Component {
  COMPONENT(Light2D, Component)
 public:
  /// Joins the scene's drawables while active and enabled.
  void onEnable();
  void onDisable();

  LightType lightType = LightType::Point;
  Color color = Color::white();
  float intensity = 1;
  float radius = 3;
  float innerRadius = 0;

  void visit(FieldVisitor& v) override {
    Super::visit(v);
    v("lightType", lightType);
    v("color", color);
    v("intensity", intensity);
    v("radius", radius);
    v("innerRadius", innerRadius);
  }

  /// The first active global light of the scene, or null.
  static Light2D* global(const Scene& scene);
  /// Colour x intensity of the global light; white when the scene has none.
  static Color globalColor(const Scene& scene);
};

}  // namespace eng
