/*
 * Draws the outline and handles of one collider in the builder and lets a finger drag the handles.
 * onFrame() starts, continues or ends a drag, then redraws the outline and places the handles from
 * the collider's current shape. A press stores the finger's position and the collider's rectangle
 * or points, and every later step is computed from that start through dragHandleTo(). dragging_
 * goes up when a drag begins and down once when it ends, so each way out of a drag must keep the
 * two in balance.
 */
#include "modbuilder/ColliderPreviewResizer.h"

#include <cmath>

#include "modbuilder/ModMenuGlobalSettings.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"

using namespace eng;
using namespace modbuilder;

void ColliderPreviewResizer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("coll", coll);
  v("outline", outline);
  v("color", color);
  v("locked", locked);
  v("segments", segments);
}

namespace {
// A handle's index is its place in these tables. handlePositions() and dragHandleTo() both use
// them, so the handle that was hit is the one that gets dragged.
constexpr Handle kCorners[] = {kTopRight, kTopLeft, kBottomLeft, kBottomRight};
constexpr Handle kSides[] = {kRight, kLeft, kTop, kBottom};

// Result in the collider's object frame, in world units: a rectangle of 100 x 50 centred on 0 has
// its top right handle at (0.5, 0.25).
Vec2 handleLocal(const EditRect& r, Handle h) {
  Vec2 c = r.centre * (1 / kCanvasUnitsPerWorld), s = r.size * (0.5f / kCanvasUnitsPerWorld);
  switch (h) {
    case kTopRight: return c + Vec2{s.x, s.y};
    case kTopLeft: return c + Vec2{-s.x, s.y};
    case kBottomLeft: return c + Vec2{-s.x, -s.y};
    case kBottomRight: return c + Vec2{s.x, -s.y};
    case kRight: return c + Vec2{s.x, 0};
    case kLeft: return c + Vec2{-s.x, 0};
    case kTop: return c + Vec2{0, s.y};
    case kBottom: return c + Vec2{0, -s.y};
  }
  return c;
}
}  // namespace

std::vector<Vec2> ColliderPreviewResizer::handlePositions() const {
  std::vector<Vec2> out;
  Collider* c = coll.get();
  if (!c) return out;
  const Transform& t = c->gameObject().transform();
  int shape = shapeOf(*c);
  if (shape == kPolygon) {
    for (Vec2 p : static_cast<PolygonCollider2D*>(c)->points()) out.push_back(t.transformPoint(p + c->offset()));
    return out;
  }
  EditRect r = rectOf(*c);
  for (Handle h : shape == kBox ? kCorners : kSides) out.push_back(t.transformPoint(handleLocal(r, h)));
  return out;
}

void ColliderPreviewResizer::dragHandleTo(int i, Vec2 from, Vec2 to) {
  Collider* c = coll.get();
  if (!c || i < 0) return;
  const Transform& t = c->gameObject().transform();
  // Both ends are converted before subtracting, so the movement follows the object's turn and
  // scale.
  Vec2 a = t.inverseTransformPoint(from), b = t.inverseTransformPoint(to);
  int shape = shapeOf(*c);
  if (shape == kPolygon) {
    auto* poly = static_cast<PolygonCollider2D*>(c);
    // The points saved at the press are preferred, because from and to span the whole drag; adding
    // that to already moved points would count it twice.
    std::vector<Vec2> pts = startPoints_.empty() ? poly->points() : startPoints_;
    if (i >= int(pts.size())) return;
    pts[size_t(i)] = pts[size_t(i)] + (b - a);
    poly->setPoints(pts);
    return;
  }
  if (i >= 4) return;
  // Starting from the pressed rectangle also lets a side squeezed to its minimum follow the finger
  // again on the way back. A call for a handle not being dragged starts from the collider as it
  // is.
  EditRect start = dragged_ == i ? startRect_ : rectOf(*c);
  Handle h = shape == kBox ? kCorners[i] : kSides[i];
  applyRect(*c, dragHandle(start, shape, h, (b - a) * kCanvasUnitsPerWorld));
}

// Adds or removes handle objects at the end of the list until there is one per position, as when
// the shape changes or a polygon gains a point, and reuses the others.
void ColliderPreviewResizer::syncHandles() {
  std::vector<Vec2> pos = handlePositions();
  while (handles_.size() > pos.size()) {
    if (GameObject* h = handles_.back().get()) scene().destroy(h);
    handles_.pop_back();
  }
  while (handles_.size() < pos.size()) {
    GameObject* h = scene().create("Handle", &gameObject());
    auto* sr = h->addComponent<SpriteRenderer>();
    sr->sprite = Sprites::get("link_pin");
    sr->sortingOrder = 41;
    h->transform().setLocalScale({1.5f, 1.5f, 1});
    handles_.emplace_back(h);
  }
  for (size_t i = 0; i < pos.size(); ++i)
    if (GameObject* h = handles_[i].get()) {
      // Locking hides the handles but keeps the objects for later.
      h->setActive(!locked);
      h->transform().setPosition(Vec3{pos[i], -1});
      if (auto* sr = h->getComponent<SpriteRenderer>()) sr->color = color;
    }
}

