#pragma once
/// A value between minValue and maxValue set by touching and dragging along the rectangle.
/// fillRect and handleRect, when given, are anchored to follow the value; without them the theme
/// draws a track, fill and knob.
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"

namespace eng {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler {
  COMPONENT(Slider, Selectable)
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect, handleRect;
  UiEvent<float> onValueChanged;
  void visit(FieldVisitor& v) override;
  void onCreate() { updateVisuals(); }

  float value() const { return value_; }
  /// Clamps (and rounds with wholeNumbers); tells onValueChanged when the value changed.
  void setValue(float v);
  /// The same without telling anyone (settings being loaded into the screen).
  void setValueWithoutNotify(float v);
  /// 0..1 along the direction.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  /// The value a screen point stands for (along the direction, clamped).
  float valueAtScreenPoint(Vec2 screen) const;
  /// Re-anchors fillRect and handleRect to the value.
  void updateVisuals();

  void onPointerDown(const PointerEventData& e) override;
  void onDrag(const PointerEventData& e) override;

 private:
  float clampValue(float v) const;
  void set(float v, bool notify);
  float value_ = 0;
};

}  // namespace eng
