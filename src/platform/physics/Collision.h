#pragma once
/// What the contact hooks receive (onContactBegin/Stay/End). Pointers are valid during the hook
/// only; a side whose collider or body no longer exists (it was destroyed) is null.
#include <vector>

#include "platform/core/Math.h"

namespace eng {

class Collider;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point;
  /// Unit normal pointing from the other collider towards ours.
  Vec2 normal;
  /// Impulse the solver applied at this point during the last step (0 on a pair whose collision is off).
  float normalImpulse = 0;
  float tangentImpulse = 0;
  /// Negative when the shapes overlap.
  float separation = 0;
  Collider* collider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  /// The collider of the object hearing the hook.
  Collider* collider = nullptr;
  Collider* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  /// Velocity of the other body minus ours (linear velocities of the bodies; static ones are 0).
  /// At begin it is taken before the solver acts, so it is the approach velocity.
  Vec2 relativeVelocity;
  /// Touching points (up to two per pair of convex pieces); empty at end.
  std::vector<ContactPoint2D> contacts;
};

}  // namespace eng
