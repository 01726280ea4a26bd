/*
 * Runs the interface of a scene: it lays out the root canvases, turns touches, wheel, hover and
 * typed text into calls on components, and builds the list of shapes to draw. Each finger has a
 * Pointer record that press fills, move updates and release consumes. The focused field and the
 * open dropdown are single shared slots that input handling reads before or alongside hit testing.
 * Hit testing walks the canvases from the top down, while drawing walks the same order from the
 * bottom up, so what is seen on top is also touched first.
 */
#include "platform/gui/GuiService.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/gui/Canvas.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"
#include "platform/input/Input.h"
#include "platform/time/Time.h"

namespace eng {
namespace {

// One slot shared by all services; while it is null, render does nothing and text is edited by
// handleText.
GuiRenderer*& rendererSlot() {
  static GuiRenderer* r = nullptr;
  return r;
}

bool isRootCanvasObject(const GameObject& o) {
  auto* c = o.getComponent<Canvas>();
  return c && c->isRootCanvas();
}

// Gives the first active, enabled component on the object that implements I. The dynamic_cast is
// needed because the handler interfaces are not derived from Component. A null object is accepted
// and gives null.
template <class I>
I* handlerOn(GameObject* o) {
  if (!o || !o->activeInHierarchy()) return nullptr;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<I*>(c.get())) return h;
  return nullptr;
}

// The first object from `from` up to its canvas that handles I.
template <class I>
GameObject* handlerObject(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (handlerOn<I>(o)) return o;
    // Tested after the handler check, so the root canvas object itself can still handle the event
    // but its parents cannot.
    if (isRootCanvasObject(*o)) break;
  }
  return nullptr;
}

// Climbs like handlerObject, passing over disabled controls. One that is enabled but not
// interactable is still returned, so callers must not read the result as usable.
Selectable* selectableFrom(GameObject* from) {
  for (GameObject* o = from; o; o = o->parent()) {
    if (auto* s = o->getComponent<Selectable>(); s && s->isActiveAndEnabled()) return s;
    if (isRootCanvasObject(*o)) break;
  }
  return nullptr;
}

// A Graphic counts only with raycastTarget set, while a Selectable or ScrollRect counts by itself,
// so a control without any image can still be touched.
bool catchesPointer(const GameObject& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget) return true;
    if (dynamic_cast<Selectable*>(c.get()) || dynamic_cast<ScrollRect*>(c.get())) return true;
  }
  return false;
}

// Children of a mask, or of a scroll view's viewport (wherever the view names it), are seen
// only inside it.
using Viewports = std::set<const RectTransform*>;
bool clipsChildren(const GameObject& o, const Viewports& viewports) {
  if (auto* m = o.getComponent<RectMask>(); m && m->enabled()) return true;
  // A scroll view that names no viewport clips at its own rectangle; one that names a viewport
  // leaves the clipping to that object, which the set lookup below recognises.
  if (auto* s = o.getComponent<ScrollRect>(); s && s->enabled() && !s->viewport.get()) return true;
  auto* rt = o.getComponent<RectTransform>();
  return rt && viewports.count(rt);
}

// The root counts as inside itself, and a null object is inside nothing, which is why a press on
// empty space takes focus from a field.
bool isInside(const GameObject* o, const GameObject& root) {
  for (; o; o = o->parent())
    if (o == &root) return true;
  return false;
}

// Bounding box of four corners in any order, so it also works for rotated quads.
Rect aabb(const std::array<Vec2, 4>& q) {
  float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
  for (auto& p : q) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Margins wider than the rectangle give size 0 instead of a negative one: width 20 with dx 12
// becomes 0.
Rect inset(Rect r, float dx, float dy) { return {r.x + dx, r.y + dy, std::max(0.f, r.w - 2 * dx), std::max(0.f, r.h - 2 * dy)}; }

// The corner order must match GuiDrawCmd::quad, because axisAligned compares corners by index.
std::array<Vec2, 4> quadOf(Rect r) { return {Vec2{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}}; }

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

}  // namespace

GuiService::GuiService(Scene& scene) : scene_(scene) {
  scene.service<InputService>();
  // The callback captures this, so the destructor has to withdraw it by its token before the
  // service is gone.
  hitToken_ = Input::setUIHitTest([this](Vec2 p) { return isOverUI(p); });
}

GuiService::~GuiService() {
  Input::clearUIHitTest(hitToken_);
  // Gives the keyboard back in case a field still had focus.
  Input::setKeyboardCaptured(this, false);
}

void GuiService::setRenderer(GuiRenderer* r) { rendererSlot() = r; }
GuiRenderer* GuiService::renderer() { return rendererSlot(); }

// ---- registration ----

