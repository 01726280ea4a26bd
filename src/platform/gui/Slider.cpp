/*
 * Turns pointer positions into values, and values into anchors. A press or drag goes through
 * valueAtScreenPoint to setValue; both public setters end in set, which clamps, stores and redraws
 * before it notifies. Positions are handled as a fraction t of the track, so both axes and both
 * directions share the same arithmetic.
 */
#include "platform/gui/Slider.h"

#include <algorithm>
#include <cmath>

namespace eng {

REGISTER_COMPONENT(Slider)

void Slider::visit(FieldVisitor& v) {
  Super::visit(v);
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value_);
  v("direction", direction);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
  v("onValueChanged", onValueChanged.persistent);
}

// std::clamp needs its bounds in order; sorting them here lets minValue be greater than maxValue.
float Slider::clampValue(float v) const {
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::set(float v, bool notify) {
  v = clampValue(v);
  // An unchanged value still refreshes the anchors, because the limits or the direction may have
  // changed since they were last set.
  if (v == value_) {
    updateVisuals();
    return;
  }
  // Stored before the listeners run, so one that sets the same value again stops at the check
  // above.
  value_ = v;
  updateVisuals();
  if (notify) onValueChanged.invoke(v);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
  if (mathf::approximately(minValue, maxValue)) return 0;
  return mathf::inverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float t) { setValue(minValue + (maxValue - minValue) * mathf::clamp01(t)); }

namespace {
bool reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int axisOf(SliderDirection d) {
  return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
}  // namespace

float Slider::valueAtScreenPoint(Vec2 screen) const {
  // The track is the rectangle the handle (or fill) moves in.
  const RectTransform* track = &rectOf(gameObject());
  if (RectTransform* h = handleRect.get(); h && h->parentRect()) track = h->parentRect();
  else if (RectTransform* f = fillRect.get(); f && f->parentRect()) track = f->parentRect();
  Vec2 local;
  if (!track->screenPointToLocal(screen, local)) return value_;
  Rect r = track->rect();
  int axis = axisOf(direction);
  float t = axis == 0 ? (r.w > 0 ? (local.x - r.x) / r.w : 0) : (r.h > 0 ? (local.y - r.y) / r.h : 0);
  t = mathf::clamp01(t);
  // A point a quarter along a RightToLeft track gives t = 0.75, which is 7.5 in the range 0 to 10,
  // or 8 with wholeNumbers.
  if (reversed(direction)) t = 1 - t;
  return clampValue(minValue + (maxValue - minValue) * t);
}

void Slider::updateVisuals() {
  float t = normalizedValue();
  int axis = axisOf(direction);
  bool rev = reversed(direction);
  auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* f = fillRect.get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    // A reversed fill grows from the far end: t = 0.25 spans 0.75 to 1.
    if (rev) setAxis(mn, 1 - t);
    else setAxis(mx, t);
    f->setAnchors(mn, mx);
  }
  if (RectTransform* h = handleRect.get()) {
    Vec2 mn{0, 0}, mx{1, 1};
    setAxis(mn, rev ? 1 - t : t);
    setAxis(mx, rev ? 1 - t : t);
    h->setAnchors(mn, mx);
  }
}

void Slider::onPointerDown(const PointerEventData& e) {
  if (isInteractable()) setValue(valueAtScreenPoint(e.position));
}

void Slider::onDrag(const PointerEventData& e) {
  if (isInteractable()) setValue(valueAtScreenPoint(e.position));
}

}  // namespace eng
