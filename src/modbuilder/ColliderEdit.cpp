/*
 * Holds the collider operations behind the builder's editor, without any input or drawing of its
 * own. Positions passed to the list functions refer to collidersOf(), which is built anew on each
 * call. Outlines travel as EditRect in canvas units: rectOf() reads one from a collider,
 * dragHandle() or typedRect() makes a new one, and applyRect() clamps it and writes it back in
 * world units. Polygons are edited through their point lists instead.
 */
#include "modbuilder/ColliderEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

using namespace eng;

namespace modbuilder {

const char* shapeName(int shape) {
  switch (shape) {
    case kBox: return "Box";
    case kCircle: return "Circle";
    case kCapsule: return "Capsule";
    case kPolygon: return "Polygon";
    default: return "";
  }
}

// In world units these are 0.2 for circles and capsules and 0.05 for the rest.
float minRectSide(int shape) { return shape == kCircle || shape == kCapsule ? 20.f : 5.f; }

int shapeOf(const Collider& c) {
  if (dynamic_cast<const BoxCollider2D*>(&c)) return kBox;
  if (dynamic_cast<const CircleCollider2D*>(&c)) return kCircle;
  if (dynamic_cast<const CapsuleCollider2D*>(&c)) return kCapsule;
  if (dynamic_cast<const PolygonCollider2D*>(&c)) return kPolygon;
  return -1;
}

// An index into this list is not an index into the object's components, because other components
// and disabled colliders are left out.
std::vector<Collider*> collidersOf(GameObject& obj) {
  std::vector<Collider*> out;
  // A collider on its way out is switched off first (its removal waits for the frame's end).
  for (const auto& c : obj.components())
    if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->enabled()) out.push_back(col);
  return out;
}

namespace {

// Falls back to 1 x 1 when the sprite is absent or has an empty side, so a new box never starts
// flat.
Vec2 spriteSize(GameObject& obj) {
  if (auto* sr = obj.getComponent<SpriteRenderer>())
    if (sr->sprite) {
      Vec2 s = sr->sprite->size();
      if (s.x > 0 && s.y > 0) return s;
    }
  return {1, 1};
}

Collider* add(GameObject& obj, int shape) {
  switch (shape) {
    case kBox: {
      auto* b = obj.addComponent<BoxCollider2D>();
      b->setSize(spriteSize(obj));
      return b;
    }
    case kCircle: {
      auto* c = obj.addComponent<CircleCollider2D>();
      c->setRadius(0.5f);
      return c;
    }
    case kCapsule: {
      auto* c = obj.addComponent<CapsuleCollider2D>();
      c->setSize({0.5f, 1});
      return c;
    }
    case kPolygon: return obj.addComponent<PolygonCollider2D>();
    default: return nullptr;
  }
}

// Switching off comes with the removal because destruction is deferred: collidersOf() has to stop
// listing the collider at once.
void takeAway(Collider& c) {
  c.setEnabled(false);
  c.gameObject().scene().destroy(&c);
}

}  // namespace

Collider* addCollider(GameObject& obj, int shape) { return add(obj, shape); }

// Changing position 1 of (box, circle, capsule) to a box copies the capsule, takes the circle and
// the capsule away, then adds the new box and the copy. Pointers to the changed collider and to
// those after it are stale afterwards, so callers should fetch the list again. If the shape is
// already right, nothing is touched.
Collider* changeColliderType(GameObject& obj, int index, int shape) {
  std::vector<Collider*> list = collidersOf(obj);
  if (index < 0 || index >= int(list.size()) || shape < 0 || shape >= kShapeCount) return nullptr;
  Collider* old = list[size_t(index)];
  if (shapeOf(*old) == shape) return old;
  std::string material = old->materialName();
  bool trigger = old->isTrigger();
  Vec2 offset = old->offset();
  // The object lists its components in the order they came: the ones after this place are
  // taken away and come back (as copies) after the new one.
  std::vector<std::unique_ptr<Component>> after;
  // The copies are made before takeAway() switches the originals off, so they are taken from
  // enabled colliders.
  for (size_t j = size_t(index) + 1; j < list.size(); ++j) after.push_back(list[j]->cloneComponent());
  for (size_t j = size_t(index); j < list.size(); ++j) takeAway(*list[j]);
  Collider* made = add(obj, shape);
  made->setSharedMaterial(material);
  made->setTrigger(trigger);
  made->setOffset(offset);
  for (auto& c : after) obj.addComponent(std::move(c));
  return made;
}