void GuiService::registerCanvas(Canvas* c) {
  // Dead references are dropped before the duplicate check. The remaining order is the order of
  // registration, which rootCanvases uses to break ties.
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r.get(); });
  for (auto& r : canvases_)
    if (r.get() == c) return;
  canvases_.emplace_back(c);
}

void GuiService::unregisterCanvas(Canvas* c) {
  std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r.get() || r.get() == c; });
}

void GuiService::registerScrollRect(ScrollRect* s) {
  std::erase_if(scrollRects_, [](const Ref<ScrollRect>& r) { return !r.get(); });
  for (auto& r : scrollRects_)
    if (r.get() == s) return;
  scrollRects_.emplace_back(s);
}

std::vector<Canvas*> GuiService::rootCanvases() const {
  std::vector<Canvas*> out;
  for (auto& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // world canvases lie under the screen ones; then by sorting order, then by age
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
    // The space is compared before the sorting order, so a world canvas with order 10 still lies
    // under a screen canvas with order 0.
    if (a->isScreenSpace() != b->isScreenSpace()) return !a->isScreenSpace();
    return a->sortingOrder < b->sortingOrder;
  });
  return out;
}

std::set<const RectTransform*> GuiService::activeViewports() const {
  std::set<const RectTransform*> out;
  for (auto& r : scrollRects_)
    if (ScrollRect* s = r.get(); s && s->isActiveAndEnabled())
      if (RectTransform* v = s->viewport.get()) out.insert(v);
  return out;
}

InputField* GuiService::focusedField() const { return focused_.get(); }
Dropdown* GuiService::expandedDropdown() const { return expanded_.get(); }

void GuiService::setFocusedField(InputField* f) {
  InputField* old = focused_.get();
  // The slot is replaced before the old field is told, so a clearFocusedField call for the old
  // field made meanwhile finds another one there and leaves it alone.
  focused_ = f;
  if (old && old != f) old->deactivate();
}

void GuiService::clearFocusedField(InputField* f) {
  if (focused_.get() == f) focused_.reset();
}

void GuiService::setExpandedDropdown(Dropdown* d) {
  Dropdown* old = expanded_.get();
  // The same order matters here: old->hide() calls clearExpandedDropdown(old), which would empty
  // the slot if it still held the old dropdown.
  expanded_ = d;
  if (old && old != d) old->hide();
}

void GuiService::clearExpandedDropdown(Dropdown* d) {
  // Only the current holder can clear the slot; a late call from a replaced dropdown has no
  // effect.
  if (expanded_.get() == d) expanded_.reset();
}

// ---- world canvases ----

void GuiService::setWorldCamera(std::function<Vec2(Vec2)> worldToScreen, std::function<Vec2(Vec2)> screenToWorld) {
  worldToScreen_ = std::move(worldToScreen);
  screenToWorld_ = std::move(screenToWorld);
}

// Without a camera function, world and screen coordinates are taken to be the same.
Vec2 GuiService::worldToScreen(Vec2 world) const { return worldToScreen_ ? worldToScreen_(world) : world; }

bool GuiService::screenToWorld(Vec2 screen, Vec2& world) const {
  world = screenToWorld_ ? screenToWorld_(screen) : screen;
  return true;
}

// ---- frame ----

void GuiService::layout() {
  for (Canvas* c : rootCanvases()) {
    // The root is updated before its tree is laid out, since the children are placed relative to
    // it.
    c->updateRoot();
    layout::layoutTree(rectOf(c->gameObject()));
  }
  std::erase_if(scrollRects_, [](const Ref<ScrollRect>& r) { return !r.get(); });
  auto rects = scrollRects_;  // listeners may enable more views meanwhile
  // Each reference is looked up again at its turn, because an earlier view's listeners may have
  // destroyed or disabled this one.
  for (auto& r : rects)
    if (ScrollRect* s = r.get(); s && s->isActiveAndEnabled()) s->clampContent();
}

void GuiService::beginFrame() {
  // Comes first so that the hit tests below use the current rectangles.
  layout();
  handleTouches();
  handleWheel();
  handleHover();
  handleText();
  // Unscaled time keeps scroll views coasting at the same pace when game time is slowed or
  // stopped.
  float dt = Time::unscaledDeltaTime();
  auto rects = scrollRects_;
  for (auto& r : rects)
    if (ScrollRect* s = r.get(); s && s->isActiveAndEnabled()) s->updateInertia(dt);
}

// Lays out again so that changes made during the frame are in place when the draw list is built.
void GuiService::afterFrame() { layout(); }

void GuiService::render() {
  if (GuiRenderer* r = renderer()) r->renderFrame(*this);
}

// The records are dropped without calling release, so no up, end-drag or click events go to the
// objects being unloaded. Later moves of those fingers find no record and are ignored.
void GuiService::sceneUnloading() { pointers_.clear(); }

// ---- hit testing ----

