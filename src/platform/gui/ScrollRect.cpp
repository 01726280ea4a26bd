/*
 * Moves a content rectangle inside a view in response to dragging, the wheel, inertia and direct
 * calls. Movements are expressed in the view's local units and go through moveContent(), then
 * clampContent() pulls the content back within its limits at once, and listeners receive the new
 * normalized position. Dragging also builds up velocity_, which updateInertia() spends once the
 * drag has ended.
 */
#include "platform/gui/ScrollRect.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/gui/GuiService.h"
#include "platform/time/Time.h"

namespace eng {

REGISTER_COMPONENT(ScrollRect)
REGISTER_COMPONENT(RectMask)

void ScrollRect::visit(FieldVisitor& v) {
  Super::visit(v);
  v("content", content);
  v("viewport", viewport);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("inertia", inertia);
  v("decelerationRate", decelerationRate);
  v("scrollSensitivity", scrollSensitivity);
  v("onValueChanged", onValueChanged.persistent);
}

void ScrollRect::onEnable() { scene().service<GuiService>().registerScrollRect(this); }

RectTransform& ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return *v;
  return rectOf(gameObject());
}

// Takes the box around all four corners in the view's space, so scaled or rotated content is
// covered. The corners are fetched first because worldCorners() refreshes the content's parents,
// often including the view, before the view's matrix is read.
Rect ScrollRect::contentBounds() const {
  RectTransform* c = content.get();
  if (!c) return {};
  auto corners = c->worldCorners();
  Affine2 inv = viewRect().transform().world().inverse();
  Vec2 p = inv.point(corners[0]);
  float x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
  for (auto& w : corners) {
    Vec2 q = inv.point(w);
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScrollRect::moveContent(Vec2 viewDelta) {
  RectTransform* c = content.get();
  if (!c || viewDelta == Vec2{}) return;
  // The anchored position is in the content's parent's units, so the delta goes from view to world
  // to parent. If that parent is scaled by 2 relative to the view, 10 becomes 5.
  Vec2 world = viewRect().transform().world().vector(viewDelta);
  Transform* parent = c->transform().parent();
  Vec2 local = parent ? parent->world().inverse().vector(world) : world;
  c->setAnchoredPosition(c->anchoredPosition() + local);
}

// Returns the correction it made, which tells updateInertia() on which axis an edge was hit.
Vec2 ScrollRect::clampContent() {
  if (!content.get()) return {};
  Rect v = viewRect().rect(), b = contentBounds();
  Vec2 off{};
  if (horizontal) {
    // For a view from -100 to 100 and content 400 wide: starting at -80 it is moved by -20, and
    // starting at -350 it ends at 50 and is moved by 50.
    if (b.w <= v.w) off.x = v.x - b.x;  // short content rests at the left
    else if (b.x > v.x) off.x = v.x - b.x;
    else if (b.x + b.w < v.x + v.w) off.x = v.x + v.w - (b.x + b.w);
  }
  if (vertical) {
    if (b.h <= v.h) off.y = v.y + v.h - (b.y + b.h);  // short content rests at the top
    else if (b.y > v.y) off.y = v.y - b.y;
    else if (b.y + b.h < v.y + v.h) off.y = v.y + v.h - (b.y + b.h);
  }
  // Sub-pixel rounding is not worth a move (and would keep layout busy every frame).
  if (std::fabs(off.x) < 1e-3f) off.x = 0;
  if (std::fabs(off.y) < 1e-3f) off.y = 0;
  moveContent(off);
  return off;
}

// 0 means the left or bottom edges meet, 1 the right or top edges. With a view 200 high from -100
// and content 500 high from -250, y is 150 / 300 = 0.5. An axis with nothing to scroll reports 0.
Vec2 ScrollRect::normalizedPosition() const {
  Rect v = viewRect().rect(), b = contentBounds();
  Vec2 n{};
  if (b.w > v.w) n.x = mathf::clamp01((v.x - b.x) / (b.w - v.w));
  if (b.h > v.h) n.y = mathf::clamp01((v.y - b.y) / (b.h - v.h));
  return n;
}

void ScrollRect::setNormalizedPosition(Vec2 n) {
  Rect v = viewRect().rect(), b = contentBounds();
  Vec2 d{};
  if (horizontal && b.w > v.w) d.x = (v.x - mathf::clamp01(n.x) * (b.w - v.w)) - b.x;
  // Inverse of normalizedPosition(): in the same example 1 asks for a bottom edge at -400, a move
  // of -150, which brings both tops to 100.
  if (vertical && b.h > v.h) d.y = (v.y - mathf::clamp01(n.y) * (b.h - v.h)) - b.y;
  moveContent(d);
  clampContent();
  onValueChanged.invoke(normalizedPosition());
}

void ScrollRect::scrollBy(Vec2 viewDelta) {
  if (!horizontal) viewDelta.x = 0;
  if (!vertical) viewDelta.y = 0;
  moveContent(viewDelta);
  clampContent();
  onValueChanged.invoke(normalizedPosition());
}

bool ScrollRect::viewPoint(Vec2 screen, Vec2& local) const { return viewRect().screenPointToLocal(screen, local); }

void ScrollRect::onInitializePotentialDrag(const PointerEventData&) { velocity_ = {}; }

void ScrollRect::onBeginDrag(const PointerEventData& e) {
  dragging_ = true;
  velocity_ = {};
  // Start from where the finger came down, so the threshold distance is not lost.
  if (!viewPoint(e.pressPosition, lastPointer_)) viewPoint(e.position, lastPointer_);
  lastDragTime_ = Time::unscaledTime();
}

void ScrollRect::onDrag(const PointerEventData& e) {
  Vec2 p;
  // When a point can't be mapped, lastPointer_ stays, so the next usable event covers the whole
  // distance.
  if (!dragging_ || !viewPoint(e.position, p)) return;
  Vec2 d = p - lastPointer_;
  lastPointer_ = p;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  moveContent(d);
  clampContent();
  double now = Time::unscaledTime();
  float dt = float(now - lastDragTime_);
  // Two events at the same time would divide by zero.
  if (dt > 0) {
    Vec2 v = d / dt;
    // Smooths out jitter: a step of 0.02 s counts for 0.2 of the new speed, and one of 0.1 s or
    // more replaces the old speed entirely.
    velocity_ = Vec2::lerp(velocity_, v, std::min(1.f, dt * 10));
  }
  lastDragTime_ = now;
  movedThisFrame_ = true;
  onValueChanged.invoke(normalizedPosition());
}

// velocity_ is left alone, as it drives the glide that follows.
void ScrollRect::onEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::onScroll(const PointerEventData& e) {
  Vec2 d{e.scrollDelta.x, -e.scrollDelta.y};  // wheel up shows what is above
  // A list with one free axis follows the stronger wheel direction, so a sideways wheel still
  // scrolls a vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(d.x) > std::fabs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(d.y) > std::fabs(d.x)) d.x = d.y;
    d.y = 0;
  }
  // Without this an earlier glide would go on after the wheel step.
  velocity_ = {};
  scrollBy(d * scrollSensitivity);
}

void ScrollRect::updateInertia(float dt) {
  if (dt <= 0) return;
  if (dragging_) {
    // a finger resting on the list bleeds the speed off, so lifting it does not fling
    if (!movedThisFrame_) velocity_ *= std::max(0.f, 1 - dt * 10);
    // onDrag() sets it again if the pointer moves before the next call.
    movedThisFrame_ = false;
    return;
  }
  if (!inertia) {
    velocity_ = {};
    return;
  }
  // Decay by multiplication only approaches zero, so a glide below one unit per second is ended
  // here.
  if (velocity_.length() < 1) {
    velocity_ = {};
    return;
  }
  Vec2 d = velocity_ * dt;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  moveContent(d);
  Vec2 corr = clampContent();
  // Hitting an edge stops that axis only; the other keeps gliding.
  if (corr.x != 0) velocity_.x = 0;
  if (corr.y != 0) velocity_.y = 0;
  // The power makes decay depend on elapsed time, not frame count: at a rate of 0.25, one step of
  // 0.5 s halves the speed, and so do two of 0.25 s.
  velocity_ *= std::pow(decelerationRate, dt);
  onValueChanged.invoke(normalizedPosition());
}

}  // namespace eng
