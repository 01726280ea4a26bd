#pragma once
/// SpriteRenderer: draws a sprite at its object's transform, tinted, flipped, sorted, through a
/// material; "tiled" repeats the sprite over a size (ground strips).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Sorting.h"
#include "platform/render/Sprite.h"
#include "platform/render/EnumFields.h"

namespace eng {

enum class SpriteDrawMode { Simple, Tiled };
ENG_NAMED_ENUM_FIELD(SpriteDrawMode, "Simple", "Tiled")

class SpriteRenderer : public Component {
  COMPONENT(SpriteRenderer, Component)
 public:
  /// Joins the scene's drawables while active and enabled.
  void onEnable();
  void onDisable();

  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Size in local units for the tiled mode.
  Vec2 size{1, 1};
  /// The material as shared with others (null draws with the plain "Sprite" material).
  std::shared_ptr<Material> sharedMaterial;
  MaskInteraction maskInteraction = MaskInteraction::None;

  void visit(FieldVisitor& v) override;

  /// This renderer's own material: the shared one is copied on first use so changes stay here.
  Material& material();
  /// Makes m the material of this renderer (shared with whoever else holds it).
  void setMaterial(std::shared_ptr<Material> m);
  /// The material drawn with (never null).
  const Material& drawMaterial() const;
  /// Local rectangle drawn, in units (sprite bounds, or the tiled size around the pivot).
  Rect localBounds() const;
  /// Axis-aligned world rectangle covering what is drawn.
  Rect worldBounds() const;
  /// Position of its sorting layer, back to front.
  int sortingLayerIndex() const { return SortingLayers::index(sortingLayer); }

 private:
  MaterialOwnership ownsMaterial_;
};

}  // namespace eng