GameObject* GuiService::raycastImpl(Vec2 screen, bool padded) const {
  auto canvases = rootCanvases();
  Viewports viewports = activeViewports();
  // The canvas drawn last is asked first, and the first canvas with a hit ends the search.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* c = *it;
    if (!c->receivesPointer) continue;
    c->updateRoot();
    bool world = !c->isScreenSpace();
    Vec2 point = screen;
    if (world && !screenToWorld(screen, point)) continue;
    GameObject* best = nullptr;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      if (auto* rt = o.getComponent<RectTransform>()) {
        rt->refresh();
        const Affine2& w = o.transform().world();
        bool inside = false;
        // The point is taken into the object's own space, so rotated rectangles are tested
        // exactly. A transform scaled to nothing has no inverse, and its object counts as not
        // touched.
        if (std::fabs(w.det()) > 1e-12f) inside = rt->rect().contains(w.inverse().point(point));
        bool target = catchesPointer(o);
        // Overwritten as the walk goes on, so children beat their parent and later siblings beat
        // earlier ones, matching the drawing order.
        if (target && inside) best = &o;
        else if (target && padded && !inside)
          if (auto* s = o.getComponent<Selectable>(); s && s->isInteractable()) {
            // The enlarged area is measured in screen pixels, whatever the canvas scale. With a
            // minimum of 48, a 100 by 20 control is tested as 100 by 48 around the same centre.
            Rect r = aabb(rt->screenCorners());
            float m = theme_.minTarget;
            if (r.w < m || r.h < m) {
              Vec2 ctr = r.center();
              Rect big{ctr.x - std::max(r.w, m) / 2, ctr.y - std::max(r.h, m) / 2, std::max(r.w, m), std::max(r.h, m)};
              if (big.contains(screen)) best = &o;
            }
          }
        // Outside a clipping object its children are invisible, so they must not be hit either.
        // The object itself has already been considered.
        if (clipsChildren(o, viewports) && !inside) return;
      }
      for (size_t i = 0; i < o.children().size(); ++i) walk(*o.children()[i]);
    };
    walk(c->gameObject());
    if (best) return best;
  }
  return nullptr;
}

GameObject* GuiService::raycast(Vec2 screen) const {
  // An exact hit on any canvas wins over the enlarged area of a small control, so a small button
  // does not take touches from its neighbours.
  if (GameObject* o = raycastImpl(screen, false)) return o;
  return raycastImpl(screen, true);
}

bool GuiService::isOverUI(Vec2 screen) const {
  for (const Rect& r : blockers_)
    if (r.contains(screen)) return true;
  // The open list can reach beyond its control's rectangle, so it needs a test of its own.
  if (Dropdown* d = expanded_.get(); d && d->isActiveAndEnabled() && d->listLayout().panel.contains(screen))
    return true;
  return raycast(screen) != nullptr;
}

bool GuiService::ownsTouch(int fingerId) const {
  auto it = pointers_.find(fingerId);
  // Also true for a swallowed touch. A finger that came down on empty space has a record too, but
  // with ui false.
  return it != pointers_.end() && it->second.ui;
}

// ---- pointer events ----

namespace {
PointerEventData eventData(int id, Vec2 pos, Vec2 delta, Vec2 pressPos, bool dragging) {
  PointerEventData e;
  e.fingerId = id;
  e.position = pos;
  e.delta = delta;
  e.pressPosition = pressPos;
  e.dragging = dragging;
  // If Input has no touch with this id, clickCount keeps its default of 1.
  if (const Touch* t = Input::findTouch(id)) e.clickCount = t->tapCount;
  return e;
}
}  // namespace

void GuiService::press(Pointer& p, Vec2 pos, int id) {
  // Clears whatever an earlier touch with the same finger id left behind.
  p = Pointer{};
  p.pressPos = pos;
  // A list whose dropdown was disabled is no longer drawn, so it is closed here before it can take
  // the press.
  if (Dropdown* d = expanded_.get(); d && !d->isActiveAndEnabled()) d->hide();
  if (Dropdown* d = expanded_.get()) {
    // The open list is modal: a press on it picks, a press elsewhere only closes it.
    p.ui = true;
    if (d->listLayout().panel.contains(pos)) {
      p.list = d;
      // Gives -1 if the point is on no row, and release then picks nothing.
      p.listRow = d->optionAt(pos);
    } else {
      d->hide();
      // Makes move and release ignore the rest of this touch, while ui still marks it as owned by
      // the interface.
      p.swallowed = true;
    }
    return;
  }
  for (const Rect& r : blockers_)
    if (r.contains(pos)) {
      p.ui = p.swallowed = true;
      return;
    }
  GameObject* hit = raycast(pos);
  // Runs before the empty-hit return, so pressing beside the interface also ends editing. A press
  // on a child of the field keeps the focus.
  if (InputField* f = focused_.get(); f && !isInside(hit, f->gameObject())) f->deactivate();
  if (!hit) return;
  p.ui = true;
  PointerEventData e = eventData(id, pos, {}, pos, false);
  GameObject* down = handlerObject<IPointerDownHandler>(hit);
  if (down) handlerOn<IPointerDownHandler>(down)->onPointerDown(e);
  // The object that took the down event becomes the pressed one; without such an object, the
  // nearest click handler does.
  p.pressObj = down ? down : handlerObject<IPointerClickHandler>(hit);
  p.eligibleForClick = true;
  // Looked up separately from the pressed object: a button inside a scroll view can be pressed
  // while the view stands by to take the drag.
  p.dragObj = handlerObject<IDragHandler>(hit);
  if (auto* h = handlerOn<IInitializePotentialDragHandler>(p.dragObj.get())) h->onInitializePotentialDrag(e);
  if (Selectable* s = selectableFrom(hit)) {
    // The second argument passes the hover state through unchanged, because the two flags are set
    // together.
    s->setPointerState(true, s->isHovered());
    p.pressedSel = s;
  }
}

