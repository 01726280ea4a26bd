#pragma once
/// Stay reports at rest: a component type may say that its onContactStay does nothing while its
/// own body rests (asleep or static) in the component's present state. The physics then skips
/// those reports for resting bodies, and works out no contact points for a side whose every
/// listener is idle: the stays of a wall of sleeping crates were most of a step.
#include "platform/core/Component.h"

namespace eng {

class RestingStays {
 public:
  using Idle = bool (*)(const Component&);
  /// Registers the test of a type (at start-up, beside the type's registration).
  static void add(const TypeInfo& type, Idle idle);
  /// True when c's type registered a test and it says c has nothing to do at rest.
  static bool idle(const Component& c);
};

}  // namespace eng