bool removeCollider(GameObject& obj, int index) {
  std::vector<Collider*> list = collidersOf(obj);
  if (index < 0 || index >= int(list.size())) return false;
  takeAway(*list[size_t(index)]);
  return true;
}

EditRect clampRect(EditRect r, int shape) {
  float m = minRectSide(shape);
  r.size.x = std::max(r.size.x, m);
  r.size.y = std::max(r.size.y, m);
  return r;
}

// Dragging the top right corner of a box with centre (0, 0) and size (100, 50) by (20, 10) fixes
// the point (-50, -25), grows the size to (120, 60) and puts the centre at (10, 5).
EditRect dragHandle(EditRect r, int shape, Handle h, Vec2 move) {
  // The fixed corner (or side) is the pivot; the size grows by the movement along the handle's
  // directions and the centre is half the size away from the pivot.
  Vec2 half = r.size * 0.5f;
  Vec2 dir{0, 0};     // which way the handle grows the rectangle
  Vec2 pivot{0, 0};   // the fixed point, relative to the centre, in halves of the size
  Vec2 grow{0, 0};
  switch (h) {
    case kTopRight: dir = {1, 1}; break;
    case kTopLeft: dir = {-1, 1}; break;
    case kBottomLeft: dir = {-1, -1}; break;
    case kBottomRight: dir = {1, -1}; break;
    case kRight: dir = {1, 0}; break;
    case kLeft: dir = {-1, 0}; break;
    case kTop: dir = {0, 1}; break;
    case kBottom: dir = {0, -1}; break;
  }
  pivot = {-dir.x, -dir.y};
  // Relies on the enum listing the four corners before the sides.
  if (h <= kBottomRight) {
    grow = {dir.x * move.x, dir.y * move.y};
  } else if (shape == kCircle) {
    // A side of a circle's square grows both sides alike; the opposite side stays, the other
    // two sides spread evenly.
    float g = dir.x != 0 ? dir.x * move.x : dir.y * move.y;
    // For a circle 100 wide, moving the left handle by (-10, 0) gives g = 10: the size becomes 110
    // x 110, the right side stays at 50 and the centre moves to x = -5.
    grow = {g, g};
  } else {
    grow = {dir.x * move.x, dir.y * move.y};
  }
  Vec2 fixedPoint{r.centre.x + pivot.x * half.x, r.centre.y + pivot.y * half.y};
  EditRect out{r.centre, r.size + grow};
  // Clamped before the centre is worked out, so the fixed side holds even at the smallest size. A
  // capsule 50 wide whose right side moves by -40 stops at 20, not 10, and its centre goes to x =
  // -15 with the left side still at -25.
  out = clampRect(out, shape);
  Vec2 newHalf = out.size * 0.5f;
  // Along an axis with a fixed side, the centre moves away from it; otherwise it stays.
  out.centre.x = pivot.x != 0 ? fixedPoint.x - pivot.x * newHalf.x : r.centre.x;
  out.centre.y = pivot.y != 0 ? fixedPoint.y - pivot.y * newHalf.y : r.centre.y;
  return out;
}

