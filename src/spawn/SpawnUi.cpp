/*
 * Small helpers that create interface objects and set up their rectangles, backgrounds and texts,
 * and the component that keeps a slide handle's arrow current. The larger helpers are built from
 * the smaller ones: textButton combines makeRect, panel, stretch and label, and makeRect relies on
 * place. Callers attach the press actions themselves, through the returned button.
 */
#include "spawn/SpawnUi.h"

#include "platform/assets/Templates.h"
#include "platform/gui/Layout.h"
#include "platform/gui/RectTransform.h"

namespace spawn::ui {

eng::GameObject* templateRoot(eng::Scene& s, const std::string& name) { return s.create(name, eng::Templates::holder(s)); }

eng::RectTransform& place(eng::GameObject& o, eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
  auto& r = eng::rectOf(o);
  r.anchorMin = r.anchorMax = anchor;
  r.pivot = pivot;
  // With both anchors on one point, the size delta is the plain size.
  r.setSizeDelta(size);
  r.setAnchoredPosition(pos);
  return r;
}

eng::RectTransform& stretch(eng::GameObject& o, float inset) {
  auto& r = eng::rectOf(o);
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 1};
  r.pivot = {0.5f, 0.5f};
  // The size is relative to the parent, so the margin counts twice: an inset of 7 in a parent of
  // 56 leaves 42.
  r.setSizeDelta({-2 * inset, -2 * inset});
  r.setAnchoredPosition({0, 0});
  return r;
}

eng::GameObject& makeRect(eng::Scene& s, eng::GameObject& parent, const std::string& name, eng::Vec2 anchor,
                          eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size) {
  eng::GameObject* o = s.create(name, &parent);
  place(*o, anchor, pivot, pos, size);
  return *o;
}

// Reuses an existing LayoutElement, so a size can be changed later, as buildSpawnRig does for its
// tabs. Minimum and preferred size are equal, so the layout has no smaller size to fall back on.
void layoutSize(eng::GameObject& o, float w, float h) {
  auto* le = o.getComponent<eng::LayoutElement>();
  if (!le) le = o.addComponent<eng::LayoutElement>();
  le->preferredWidth = le->minWidth = w;
  le->preferredHeight = le->minHeight = h;
}

eng::UiImage& panel(eng::GameObject& o, eng::Color c, float radius) {
  auto* img = o.addComponent<eng::UiImage>();
  img->color = c;
  img->cornerRadius = radius;
  return *img;
}

eng::Text& label(eng::GameObject& o, const std::string& text, float size, eng::Color c, eng::TextAnchor align) {
  auto* t = o.addComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->color = c;
  t->alignment = align;
  // Lets a press pass through the text to the button behind it.
  t->raycastTarget = false;
  return *t;
}

eng::Button& textButton(eng::Scene& s, eng::GameObject& parent, const std::string& name, const std::string& text,
                        eng::Vec2 anchor, eng::Vec2 pivot, eng::Vec2 pos, eng::Vec2 size, eng::Color c, float fontSize) {
  eng::GameObject& o = makeRect(s, parent, name, anchor, pivot, pos, size);
  auto& bg = panel(o, c, 12);
  auto* b = o.addComponent<eng::Button>();
  b->targetGraphic = &bg;
  eng::GameObject& l = makeRect(s, o, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  // Replaces the fixed size given above, so the label follows later changes to the button's size.
  stretch(l, 4);
  label(l, text, fontSize, kText);
  return *b;
}

}  // namespace spawn::ui

namespace spawn::ui {

REGISTER_COMPONENT(SlideHandleLabel)

void SlideHandleLabel::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("slide", slide);
}

void SlideHandleLabel::onFrame() {
  auto* t = gameObject().getComponent<eng::Text>();
  UISmoothSlide* s = slide.get();
  if (!t || !s) return;
  const char* want = s->closedTarget() ? ">" : "<";
  // Assigned only on a change, so the text is not rewritten every frame.
  if (t->text != want) t->text = want;
}

}  // namespace spawn::ui
