#include "platform/render/SortingGroup.h"

namespace eng {
REGISTER_COMPONENT(SortingGroup)
}  // namespace eng
