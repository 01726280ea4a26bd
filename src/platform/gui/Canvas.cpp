/*
 * Fits root screen canvases to the screen and works out their scale. updateRoot takes the scale
 * from effectiveScale, which asks an enabled CanvasScaler on the same object before falling back
 * to the canvas's own factor, then sets the rectangle and the Transform. Enabling and disabling
 * add and remove the canvas in the scene's GuiService.
 */
#include "platform/gui/Canvas.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/gui/GuiService.h"
#include "platform/gui/RectTransform.h"

namespace eng {

REGISTER_COMPONENT(Canvas)
REGISTER_COMPONENT(CanvasScaler)

void Canvas::visit(FieldVisitor& v) {
  Super::visit(v);
  v("renderMode", renderMode);
  v("sortingOrder", sortingOrder);
  v("scaleFactor", scaleFactor);
  v("receivesPointer", receivesPointer);
}

void Canvas::onCreate() {
  rectOf(gameObject());
  scene().service<GuiService>();
  updateRoot();
}

void Canvas::onEnable() { scene().service<GuiService>().registerCanvas(this); }
void Canvas::onDisable() {
  // findService, unlike service, does not create a GuiService just to unregister from it.
  if (auto* gui = scene().findService<GuiService>()) gui->unregisterCanvas(this);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (p->getComponent<Canvas>()) return false;
  return true;
}

float Canvas::effectiveScale() const {
  if (auto* s = gameObject().getComponent<CanvasScaler>(); s && s->enabled())
    return s->computeScale(Screen::width(), Screen::height());
  return scaleFactor > 0 ? scaleFactor : 1;
}

void Canvas::updateRoot() {
  if (!isScreenSpace() || !isRootCanvas()) return;
  float s = effectiveScale();
  float w = float(Screen::width()), h = float(Screen::height());
  RectTransform& rt = rectOf(gameObject());
  rt.anchorMin = rt.anchorMax = rt.pivot = {0.5f, 0.5f};
  // Dividing by s cancels the scale set below: 1600 pixels at scale 2 give 800 units.
  rt.setSizeDelta({w / s, h / s});
  Transform& t = transform();
  Transform* parent = t.parent();
  Vec3 wantScale{s, s, 1};
  if (parent) {
    // Keep the screen placement whatever the parent (the camera) does.
    Vec3 ps = parent->lossyScale();
    // A parent scale of 2 with s = 1 gives a local scale of 0.5; a zero parent scale would divide
    // by zero, so s is kept.
    if (ps.x != 0 && ps.y != 0) wantScale = {s / ps.x, s / ps.y, 1};
  }
  if (t.localScale() != wantScale) t.setLocalScale(wantScale);
  Vec3 pos = t.position();
  if (pos.x != w / 2 || pos.y != h / 2) t.setPosition(Vec3(w / 2, h / 2, pos.z));
  if (t.rotation() != 0) t.setRotation(0);
}

void CanvasScaler::visit(FieldVisitor& v) {
  Super::visit(v);
  v("uiScaleMode", uiScaleMode);
  v("scaleFactor", scaleFactor);
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
}

float CanvasScaler::computeScale(int w, int h) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  float lw = std::log2(float(w) / referenceResolution.x);
  float lh = std::log2(float(h) / referenceResolution.y);
  float m = mathf::clamp01(matchWidthOrHeight);
  // At 1600x600 against 800x600, lw = 1 and lh = 0, so a match of 0.5 gives 2^0.5, about 1.41.
  return std::exp2(lw + (lh - lw) * m);
}

}  // namespace eng
