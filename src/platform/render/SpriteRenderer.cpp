/*
 * Registers the renderer for drawing, exposes its fields to visitors, and works out its material
 * and bounds. sharedMaterial holds either a material others may hold too or a private clone, and
 * ownsMaterial_ records which. worldBounds() builds on localBounds(), which already accounts for
 * draw mode and flips.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/DrawRegistry.h"

#include "platform/core/GameObject.h"

namespace eng {

void SpriteRenderer::onEnable() { DrawRegistry::join(*this); }
void SpriteRenderer::onDisable() { DrawRegistry::leave(*this); }

REGISTER_COMPONENT(SpriteRenderer)

void SpriteRenderer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("sprite", sprite);
  v("color", color);
  v("flipX", flipX);
  v("flipY", flipY);
  v("sortingLayer", sortingLayer);
  v("sortingOrder", sortingOrder);
  v("drawMode", drawMode);
  v("size", size);
  v("material", sharedMaterial);
  v("maskInteraction", maskInteraction);
}

Material& SpriteRenderer::material() {
  // setMaterial() clears the flag, so the next call here clones again; later calls return that
  // same clone.
  if (!ownsMaterial_.own || !sharedMaterial) {
    sharedMaterial = sharedMaterial ? sharedMaterial->clone() : Materials::get("Sprite")->clone();
    ownsMaterial_.own = true;
  }
  return *sharedMaterial;
}

void SpriteRenderer::setMaterial(std::shared_ptr<Material> m) {
  sharedMaterial = std::move(m);
  ownsMaterial_.own = false;
}

const Material& SpriteRenderer::drawMaterial() const {
  static const std::shared_ptr<Material> plain = Materials::get("Sprite");
  return sharedMaterial ? *sharedMaterial : *plain;
}

Rect SpriteRenderer::localBounds() const {
  if (!sprite) return {};
  Rect r = drawMode == SpriteDrawMode::Tiled
               ? Rect{-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y}
               : sprite->localBounds();
  // flipping mirrors around the pivot (the object's origin)
  if (flipX) r.x = -(r.x + r.w);
  // With pivot.y 0.25 and height 4, y spans -1 to 3; flipped, r.y becomes -3 and the span ends at
  // 1.
  if (flipY) r.y = -(r.y + r.h);
  return r;
}

Rect SpriteRenderer::worldBounds() const {
  Rect l = localBounds();
  const Affine2& m = transform().world();
  // All four corners are needed, because under rotation any of them can be the extreme one.
  Vec2 c[4] = {m.point({l.x, l.y}), m.point({l.x + l.w, l.y}), m.point({l.x, l.y + l.h}),
               m.point({l.x + l.w, l.y + l.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
