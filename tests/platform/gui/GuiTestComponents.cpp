/*
 * Registers GuiClickCounter and WorldProbe in one place, outside the header.
 */
#include "platform/gui/GuiTestComponents.h"

namespace guitest {
REGISTER_COMPONENT(GuiClickCounter)
REGISTER_COMPONENT(WorldProbe)
}  // namespace guitest
