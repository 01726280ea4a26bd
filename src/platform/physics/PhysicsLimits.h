#pragma once
/// The bounds every value keeps on its way into Box2D. Box2D asserts (and aborts the game) on
/// values far outside what a world of metres needs: a mass centre at 1e9, a shape 1e19 long,
/// positions whose squares overflow a float. Values from files, mods and the console are checked
/// here where they enter the physics layer; what is refused is logged by the caller with the
/// object's name.
#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "platform/core/Math.h"

namespace eng::physics_limits {

/// A body's position, in units from the world's origin.
inline constexpr float kMaxCoordinate = 1e6f;
/// A shape's points and a mass centre, in units from their body.
inline constexpr float kMaxExtent = 1e4f;
/// A body's mass.
inline constexpr float kMaxMass = 1e9f;
/// A joint's angles (limits, reference, a slider's axis), in degrees.
inline constexpr float kMaxJointAngle = 1e5f;
/// A joint motor's speed, in degrees or units per second.
inline constexpr float kMaxMotorSpeed = 1e6f;
/// A joint's force or torque (motors, friction, a target's pull).
inline constexpr float kMaxJointForce = 1e12f;
/// A spring's frequency in Hz (a step of 1/60 s follows nothing near this) and its damping ratio.
inline constexpr float kMaxFrequency = 1e3f;
inline constexpr float kMaxDampingRatio = 1e3f;

inline bool within(float v, float bound) { return std::isfinite(v) && std::fabs(v) <= bound; }
inline bool within(Vec2 v, float bound) { return within(v.x, bound) && within(v.y, bound); }
inline bool within(b2Vec2 v, float bound) { return within(v.x, bound) && within(v.y, bound); }
/// A finite v in [lo, hi].
inline bool within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }

/// A body position Box2D can take.
inline bool usablePosition(Vec2 p) { return within(p, kMaxCoordinate); }

/// Why mass data would make Box2D abort, or empty when it is usable: a finite mass in (0,
/// kMaxMass], a centre within kMaxExtent of the body and a rotational inertia about the centre
/// that is positive after Box2D takes m|c|^2 off again.
inline std::string massProblem(const b2MassData& md) {
  if (!std::isfinite(md.mass) || !(md.mass > 0) || md.mass > kMaxMass) return "mass " + std::to_string(md.mass);
  if (!within(md.center, kMaxExtent))
    return "centre of mass (" + std::to_string(md.center.x) + ", " + std::to_string(md.center.y) + ")";
  if (!std::isfinite(md.I) || !(md.I - md.mass * b2Dot(md.center, md.center) > 0.0f)) return "inertia " + std::to_string(md.I);
  return {};
}

}  // namespace eng::physics_limits