void GuiService::move(Pointer& p, Vec2 pos, Vec2 delta, int id) {
  if (!p.ui || p.swallowed) return;
  if (Dropdown* d = p.list.get()) {
    // dragging on a long list scrolls it a row at a time and cancels the pick
    if (Vec2::distance(pos, p.pressPos) >= dragThreshold) p.listRow = -1;
    auto l = d->listLayout();
    // The row height is the distance per step; 48 is used only for a list without rows.
    float rowH = l.rows.empty() ? 48 : l.rows[0].h;
    p.listScroll += delta.y;
    // Movement adds up between calls. With 48-pixel rows, two upward moves of 30 make 60, which
    // scrolls one row and keeps 12 for the next move.
    while (p.listScroll >= rowH) {
      d->scrollList(1);
      p.listScroll -= rowH;
    }
    while (p.listScroll <= -rowH) {
      d->scrollList(-1);
      p.listScroll += rowH;
    }
    return;
  }
  GameObject* drag = p.dragObj.get();
  PointerEventData e = eventData(id, pos, delta, p.pressPos, p.dragging);
  // Before the threshold is reached the finger is still just pressing, so small jitter starts no
  // drag.
  if (drag && !p.dragging && Vec2::distance(pos, p.pressPos) >= dragThreshold) {
    p.dragging = e.dragging = true;
    if (auto* h = handlerOn<IBeginDragHandler>(drag)) h->onBeginDrag(e);
    // A drag taken by another object ends the press: the pressed object gets its up event now, and
    // clearing pressObj keeps release from sending a second one. If both are the same object, the
    // press goes on.
    if (GameObject* po = p.pressObj.get(); po != drag) {
      if (auto* h = handlerOn<IPointerUpHandler>(po)) h->onPointerUp(e);
      p.eligibleForClick = false;
      p.pressObj.reset();
      if (Selectable* s = p.pressedSel.get()) s->setPointerState(false, s->isHovered());
      p.pressedSel.reset();
    }
  }
  // The move that starts the drag also delivers its first onDrag, after onBeginDrag. A finger at
  // rest sends nothing.
  if (p.dragging && drag && delta != Vec2{})
    if (auto* h = handlerOn<IDragHandler>(drag)) h->onDrag(e);
  if (Selectable* s = p.pressedSel.get()) {
    auto* rt = s->gameObject().getComponent<RectTransform>();
    // The pressed look follows the finger: it goes off when the finger slides out of the control
    // and returns when it slides back.
    s->setPointerState(rt && rt->containsScreenPoint(pos), s->isHovered());
  }
}

void GuiService::release(Pointer& p, Vec2 pos, int id, bool canceled) {
  if (Dropdown* d = p.list.get()) {
    // Picks only if the finger lifts over the option it came down on. A drag has set listRow to
    // -1, and -1 must not match the -1 that optionAt gives outside the rows.
    if (!canceled && p.listRow >= 0 && d->optionAt(pos) == p.listRow) d->setValue(p.listRow);
    return;
  }
  if (!p.ui || p.swallowed) return;
  PointerEventData e = eventData(id, pos, {}, p.pressPos, p.dragging);
  if (GameObject* po = p.pressObj.get()) {
    // Sent for a canceled touch as well, so a handler that saw the press can finish it.
    if (auto* h = handlerOn<IPointerUpHandler>(po)) h->onPointerUp(e);
    // Hit testing is repeated at the lift point, and the click goes through only if its handler is
    // still the pressed object.
    if (!canceled && p.eligibleForClick && handlerObject<IPointerClickHandler>(raycast(pos)) == po)
      if (auto* h = handlerOn<IPointerClickHandler>(po)) h->onPointerClick(e);
  }
  // Also runs when canceled, so a begun drag gets its end event if the object still handles it.
  if (p.dragging)
    if (GameObject* d = p.dragObj.get())
      if (auto* h = handlerOn<IEndDragHandler>(d)) h->onEndDrag(e);
  if (Selectable* s = p.pressedSel.get()) s->setPointerState(false, s->isHovered());
}