void ColliderPreviewResizer::draw() {
  LineRenderer* line = outline.get();
  Collider* c = coll.get();
  if (!line || !c) return;
  const Transform& t = c->gameObject().transform();
  int shape = shapeOf(*c);
  std::vector<Vec2> local;
  if (shape == kPolygon) {
    for (Vec2 p : static_cast<PolygonCollider2D*>(c)->points()) local.push_back(p + c->offset());
  } else {
    EditRect r = rectOf(*c);
    Vec2 o = r.centre * (1 / kCanvasUnitsPerWorld), h = r.size * (0.5f / kCanvasUnitsPerWorld);
    if (shape == kBox) {
      local = {o + Vec2{-h.x, -h.y}, o + Vec2{h.x, -h.y}, o + Vec2{h.x, h.y}, o + Vec2{-h.x, h.y}};
    } else if (shape == kCircle) {
      for (int k = 0; k < segments; ++k) {
        // Starts at the top and goes round clockwise; the line's loop closes the last gap.
        float a = 6.2831853f * float(k) / float(segments);
        local.push_back(o + Vec2{h.x * std::sin(a), h.y * std::cos(a)});
      }
    } else {
      // A stadium: the round ends on the shorter side, straight sides along the longer one.
      float rad = std::min(h.x, h.y);
      bool vertical = h.y > h.x;
      // Each half of a circle of radius rad is pushed outwards by this much. A 50 x 100 capsule
      // has h = (0.25, 0.5), so rad and push are both 0.25 and the top point moves from y = 0.25
      // to 0.5. Equal sides give push 0, a plain circle.
      float push = (vertical ? h.y : h.x) - rad;
      for (int k = 0; k < segments; ++k) {
        float a = 6.2831853f * float(k) / float(segments);
        Vec2 p{rad * std::sin(a), rad * std::cos(a)};
        if (vertical) p.y += p.y >= 0 ? push : -push;
        else p.x += p.x >= 0 ? push : -push;
        local.push_back(o + p);
      }
    }
  }
  line->useWorldSpace = true;
  line->loop = true;
  line->setColor(color);
  line->setPositionCount(int(local.size()));
  for (size_t i = 0; i < local.size(); ++i) line->setPosition(int(i), Vec3{t.transformPoint(local[i]), -1});
}

void ColliderPreviewResizer::onFrame() {
  Collider* c = coll.get();
  if (!c) return;
  Camera* cam = ModMenuGlobalSettings::mainCamera.get();
  if (!locked && cam && Input::touchCount() >= 1) {
    const Touch& touch = Input::getTouch(0);
    Vec2 w = cam->screenToWorld(touch.position);
    if (touch.phase == TouchPhase::Began && dragged_ < 0 && !Input::isScreenPointOverUI(touch.position)) {
      std::vector<Vec2> pos = handlePositions();
      // Scales with the zoom so that the touch area keeps its size on screen: 0.15 world units at
      // camera size 5. The first handle within reach wins, not the nearest.
      float reach = 0.03f * cam->orthographicSize;
      for (size_t i = 0; i < pos.size(); ++i)
        if ((pos[i] - w).length() <= reach) {
          dragged_ = int(i);
          dragStart_ = w;
          startRect_ = rectOf(*c);
          startPoints_.clear();
          if (shapeOf(*c) == kPolygon) startPoints_ = static_cast<PolygonCollider2D*>(c)->points();
          ++dragging_;
          break;
        }
    } else if (dragged_ >= 0 && (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary)) {
      dragHandleTo(dragged_, dragStart_, w);
    }
    if (dragged_ >= 0 && (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)) {
      // Has to run while dragged_ is still set: dragHandleTo() would otherwise start from the
      // moved rectangle and add the whole movement again.
      dragHandleTo(dragged_, dragStart_, w);
      dragged_ = -1;
      --dragging_;
      startPoints_.clear();
    }
  } else if (dragged_ >= 0 && Input::touchCount() == 0) {
    dragged_ = -1;
    --dragging_;
  }
  draw();
  syncHandles();
}

void ColliderPreviewResizer::onDestroy() {
  // A resizer destroyed in mid-drag gives its count back here, since no release will reach it.
  if (dragged_ >= 0) --dragging_;
  dragged_ = -1;
}

REGISTER_COMPONENT(ColliderPreviewResizer)
