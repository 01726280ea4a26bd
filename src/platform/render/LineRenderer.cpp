/*
 * Joins a line to the draw registry while enabled, lists its fields for a visitor, and supplies
 * the material and the 2D world points to draw with.
 */
#include "platform/render/LineRenderer.h"

#include "platform/render/DrawRegistry.h"

#include "platform/core/GameObject.h"

namespace eng {

void LineRenderer::onEnable() { DrawRegistry::join(*this); }
void LineRenderer::onDisable() { DrawRegistry::leave(*this); }

REGISTER_COMPONENT(LineRenderer)

void LineRenderer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("points", points);
  v("useWorldSpace", useWorldSpace);
  v("startWidth", startWidth);
  v("endWidth", endWidth);
  v("startColor", startColor);
  v("endColor", endColor);
  v("loop", loop);
  v("textureMode", textureMode);
  v("sprite", sprite);
  v("material", sharedMaterial);
  v("sortingLayer", sortingLayer);
  v("sortingOrder", sortingOrder);
}

// The first call swaps sharedMaterial for a clone, so edits leave the registry's material alone; a
// null one starts from "Sprite".
Material& LineRenderer::material() {
  if (!ownsMaterial_.own || !sharedMaterial) {
    sharedMaterial = sharedMaterial ? sharedMaterial->clone() : Materials::get("Sprite")->clone();
    ownsMaterial_.own = true;
  }
  return *sharedMaterial;
}

// The fallback is looked up once, so replacing "Sprite" in the registry later does not change it.
const Material& LineRenderer::drawMaterial() const {
  static const std::shared_ptr<Material> plain = Materials::get("Sprite");
  return sharedMaterial ? *sharedMaterial : *plain;
}

Vec2 LineRenderer::worldPoint(int i) const {
  Vec2 p = getPosition(i).xy();
  return useWorldSpace ? p : transform().transformPoint(p);
}

}  // namespace eng
