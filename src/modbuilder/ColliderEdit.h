#pragma once
/// The collider editing of the mod builder: the edited object's colliders in its order, adding,
/// removing and switching a collider's shape in place (material and position kept), the
/// outline rectangles dragged by their handles (with their smallest sizes), typed values, and
/// the points of a polygon. The editor's rows and handles call these.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace modbuilder {

/// Shapes as the row's dropdown lists them.
enum Shape { kBox = 0, kCircle = 1, kCapsule = 2, kPolygon = 3 };
inline constexpr int kShapeCount = 4;
const char* shapeName(int shape);

/// Interface units of the builder's world canvas per world unit.
inline constexpr float kCanvasUnitsPerWorld = 100;
/// Smallest side of an outline rectangle, in canvas units, by shape.
float minRectSide(int shape);

/// The shape of a collider; -1 for any other kind.
int shapeOf(const eng::Collider& c);
/// The object's own colliders (not its children's) in its order, leaving out those being removed.
std::vector<eng::Collider*> collidersOf(eng::GameObject& obj);
/// Adds a collider of the shape at the end of the object's list (a box of the object's sprite
/// size or 1 x 1, a circle of radius 0.5, a capsule 0.5 x 1, a square polygon).
eng::Collider* addCollider(eng::GameObject& obj, int shape);
/// Puts a collider of the shape at position index of the list, keeping the old one's physics
/// material, trigger switch and offset, and the colliders after it in their order. Returns the
/// collider now at that position (the same one when it already had the shape); null when index
/// is outside the list or the shape unknown.
eng::Collider* changeColliderType(eng::GameObject& obj, int index, int shape);
/// Removes the collider at position index (it is gone from collidersOf at once).
bool removeCollider(eng::GameObject& obj, int index);

/// An outline rectangle on the world canvas: centre and size in canvas units.
struct EditRect {
  eng::Vec2 centre{}, size{};
};
/// Handles: four corners (box) and four sides (circle, capsule).
enum Handle { kTopRight, kTopLeft, kBottomLeft, kBottomRight, kRight, kLeft, kTop, kBottom };
/// Drags a handle of the rectangle by a finger movement (canvas units): the opposite corner or
/// side stays where it is. Corners change both sides by the movement's signs; a circle's side
/// handles change width and height together (it stays square); a capsule's change only their
/// own dimension. No side gets smaller than the shape's smallest side.
EditRect dragHandle(EditRect r, int shape, Handle h, eng::Vec2 move);
/// The rectangle clamped to the shape's smallest side.
EditRect clampRect(EditRect r, int shape);

/// The rectangle of a collider on a canvas placed at the object (its own frame, 100 units per unit).
EditRect rectOf(const eng::Collider& c);
/// Gives the collider the rectangle's offset and size (a circle: radius half its width; a
/// capsule: horizontal when wider than high, else vertical). Polygons are set by their points.
void applyRect(eng::Collider& c, const EditRect& r);
/// Typed numbers: box and capsule (x, y, width, height); circle (x, y, radius, -). The rectangle
/// they place (the collider follows through applyRect).
EditRect typedRect(int shape, float x, float y, float a, float b);

/// Where a new polygon point goes: candidates are the edges measured by the distance from p to
/// the infinite line through their two ends; the closing edge (last to first) comes first, then
/// (0, 1), (1, 2), ...; a later edge wins only when strictly nearer. The closing edge appends
/// (returns the point count); edge (k, k + 1) inserts at k + 1.
int insertionIndex(const std::vector<eng::Vec2>& points, eng::Vec2 p);
/// Inserts p where insertionIndex puts it; returns the index it got.
int insertPoint(std::vector<eng::Vec2>& points, eng::Vec2 p);
/// Removes point i; refused (false) when the polygon has 3 points or fewer, or i is outside.
bool removePoint(std::vector<eng::Vec2>& points, int i);

}  // namespace modbuilder
