#pragma once
/// The rectangle of an interface object, placed in its parent's rectangle by anchors.
///
/// Units are canvas units. Under a screen canvas the object's Transform is in screen pixels: the
/// canvas sits at the screen centre with its scale factor as scale, so transform().position() of
/// any interface object is its pivot's screen point (origin bottom-left, y up), and setting a
/// world position (instantiate at a screen point) places it there.
///
/// anchoredPosition is the pivot's offset from the anchor reference point (the anchors'
/// rectangle in the parent, interpolated by the pivot). It stays what it is when the parent
/// resizes; the object's Transform local position follows it. When game code moves the Transform
/// directly (setPosition, setParent keeping the world pose, instantiate at a point),
/// anchoredPosition is taken from the new local position on the next read or layout pass.
/// The Transform's local scale and rotation apply about the pivot; sibling order is drawing order.
#include <array>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
  COMPONENT(RectTransform, Component)
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& o);

  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  /// The point of the rectangle that anchoredPosition places, as a fraction of its size.
  Vec2 pivot{0.5f, 0.5f};

  void visit(FieldVisitor& v) override;
  static void describe(TypeInfo& t) { t.priority = -50; }
  void onCreate();

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s);
  /// Sets anchors keeping anchoredPosition and sizeDelta (the rectangle moves and resizes).
  void setAnchors(Vec2 min, Vec2 max);
  /// Width and height of the rectangle in canvas units.
  Vec2 size() const;
  /// Changes sizeDelta so that the rectangle has that size under the current anchors.
  void setSize(Vec2 s);
  /// The same for one axis (0 x, 1 y).
  void setSizeWithCurrentAnchors(int axis, float s);
  /// The rectangle in its own local space, relative to the pivot (x, y: bottom-left corner).
  Rect rect() const;
  /// Corners in world space (screen pixels under a screen canvas): bottom-left, top-left,
  /// top-right, bottom-right of the local rectangle (mirroring swaps them on screen).
  std::array<Vec2, 4> worldCorners() const;
  /// Corners on the screen, in pixels.
  std::array<Vec2, 4> screenCorners() const;
  /// Axis-aligned screen rectangle around the corners.
  Rect screenRect() const;
  /// Screen point to this rectangle's local space (relative to the pivot); false when the point
  /// cannot be mapped (a degenerate transform).
  bool screenPointToLocal(Vec2 screen, Vec2& local) const;
  bool containsScreenPoint(Vec2 screen) const;

  /// The rectangle this one is anchored in: the parent's, or none for a root canvas and for
  /// objects whose parent has no rectangle.
  RectTransform* parentRect() const;
  /// The root canvas this object is drawn on, or null.
  Canvas* canvas() const;
  /// The anchor reference point in the parent's local space.
  Vec2 anchorReference() const;
  /// Brings the Transform local position in line with anchoredPosition (layout pass).
  void refresh();
  /// refresh() for every rectangle from the root canvas down to this one.
  void refreshChain();

 private:
  void sync() const;
  void apply();
  mutable Vec2 anchored_{};
  Vec2 sizeDelta_{100, 100};
  // The local position this component last wrote; a different one means game code moved us.
  mutable std::optional<Vec2> written_;
};

/// The RectTransform of an object, added when missing.
RectTransform& rectOf(GameObject& obj);

}  // namespace eng
