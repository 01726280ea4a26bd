#pragma once
/// A scroll view: `content` moves inside `viewport` (its own rectangle when unset) by drags and
/// the wheel, with inertia, and is kept inside it (clamped: content smaller than the view stays at
/// its top-left). Children are drawn and hit only inside the viewport. RectMask clips the same
/// way without scrolling.
#include "platform/gui/EventHandlers.h"
#include "platform/gui/RectTransform.h"

namespace eng {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  COMPONENT(ScrollRect, Component)
 public:
  Ref<RectTransform> content, viewport;
  bool horizontal = true, vertical = true;
  bool inertia = true;
  /// Fraction of the speed left after one second of coasting.
  float decelerationRate = 0.135f;
  /// Canvas units per wheel step.
  float scrollSensitivity = 40;
  /// Normalised position after every move.
  UiEvent<Vec2> onValueChanged;
  void visit(FieldVisitor& v) override;
  void onEnable();

  RectTransform& viewRect() const;
  /// 0..1 per axis: x 0 at the left end, y 0 at the bottom end; 0 on an axis that cannot scroll.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 n);
  /// Moves the content by a vector in viewport units (axes that do not scroll are ignored), then
  /// clamps.
  void scrollBy(Vec2 viewDelta);
  /// Puts the content back inside the viewport; returns the correction applied (viewport units).
  Vec2 clampContent();
  /// Content bounds in viewport local space (min corner, max corner).
  Rect contentBounds() const;
  Vec2 velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }
  /// Coasting after a drag; the interface service calls it once per frame.
  void updateInertia(float dt);

  void onInitializePotentialDrag(const PointerEventData& e) override;
  void onBeginDrag(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;
  void onEndDrag(const PointerEventData& e) override;
  void onScroll(const PointerEventData& e) override;

 private:
  void moveContent(Vec2 viewDelta);
  bool viewPoint(Vec2 screen, Vec2& local) const;
  Vec2 velocity_{};
  Vec2 lastPointer_{};
  double lastDragTime_ = 0;
  bool dragging_ = false, movedThisFrame_ = false;
};

class RectMask : public Component {
  COMPONENT(RectMask, Component)
};

}  // namespace eng
