/*
 * Enters the group in the draw registry on enable and removes it on disable.
 */
#include "platform/render/SortingGroup.h"

#include "platform/render/DrawRegistry.h"

namespace eng {

void SortingGroup::onEnable() { DrawRegistry::join(*this); }
void SortingGroup::onDisable() { DrawRegistry::leave(*this); }
REGISTER_COMPONENT(SortingGroup)
}  // namespace eng
