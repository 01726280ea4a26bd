#include "platform/render/SpriteMask.h"

namespace eng {
REGISTER_COMPONENT(SpriteMask)
}  // namespace eng
