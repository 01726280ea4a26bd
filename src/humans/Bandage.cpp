/*
 * Fits a bandage across a limb at the height where it was touched, sizing its sprite and collider
 * to the limb, and stops the limb's bleeding when it treats it.
 */
#include "humans/Bandage.h"

#include <algorithm>

#include "humans/HumanController.h"
#include "humans/WornItem.h"
#include "platform/physics/Collider.h"
#include "platform/render/SpriteRenderer.h"

REGISTER_COMPONENT(Bandage)

using namespace eng;

void Bandage::visit(FieldVisitor& v) {
  Super::visit(v);
  v("bandageTiles", bandageTiles);
}

void Bandage::place(GameObject& limbObj, HumanController&, float width, Vec2 touched) {
  // Across the limb at the height where it touched.
  float y = 0;
  // Without a collider, y stays 0, the limb's own origin.
  if (auto* col = limbObj.getComponent<Collider>())
    y = limbObj.transform().inverseTransformPoint(col->closestPoint(touched)).y;
  transform().setLocalPosition({0, y, -sortingPos});
  if (auto* sr = gameObject().getComponent<SpriteRenderer>()) {
    if (bandageTiles) sr->sprite = bandageTiles;
    sr->sortingOrder = humans::limbSortingOrder(limbObj);
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {width + 0.01f, kWrapHeight};
  }
  // The box is narrower than the sprite but at least 0.01 wide: a width of 0.2 gives 0.14, and
  // 0.05 gives 0.01 instead of a negative size.
  if (auto* box = gameObject().getComponent<BoxCollider2D>()) box->setSize({std::max(0.01f, width - 0.06f), 0.03f});
}

void Bandage::treat(HumanController& limb) { limb.StopBleeding(); }