void GuiService::handleTouches() {
  // A copy, so the loop does not depend on Input's own list while handlers run.
  std::vector<Touch> touches = Input::touches();
  std::set<int> seen;
  for (const Touch& t : touches) {
    seen.insert(t.fingerId);
    switch (t.phase) {
      case TouchPhase::Began:
        press(pointers_[t.fingerId], t.position, t.fingerId);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) move(it->second, t.position, t.deltaPosition, t.fingerId);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (auto it = pointers_.find(t.fingerId); it != pointers_.end()) {
          // The record is copied and erased before release runs, so handlers already see the
          // finger as not owned and may change the map without harming this iterator.
          Pointer p = it->second;
          pointers_.erase(it);
          release(p, t.position, t.fingerId, t.phase == TouchPhase::Canceled);
        }
        break;
    }
  }
  // a finger that vanished without an end (input reset) is released as canceled
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (seen.count(it->first)) {
      ++it;
      continue;
    }
    Pointer p = it->second;
    int id = it->first;
    it = pointers_.erase(it);
    // The last position is not recorded, so the press position stands in for it. Being canceled,
    // the release clicks nothing and picks nothing.
    release(p, p.pressPos, id, true);
  }
}

void GuiService::handleWheel() {
  Vec2 w = Input::mouseScrollDelta();
  if (w == Vec2{}) return;
  Vec2 m = Input::mousePosition();
  // While a list is open the wheel reaches nothing else, even with the mouse outside the panel.
  if (Dropdown* d = expanded_.get()) {
    if (d->listLayout().panel.contains(m)) d->scrollList(w.y > 0 ? -1 : 1);
    return;
  }
  GameObject* o = handlerObject<IScrollHandler>(raycast(m));
  if (!o) return;
  PointerEventData e = eventData(-1, m, {}, m, false);
  e.scrollDelta = w;
  // Needs no null check, because handlerObject returns only objects on which handlerOn succeeded.
  handlerOn<IScrollHandler>(o)->onScroll(e);
}

void GuiService::handleHover() {
  // Hover belongs to the mouse, so it is left as it was while any touch is down.
  if (Input::touchCount() > 0) return;
  Selectable* now = selectableFrom(raycast(Input::mousePosition()));
  Selectable* old = hovered_.get();
  if (now == old) return;
  // Each control keeps its pressed flag; only the hover flag moves from the old control to the new
  // one.
  if (old) old->setPointerState(old->isPressed(), false);
  if (now) now->setPointerState(now->isPressed(), true);
  hovered_ = now;
}

void GuiService::handleText() {
  InputField* f = focused_.get();
  if (f && !f->isActiveAndEnabled()) {
    f->deactivate();
    f = nullptr;
  }
  // Set on every frame, so the capture ends on the first frame without a focused field.
  Input::setKeyboardCaptured(this, f != nullptr);
  // When the back-end edits text itself, handling the keys here too would apply each one twice.
  if (!f || (renderer() && renderer()->editsText())) return;
  // Typed text goes in before the keys are handled, so characters arriving in the same frame as
  // Enter are part of what is submitted.
  if (!Input::inputString().empty()) f->insert(Input::inputString());
  if (Input::rawKeyDown(Key::Backspace)) f->backspace();
  if (Input::rawKeyDown(Key::Enter) || Input::rawKeyDown(Key::KeypadEnter)) f->submit();
  if (Input::rawKeyDown(Key::Escape)) f->deactivate();
}

// ---- debug windows ----

int GuiService::addDebugWindow(std::function<void()> draw) {
  // Ids count upward and are not handed out again after a removal, so an old id does not remove a
  // newer window.
  debugWindows_.emplace_back(++nextDebugId_, std::move(draw));
  return nextDebugId_;
}

void GuiService::removeDebugWindow(int id) {
  std::erase_if(debugWindows_, [id](auto& w) { return w.first == id; });
}

void GuiService::drawDebugWindows() {
  // Drawing works on a copy, so a window may add or remove windows from its own callback; the
  // change shows in the next pass.
  auto copy = debugWindows_;
  for (auto& [id, fn] : copy)
    if (fn) fn();
}

// ---- drawing ----

