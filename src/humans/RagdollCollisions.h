#pragma once
/// RagdollCollisions: on a human's root; keeps the human's own limbs from colliding with each
/// other (limbs overlap where they join and where arms and legs lie over the body).
#include "platform/core/Component.h"

class RagdollCollisions : public eng::Component {
  COMPONENT(RagdollCollisions, eng::Component)
 public:
  /// Switches off collisions between every pair of colliders under this object.
  void onStart();
};
