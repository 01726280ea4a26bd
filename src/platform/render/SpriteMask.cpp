/*
 * Adds the mask to DrawRegistry on enable and removes it on disable.
 */
#include "platform/render/SpriteMask.h"

#include "platform/render/DrawRegistry.h"

namespace eng {

void SpriteMask::onEnable() { DrawRegistry::join(*this); }
void SpriteMask::onDisable() { DrawRegistry::leave(*this); }
REGISTER_COMPONENT(SpriteMask)
}  // namespace eng
