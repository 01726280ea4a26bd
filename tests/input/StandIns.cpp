/*
 * Registers the tests' two trigger devices as engine components.
 */
#include "input/StandIns.h"

namespace inputtest {
REGISTER_COMPONENT(TriggerDevice)
REGISTER_COMPONENT(OnceDevice)
}  // namespace inputtest