namespace {

// What one run of buildDrawList passes down the tree: the output list, the graphics to leave out,
// the clipping viewports, and whether the current canvas lies in the world.
struct DrawContext {
  std::vector<GuiDrawCmd>& out;
  const GuiTheme& theme;
  const GuiService& gui;
  std::set<const Graphic*> hidden;
  Viewports viewports;
  bool world = false;
};

// Derives box from the quad so that the two agree; for a rotated quad, box is the larger rectangle
// around it.
GuiDrawCmd shape(GuiDrawCmd::Kind k, const std::array<Vec2, 4>& quad, Color c, const GameObject* src) {
  GuiDrawCmd d;
  d.kind = k;
  d.quad = quad;
  d.box = aabb(quad);
  d.color = c;
  d.source = src;
  return d;
}

GuiDrawCmd textCmd(Rect box, const std::string& s, float px, Color c, TextAnchor a, bool wrap, const GameObject* src) {
  GuiDrawCmd d = shape(GuiDrawCmd::Kind::Text, quadOf(box), c, src);
  d.text = s;
  d.fontPx = px;
  d.align = a;
  d.wrap = wrap;
  return d;
}

// Requires an upright left edge and a level bottom edge to within 0.01 pixel, so a quad turned by
// 90 degrees does not count. Corners are rounded only when this holds.
bool axisAligned(const std::array<Vec2, 4>& q) {
  return std::fabs(q[0].x - q[1].x) < 0.01f && std::fabs(q[0].y - q[3].y) < 0.01f;
}

// Draws the standard look for controls that lack graphics of their own. Each block checks for the
// pieces that would replace it, so a custom image or label is not drawn over by the theme. px is
// the number of screen pixels per canvas unit.
void drawThemedControl(DrawContext& cx, GameObject& o, const std::array<Vec2, 4>& quad, float px) {
  const GuiTheme& th = cx.theme;
  Rect box = aabb(quad);
  float round = axisAligned(quad) ? th.rounding * px : 0;
  bool hasGraphic = o.getComponent<Graphic>() != nullptr;
  auto frameColor = [&th](const Selectable& s) {
    // Pressed goes before hovered, and a control that is not interactable gets half the opacity.
    Color c = s.isPressed() ? th.framePressed : s.isHovered() ? th.frameHover : th.frame;
    return s.isInteractable() ? c : withAlpha(c, 0.5f);
  };
  auto frame = [&](const Selectable& s, Rect r) {
    // The full box uses the original quad, so a rotated control keeps its slant.
    GuiDrawCmd d = shape(GuiDrawCmd::Kind::Rect, r == box ? quad : quadOf(r), frameColor(s), &o);
    d.rounding = round;
    cx.out.push_back(d);
  };
  // At most a quarter of the width, so the padding on both sides leaves half of a narrow control
  // free.
  float pad = std::min(12 * px, box.w / 4);
  Color textC = th.text;
  if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled() && !hasGraphic) frame(*b, box);
  if (auto* t = o.getComponent<Toggle>(); t && t->isActiveAndEnabled() && !t->graphic.get()) {
    // At scale 1, a box 200 by 40 gets a side of max(24, 20) = 24, while one only 24 high gets
    // max(14.4, 20) = 20.
    float side = std::max(std::min(box.h, box.w) * 0.6f, std::min(20 * px, box.h));
    Rect sq{box.x + std::min(pad, box.w - side), box.y + (box.h - side) / 2, side, side};
    GuiDrawCmd d = shape(GuiDrawCmd::Kind::Rect, quadOf(sq), frameColor(*t), &o);
    d.rounding = side * 0.2f;
    cx.out.push_back(d);
    if (t->isOn()) {
      GuiDrawCmd in = shape(GuiDrawCmd::Kind::Rect, quadOf(inset(sq, side * 0.12f, side * 0.12f)), th.accent, &o);
      in.rounding = side * 0.15f;
      cx.out.push_back(in);
      GuiDrawCmd ck = shape(GuiDrawCmd::Kind::Check, quadOf(inset(sq, side * 0.2f, side * 0.2f)), th.panel, &o);
      ck.thickness = std::max(2.f, side * 0.12f);
      cx.out.push_back(ck);
    }
  }
  if (auto* s = o.getComponent<Slider>(); s && s->isActiveAndEnabled() && !s->fillRect.get() && !s->handleRect.get()) {
    bool horiz = s->direction == SliderDirection::LeftToRight || s->direction == SliderDirection::RightToLeft;
    bool rev = s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom;
    float t = s->normalizedValue();
    float knobR = std::max((horiz ? box.h : box.w) * 0.4f, 10.f);
    // The track is shortened by the knob's radius at both ends, so the knob stays in the box at
    // values 0 and 1. A box 200 by 30 has radius 12 and a track 176 long.
    Rect track = horiz ? Rect{box.x + knobR, box.y + box.h * 0.38f, box.w - 2 * knobR, box.h * 0.24f}
                       : Rect{box.x + box.w * 0.38f, box.y + knobR, box.w * 0.24f, box.h - 2 * knobR};
    GuiDrawCmd tr = shape(GuiDrawCmd::Kind::Rect, quadOf(track), frameColor(*s), &o);
    tr.rounding = (horiz ? track.h : track.w) / 2;
    cx.out.push_back(tr);
    // For the reversed directions the position is mirrored and the fill runs from the knob to the
    // far end. With a 176-pixel track and t = 0.25, the knob sits 132 along it and the fill is 44
    // long.
    float f = rev ? 1 - t : t;
    Vec2 knob = horiz ? Vec2{track.x + track.w * f, box.y + box.h / 2} : Vec2{box.x + box.w / 2, track.y + track.h * f};
    Rect fill = horiz ? (rev ? Rect{knob.x, track.y, track.x + track.w - knob.x, track.h} : Rect{track.x, track.y, knob.x - track.x, track.h})
                      : (rev ? Rect{track.x, knob.y, track.w, track.y + track.h - knob.y} : Rect{track.x, track.y, track.w, knob.y - track.y});
    GuiDrawCmd fl = shape(GuiDrawCmd::Kind::Rect, quadOf(fill), s->isInteractable() ? th.accent : th.accentDim, &o);
    fl.rounding = tr.rounding;
    cx.out.push_back(fl);
    cx.out.push_back(shape(GuiDrawCmd::Kind::Circle, quadOf({knob.x - knobR, knob.y - knobR, 2 * knobR, 2 * knobR}),
                           s->isPressed() ? th.accent : th.text, &o));
  }
  if (auto* d = o.getComponent<Dropdown>(); d && d->isActiveAndEnabled()) {
    if (!hasGraphic) frame(*d, box);
    if (!d->captionText.get()) {
      float arrow = std::min(box.h * 0.35f, 18 * px);
      // Leaves room for the arrow and the padding around it; a very narrow control gets an empty
      // caption box instead of a negative width.
      Rect cap{box.x + pad, box.y, std::max(0.f, box.w - 2 * pad - arrow - pad), box.h};
      cx.out.push_back(textCmd(cap, d->captionString(), std::min(24 * px, box.h * 0.6f), textC, TextAnchor::MiddleLeft, false, &o));
      Rect ar{box.x + box.w - pad - arrow, box.y + (box.h - arrow * 0.6f) / 2, arrow, arrow * 0.6f};
      cx.out.push_back(shape(GuiDrawCmd::Kind::Arrow, quadOf(ar), d->isExpanded() ? th.accent : th.text, &o));
    }
  }
  if (auto* f = o.getComponent<InputField>(); f && f->isActiveAndEnabled()) {
    if (!hasGraphic) frame(*f, box);
    if (f->isFocused()) {
      GuiDrawCmd fr = shape(GuiDrawCmd::Kind::Frame, quad, th.accent, &o);
      fr.rounding = round;
      fr.thickness = std::max(2.f, 2 * px);
      cx.out.push_back(fr);
    }
    Rect inner = inset(box, pad, 0);
    if (f->isFocused()) {
      // Tells the back-end where to put its editor; the text command below is still issued for the
      // same area.
      GuiDrawCmd fd = shape(GuiDrawCmd::Kind::Field, quadOf(inner), f->textColor, &o);
      fd.field = f;
      fd.fontPx = f->fontSize * px;
      fd.text = f->text();
      cx.out.push_back(fd);
    }
    if (!f->textComponent.get()) {
      bool empty = f->text().empty();
      // An empty field with a placeholder graphic draws no text here, because that graphic shows
      // the hint.
      if (!empty || !f->placeholderGraphic.get()) {
        bool multi = f->lineType == LineType::MultiLine;
        cx.out.push_back(textCmd(inner, empty ? f->placeholder : f->text(), f->fontSize * px, empty ? th.textDim : f->textColor,
                                 multi ? TextAnchor::UpperLeft : TextAnchor::MiddleLeft, multi, &o));
      }
    }
  }
}

