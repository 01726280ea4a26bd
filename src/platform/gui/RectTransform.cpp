/*
 * Keeps a rectangle's anchored position and its Transform in step, and derives sizes, corners and
 * pointer hits from them. sync() takes in moves made directly on the Transform, which it notices
 * by comparing with written_, the last position recorded here; apply() writes the anchored
 * position back out. Sizes are computed on demand by walking up the parents, so nothing needs
 * invalidating when a parent resizes. The Transform itself follows only on the next refresh, so
 * the corner and hit queries refresh the chain of parents first.
 */
#include "platform/gui/RectTransform.h"

#include <vector>

#include "platform/core/Scene.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiService.h"

namespace eng {

REGISTER_COMPONENT(RectTransform)

RectTransform::RectTransform(const RectTransform& o)
    : Component(o), anchorMin(o.anchorMin), anchorMax(o.anchorMax), pivot(o.pivot), sizeDelta_(o.sizeDelta_) {
  // A pending move of the original has to be taken in before anchored_ is copied, which is why
  // that field is not in the initialiser list.
  o.sync();
  anchored_ = o.anchored_;
  // A clone starts where its original stands; if the cloning code then moves it (instantiate at
  // a point), that move shows as a local position that differs from this one.
  if (o.written_) written_ = o.written_;
  else if (o.owner_) written_ = o.owner_->transform().localPosition().xy();
}

void RectTransform::visit(FieldVisitor& v) {
  sync();
  Super::visit(v);
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchored_);
  v("sizeDelta", sizeDelta_);
}

// On a new component written_ is empty, so the anchors decide the position. A clone brings
// written_ along, so a move made since copying is kept.
void RectTransform::onCreate() { refresh(); }

Vec2 RectTransform::anchoredPosition() const {
  sync();
  return anchored_;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
  sync();
  anchored_ = p;
  apply();
}

// The Transform needs no update: the pivot's place depends on the parent's size, not on this one.
void RectTransform::setSizeDelta(Vec2 s) { sizeDelta_ = s; }

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
  // Must precede the new anchors, since sync() measures an outside move against the old reference
  // point.
  sync();
  anchorMin = min;
  anchorMax = max;
  apply();
}

// A stretched rectangle adds sizeDelta to its share of the parent: anchors 0 to 1 in a parent 800
// wide with sizeDelta -20 give 780. With coinciding anchors sizeDelta is the size.
Vec2 RectTransform::size() const {
  RectTransform* p = parentRect();
  Vec2 ps = p ? p->size() : Vec2{};
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta_.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta_.y};
}

void RectTransform::setSize(Vec2 s) {
  setSizeWithCurrentAnchors(0, s.x);
  setSizeWithCurrentAnchors(1, s.y);
}

// Solves size() for sizeDelta: a width of 300 with anchors 0.25 to 0.75 in a parent 800 wide needs
// 300 - 400 = -100.
void RectTransform::setSizeWithCurrentAnchors(int axis, float s) {
  RectTransform* p = parentRect();
  Vec2 ps = p ? p->size() : Vec2{};
  if (axis == 0) sizeDelta_.x = s - ps.x * (anchorMax.x - anchorMin.x);
  else sizeDelta_.y = s - ps.y * (anchorMax.y - anchorMin.y);
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

RectTransform* RectTransform::parentRect() const {
  if (!owner_) return nullptr;
  if (auto* c = owner_->getComponent<Canvas>(); c && c->isRootCanvas()) return nullptr;
  GameObject* par = owner_->parent();
  return par ? par->getComponent<RectTransform>() : nullptr;
}

// Walks all the way up, so the outermost canvas wins over nested ones.
Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  for (GameObject* o = owner_; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) found = c;
  return found;
}

Vec2 RectTransform::anchorReference() const {
  RectTransform* p = parentRect();
  if (!p) return {};
  Rect pr = p->rect();
  // In a parent 200 wide with a centred pivot, pr.x is -100; anchors at 0 and 1 with pivot 0.5
  // give -100 + 200 * 0.5 = 0.
  return {pr.x + pr.w * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
          pr.y + pr.h * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

void RectTransform::sync() const {
  if (!owner_ || !written_) return;
  Vec2 local = owner_->transform().localPosition().xy();
  // Exact comparison works because written_ holds the very value stored in the Transform.
  if (local != *written_) {
    anchored_ = local - anchorReference();
    written_ = local;
  }
}

void RectTransform::apply() {
  if (!owner_) return;
  Transform& t = owner_->transform();
  Vec3 lp = t.localPosition();
  Vec2 want = anchorReference() + anchored_;
  if (lp.xy() != want) t.setLocalPosition(Vec3(want, lp.z));
  // Recorded even when nothing moved, so the next sync() compares against this point.
  written_ = want;
}

void RectTransform::refresh() {
  // The order matters: apply() first would overwrite a move made by game code.
  sync();
  apply();
}

// The chain holds at least this rectangle, so back() is valid. The root canvas updates before any
// rectangle derives its position.
void RectTransform::refreshChain() {
  std::vector<RectTransform*> chain;
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  if (auto* c = chain.back()->gameObject().getComponent<Canvas>(); c && c->isRootCanvas()) c->updateRoot();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->refresh();
}

std::array<Vec2, 4> RectTransform::worldCorners() const {
  const_cast<RectTransform*>(this)->refreshChain();
  const Affine2& w = owner_->transform().world();
  Rect r = rect();
  return {w.point({r.x, r.y}), w.point({r.x, r.y + r.h}), w.point({r.x + r.w, r.y + r.h}), w.point({r.x + r.w, r.y})};
}

namespace {
bool inWorldSpace(const RectTransform& rt) {
  Canvas* c = rt.canvas();
  return !c || !c->isScreenSpace();
}
}  // namespace

std::array<Vec2, 4> RectTransform::screenCorners() const {
  auto c = worldCorners();
  // Under a screen canvas world units already are pixels. Without a GuiService the world corners
  // are returned unconverted.
  if (inWorldSpace(*this))
    if (auto* gui = scene().findService<GuiService>())
      for (auto& p : c) p = gui->worldToScreen(p);
  return c;
}

Rect RectTransform::screenRect() const {
  auto c = screenCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::screenPointToLocal(Vec2 screen, Vec2& local) const {
  if (!owner_) return false;
  Vec2 p = screen;
  if (inWorldSpace(*this))
    if (auto* gui = scene().findService<GuiService>())
      if (!gui->screenToWorld(screen, p)) return false;
  const_cast<RectTransform*>(this)->refreshChain();
  const Affine2& w = owner_->transform().world();
  // A scale of zero on an axis leaves no inverse. The output is written only on success.
  if (std::fabs(w.det()) < 1e-12f) return false;
  local = w.inverse().point(p);
  return true;
}

// Testing in local space keeps the hit exact for rotated rectangles, unlike screenRect().
bool RectTransform::containsScreenPoint(Vec2 screen) const {
  Vec2 l;
  return screenPointToLocal(screen, l) && rect().contains(l);
}

RectTransform& rectOf(GameObject& obj) {
  if (auto* r = obj.getComponent<RectTransform>()) return *r;
  return *obj.addComponent<RectTransform>();
}

}  // namespace eng
