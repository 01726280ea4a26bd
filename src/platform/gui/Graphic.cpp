/*
 * Registers the drawn component types, lists their saved fields, and measures text. Text::measure
 * asks the installed measurer first and falls back to an estimate from character counts, so sizes
 * are available without a drawing back-end.
 */
#include "platform/gui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"

namespace eng {

REGISTER_COMPONENT(Graphic)
// Registered by hand to keep the type name templates use.
const TypeInfo& UiImage::staticType() {
  static const TypeInfo& ti = buildType<UiImage>("Image");
  return ti;
}
// Calls staticType during static initialisation, so the type is registered as "Image" without
// other code having to ask for it first.
[[maybe_unused]] static const bool eng_registered_UiImage = (UiImage::staticType(), true);
REGISTER_COMPONENT(Text)

void Graphic::visit(FieldVisitor& v) {
  Super::visit(v);
  v("color", color);
  v("raycastTarget", raycastTarget);
}

RectTransform& Graphic::rectTransform() const { return rectOf(gameObject()); }

void UiImage::visit(FieldVisitor& v) {
  Super::visit(v);
  v("sprite", sprite);
  v("imageType", imageType);
  v("border", border);
  v("preserveAspect", preserveAspect);
  v("cornerRadius", cornerRadius);
}

Vec2 anchorFractions(TextAnchor a) {
  // The enum runs row by row, three to a row: MiddleRight is 5, so 5 % 3 = 2 gives 1 across and 5
  // / 3 = 1 gives 0.5 down.
  int i = std::clamp(int(a), 0, 8);
  static const float f[3] = {0, 0.5f, 1};
  return {f[i % 3], f[i / 3]};
}

void Text::visit(FieldVisitor& v) {
  Super::visit(v);
  v("text", text);
  v("fontSize", fontSize);
  v("alignment", alignment);
  v("wrap", wrap);
}

namespace {

Text::Measurer& measurer() {
  static Text::Measurer m;
  return m;
}

// Without font metrics: DejaVu Sans averages a little over half an em per character.
Vec2 estimate(const std::string& text, float fontSize, float wrapWidth) {
  float charW = fontSize * 0.55f, lineH = fontSize * 1.25f;
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  // The <= lets empty text count as one line and a trailing newline add an empty one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    float w = float(utf8Length(text.substr(start, end - start))) * charW;
    int wrapped = 1;
    if (wrapWidth > 0 && w > wrapWidth) {
      // Twenty characters at size 24 are 264 wide; wrapped at 100 they take ceil(2.64) = 3 lines,
      // 90 high.
      wrapped = int(std::ceil(w / wrapWidth));
      w = wrapWidth;
    }
    widest = std::max(widest, w);
    lines += wrapped;
    start = end + 1;
  }
  return {widest, float(std::max(lines, 1)) * lineH};
}

}  // namespace

void Text::setMeasurer(Measurer m) { measurer() = std::move(m); }

Vec2 Text::measure(const std::string& text, float fontSize, float wrapWidth) {
  if (measurer()) return measurer()(text, fontSize, wrapWidth);
  return estimate(text, fontSize, wrapWidth);
}

Vec2 Text::preferredSize(float wrapWidth) const { return measure(text, fontSize, wrap ? wrapWidth : 0); }

}  // namespace eng
