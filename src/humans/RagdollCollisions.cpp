/*
 * Gathers the colliders once at start and pairs each with those after it, so colliders added under
 * the root later are not covered.
 */
#include "humans/RagdollCollisions.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"

REGISTER_COMPONENT(RagdollCollisions)

void RagdollCollisions::onStart() {
  std::vector<eng::Collider*> all;
  gameObject().getComponentsInChildren<eng::Collider>(all, true);
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) eng::Physics2D::ignoreCollision(*all[i], *all[j]);
}
