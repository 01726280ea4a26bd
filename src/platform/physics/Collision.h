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

/// The touching points of a contact report. They are worked out on the first read, as they were
/// when the report was made (most stay hooks never read them); a copy holds them worked out.
class ContactPoints {
 public:
  using Fill = void (*)(const void* source, std::vector<ContactPoint2D>& out);
  ContactPoints() = default;
  ContactPoints(const ContactPoints& o) : points_(o.get()) {}
  ContactPoints& operator=(const ContactPoints& o) {
    if (this != &o) {
      std::vector<ContactPoint2D> copy = o.get();
      points_ = std::move(copy);
      fill_ = nullptr;
      source_ = nullptr;
    }
    return *this;
  }
  const std::vector<ContactPoint2D>& get() const {
    if (fill_) {
      Fill f = fill_;
      fill_ = nullptr;
      f(source_, points_);
    }
    return points_;
  }
  size_t size() const { return get().size(); }
  bool empty() const { return get().empty(); }
  const ContactPoint2D& operator[](size_t i) const { return get()[i]; }
  const ContactPoint2D& front() const { return get().front(); }
  const ContactPoint2D& back() const { return get().back(); }
  std::vector<ContactPoint2D>::const_iterator begin() const { return get().begin(); }
  std::vector<ContactPoint2D>::const_iterator end() const { return get().end(); }

  /// The physics hands over how to work the points out; source must outlive the hooks.
  void defer(Fill fill, const void* source) {
    points_.clear();
    fill_ = fill;
    source_ = source;
  }
  bool pending() const { return fill_ != nullptr; }

 private:
  mutable std::vector<ContactPoint2D> points_;
  mutable Fill fill_ = nullptr;
  mutable const void* source_ = nullptr;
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
  ContactPoints contacts;
};

}  // namespace eng
