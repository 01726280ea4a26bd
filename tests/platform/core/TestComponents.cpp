/*
 * Keeps the shared journal in a function-local static, built on first use, and registers the test
 * components.
 */
#include "platform/core/TestComponents.h"

namespace coretest {
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
REGISTER_COMPONENT(Recorder)
REGISTER_COMPONENT(Early)
REGISTER_COMPONENT(Derived)
REGISTER_COMPONENT(Idle)
REGISTER_COMPONENT(SelfCopier)
}  // namespace coretest
