/*
 * Works from the current height, so content that changes size is moved again: 400 high gives y =
 * -200.
 */
#include "spawn/ContainerAutoPosition.h"

#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"

REGISTER_COMPONENT(ContainerAutoPosition)

void ContainerAutoPosition::onFrame() {
  auto& rt = eng::rectOf(gameObject());
  eng::Vec2 p = rt.anchoredPosition();
  float y = -rt.size().y * 0.5f;
  if (p.y != y) rt.setAnchoredPosition({p.x, y});
}