void drawNode(DrawContext& cx, GameObject& o) {
  if (!o.activeInHierarchy()) return;
  auto* rt = o.getComponent<RectTransform>();
  bool clip = false;
  if (rt) {
    rt->refresh();
    std::array<Vec2, 4> quad = rt->worldCorners();
    const Affine2& w = o.transform().world();
    // The length of the transformed x axis is the scale: 2 means that one canvas unit covers two
    // pixels.
    float px = Vec2{w.a, w.b}.length();
    if (cx.world) {
      // On a world canvas the camera adds its own scale, so two points one unit apart are
      // projected and their distance is measured.
      Vec2 o0 = cx.gui.worldToScreen(w.point({0, 0})), o1 = cx.gui.worldToScreen(w.point({1, 0}));
      px = Vec2::distance(o0, o1);
      for (auto& p : quad) p = cx.gui.worldToScreen(p);
    }
    Selectable* sel = o.getComponent<Selectable>();
    // Only the graphic that the control names takes its state colour; other graphics on the object
    // keep theirs.
    Graphic* tinted = sel && sel->isActiveAndEnabled() ? sel->graphic() : nullptr;
    for (auto& c : o.components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<UiImage*>(c.get())) {
        if (cx.hidden.count(img)) continue;
        Color col = img == tinted ? img->color * sel->stateTint() : img->color;
        GuiDrawCmd d = shape(img->sprite.empty() ? GuiDrawCmd::Kind::Rect : GuiDrawCmd::Kind::Image, quad, col, &o);
        d.sprite = img->sprite;
        d.imageType = img->imageType;
        d.border = img->border;
        d.preserveAspect = img->preserveAspect;
        d.pixelScale = px;
        // A negative radius stands for the theme's rounding, so 0 remains available for square
        // corners.
        if (img->sprite.empty() && axisAligned(quad)) d.rounding = (img->cornerRadius < 0 ? cx.theme.rounding : img->cornerRadius) * px;
        cx.out.push_back(d);
      } else if (auto* tx = dynamic_cast<Text*>(c.get())) {
        if (cx.hidden.count(tx) || tx->text.empty()) continue;
        Color col = tx == tinted ? tx->color * sel->stateTint() : tx->color;
        cx.out.push_back(textCmd(aabb(quad), tx->text, tx->fontSize * px, col, tx->alignment, tx->wrap, &o));
      }
    }
    drawThemedControl(cx, o, quad, px);
    clip = clipsChildren(o, cx.viewports);
    // Pushed after the object's own shapes, so the clip applies to its children only.
    if (clip) cx.out.push_back(shape(GuiDrawCmd::Kind::PushClip, quad, {}, &o));
  }
  for (size_t i = 0; i < o.children().size(); ++i) drawNode(cx, *o.children()[i]);
  // Uses the flag kept from before the children, so each PushClip gets its PopClip.
  if (clip) cx.out.push_back(shape(GuiDrawCmd::Kind::PopClip, {}, {}, &o));
}

