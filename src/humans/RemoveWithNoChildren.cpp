/*
 * Searches the group anew each frame, so the object goes once no Properties is found.
 */
#include "humans/RemoveWithNoChildren.h"

#include "platform/core/Scene.h"
#include "world/Properties.h"

REGISTER_COMPONENT(RemoveWithNoChildren)

void RemoveWithNoChildren::onFrame() {
  if (!gameObject().getComponentInChildren<Properties>(true)) scene().destroy(&gameObject());
}