// A circle of radius 0.5 gives 100 x 100. A polygon gives the bounding box of its points shifted
// by the offset, and a polygon without points or an unknown kind gives a zero size.
EditRect rectOf(const Collider& c) {
  Vec2 o = c.offset() * kCanvasUnitsPerWorld;
  switch (shapeOf(c)) {
    case kBox: return {o, static_cast<const BoxCollider2D&>(c).size() * kCanvasUnitsPerWorld};
    case kCircle: {
      float d = static_cast<const CircleCollider2D&>(c).radius() * 2 * kCanvasUnitsPerWorld;
      return {o, {d, d}};
    }
    case kCapsule: return {o, static_cast<const CapsuleCollider2D&>(c).size() * kCanvasUnitsPerWorld};
    case kPolygon: {
      const auto& pts = static_cast<const PolygonCollider2D&>(c).points();
      if (pts.empty()) return {o, {}};
      Vec2 lo = pts[0], hi = pts[0];
      for (Vec2 p : pts) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      return {(lo + hi) * 0.5f * kCanvasUnitsPerWorld + o, (hi - lo) * kCanvasUnitsPerWorld};
    }
    default: return {o, {}};
  }
}

void applyRect(Collider& c, const EditRect& in) {
  EditRect r = clampRect(in, shapeOf(c));
  Vec2 offset = r.centre * (1 / kCanvasUnitsPerWorld);
  Vec2 size = r.size * (1 / kCanvasUnitsPerWorld);
  switch (shapeOf(c)) {
    case kBox:
      c.setOffset(offset);
      static_cast<BoxCollider2D&>(c).setSize(size);
      break;
    case kCircle:
      c.setOffset(offset);
      static_cast<CircleCollider2D&>(c).setRadius(size.x * 0.5f);
      break;
    case kCapsule:
      c.setOffset(offset);
      static_cast<CapsuleCollider2D&>(c).setSize(size);
      break;
    default: break;
  }
}

EditRect typedRect(int shape, float x, float y, float a, float b) {
  Vec2 centre = Vec2{x, y} * kCanvasUnitsPerWorld;
  // The circle's third number is a radius, so it is doubled into a width; b is ignored.
  if (shape == kCircle) return {centre, Vec2{a * 2, a * 2} * kCanvasUnitsPerWorld};
  return {centre, Vec2{a, b} * kCanvasUnitsPerWorld};
}

namespace {
// The cross product of the edge and the vector to p, divided by the edge's length. Two ends that
// coincide define no line, so the distance to that point is used.
float lineDistance(Vec2 a, Vec2 b, Vec2 p) {
  Vec2 d = b - a;
  float len = d.length();
  if (len < 1e-12f) return (p - a).length();
  return std::fabs(d.x * (p.y - a.y) - d.y * (p.x - a.x)) / len;
}
}  // namespace

// For the square (0, 0), (1, 0), (1, 1), (0, 1) and p = (0.5, -0.2) the closing edge is 0.5 away
// and edge (0, 1) only 0.2, so the result is 1. With fewer than two points there is no edge and
// the point is appended.
int insertionIndex(const std::vector<Vec2>& pts, Vec2 p) {
  int n = int(pts.size());
  if (n < 2) return n;
  float best = lineDistance(pts[size_t(n - 1)], pts[0], p);
  int at = n;
  for (int k = 0; k + 1 < n; ++k) {
    float d = lineDistance(pts[size_t(k)], pts[size_t(k + 1)], p);
    if (d < best) {
      best = d;
      at = k + 1;
    }
  }
  return at;
}

int insertPoint(std::vector<Vec2>& pts, Vec2 p) {
  int at = insertionIndex(pts, p);
  pts.insert(pts.begin() + at, p);
  return at;
}

bool removePoint(std::vector<Vec2>& pts, int i) {
  // Three points are the fewest that enclose an area, so a triangle keeps all of its points.
  if (pts.size() <= 3 || i < 0 || i >= int(pts.size())) return false;
  pts.erase(pts.begin() + i);
  return true;
}

}  // namespace modbuilder
