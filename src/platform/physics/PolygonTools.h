#pragma once
/// Outline geometry for colliders: the checks Box2D makes on a convex piece (so we can refuse a
/// piece instead of letting Box2D abort) and the split of any simple outline into convex pieces.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace eng::polygon {

/// Box2D welds points closer than this and cannot take more than this many points per piece.
constexpr float kWeldDistance = 0.0025f;
constexpr int kMaxPiecePoints = 8;
/// Outlines longer than this are refused (the split is quadratic in the point count).
constexpr int kMaxOutlinePoints = 1024;

/// The convex hull Box2D would build from these points (welding, gift wrapping), or false with a
/// reason when Box2D would abort on them: fewer than 3 distinct points, more than 8, points not
/// finite, all on a line, or too little area.
bool convexHull(const Vec2* pts, int n, std::vector<Vec2>& hull, std::string* why = nullptr);

/// Signed area (positive when counter-clockwise).
float signedArea(const std::vector<Vec2>& pts);

/// Splits a simple outline (either winding, not crossing itself; repeated and collinear points are
/// dropped) into convex pieces of at most maxPoints points each, counter-clockwise: ear clipping,
/// then merging neighbouring pieces while they stay convex. False with a reason when the outline
/// is unusable.
bool decompose(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces, std::string* why = nullptr,
               int maxPoints = kMaxPiecePoints);

}  // namespace eng::polygon