// Gathers the check graphic of toggles that are off and the placeholder of fields that hold text.
// These may sit anywhere in the tree, so they must be known before the first node is drawn.
void collectHidden(GameObject& o, std::set<const Graphic*>& hidden) {
  if (!o.activeInHierarchy()) return;
  if (auto* t = o.getComponent<Toggle>(); t && !t->isOn())
    if (Graphic* g = t->graphic.get()) hidden.insert(g);
  if (auto* f = o.getComponent<InputField>(); f && !f->text().empty())
    if (Graphic* g = f->placeholderGraphic.get()) hidden.insert(g);
  for (auto& ch : o.children()) collectHidden(*ch, hidden);
}

void drawDropdownList(DrawContext& cx, Dropdown& d) {
  auto l = d.listLayout();
  GuiDrawCmd panel = shape(GuiDrawCmd::Kind::Rect, quadOf(l.panel), cx.theme.popup, &d.gameObject());
  panel.rounding = cx.theme.rounding;
  cx.out.push_back(panel);
  cx.out.push_back(shape(GuiDrawCmd::Kind::PushClip, quadOf(l.panel), {}, &d.gameObject()));
  for (size_t i = 0; i < l.rows.size(); ++i) {
    // Rows count from the first visible option: with first = 6, row 2 shows option 8.
    int option = l.first + int(i);
    Rect row = l.rows[i];
    if (option == d.value()) {
      GuiDrawCmd hl = shape(GuiDrawCmd::Kind::Rect, quadOf(inset(row, 4, 2)), withAlpha(cx.theme.accent, 0.35f), &d.gameObject());
      hl.rounding = cx.theme.rounding * 0.6f;
      cx.out.push_back(hl);
    }
    cx.out.push_back(textCmd(inset(row, 12, 0), d.options[size_t(option)], std::min(24.f, row.h * 0.5f), cx.theme.text,
                             TextAnchor::MiddleLeft, false, &d.gameObject()));
  }
  cx.out.push_back(shape(GuiDrawCmd::Kind::PopClip, {}, {}, &d.gameObject()));
}

}  // namespace

std::vector<GuiDrawCmd> GuiService::buildDrawList() {
  std::vector<GuiDrawCmd> out;
  DrawContext cx{out, theme_, *this, {}, activeViewports(), false};
  auto canvases = rootCanvases();
  // Runs over all canvases first, since a control may name a graphic on another canvas that is
  // drawn earlier.
  for (Canvas* c : canvases) collectHidden(c->gameObject(), cx.hidden);
  for (Canvas* c : canvases) {
    c->updateRoot();
    cx.world = !c->isScreenSpace();
    drawNode(cx, c->gameObject());
  }
  // Comes last so that the list covers every canvas, and outside drawNode so that no mask or
  // scroll view around the control cuts it off.
  if (Dropdown* d = expanded_.get(); d && d->isActiveAndEnabled()) drawDropdownList(cx, *d);
  return out;
}

}  // namespace eng
