#pragma once
/// LineRenderer: a strip of quads through its points, in world space or in its object's space,
/// with a width and colour that run from start to end, and a texture stretched once along the
/// line or tiled every width along it (ropes, springs, lasers, wires).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Sorting.h"
#include "platform/render/Sprite.h"
#include "platform/render/EnumFields.h"

namespace eng {

enum class LineTextureMode { Stretch, Tile };
ENG_NAMED_ENUM_FIELD(LineTextureMode, "Stretch", "Tile")

class LineRenderer : public Component {
  COMPONENT(LineRenderer, Component)
 public:
  /// Joins the scene's drawables while active and enabled.
  void onEnable();
  void onDisable();

  std::vector<Vec3> points;
  /// True: points are world positions; false: they move with the object.
  bool useWorldSpace = true;
  float startWidth = 0.05f, endWidth = 0.05f;
  Color startColor = Color::white(), endColor = Color::white();
  /// Joins the last point back to the first.
  bool loop = false;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  /// Picture drawn along the line (plain colour when null).
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Material> sharedMaterial;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  void visit(FieldVisitor& v) override;

  /// Number of points.
  int positionCount() const { return int(points.size()); }
  /// Resizes the point list (new points at the origin).
  void setPositionCount(int n) { points.resize(size_t(std::max(n, 0))); }
  /// Sets one point (ignored outside the list).
  void setPosition(int i, Vec3 p) {
    if (i >= 0 && i < int(points.size())) points[size_t(i)] = p;
  }
  /// Point i as stored (origin outside the list).
  Vec3 getPosition(int i) const { return i >= 0 && i < int(points.size()) ? points[size_t(i)] : Vec3{}; }
  /// Sets one width and one colour for the whole line.
  void setWidth(float w) { startWidth = endWidth = w; }
  void setColor(Color c) { startColor = endColor = c; }
  /// The line's own material (copied from the shared one on first use).
  Material& material();
  /// The material drawn with (never null).
  const Material& drawMaterial() const;
  /// Point i in world space.
  Vec2 worldPoint(int i) const;
  /// Position of its sorting layer, back to front.
  int sortingLayerIndex() const { return SortingLayers::index(sortingLayer); }

 private:
  MaterialOwnership ownsMaterial_;
};

}  // namespace eng
