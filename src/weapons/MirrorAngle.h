#pragma once
/// The angles the weapons aim by. Our world angle already turns a mirrored object's children the
/// mirrored way; the weapons' rule is "the angle as if nothing were mirrored, plus 180 for a
/// mirrored weapon", so adding 180 to our world angle would turn them twice.
#include "platform/core/GameObject.h"

namespace weapons {

/// The z angle of t with mirroring left out: its own and its ancestors' local angles summed.
inline float unmirroredAngle(const eng::Transform& t) {
  float a = 0;
  for (const eng::Transform* p = &t; p; p = p->parent()) a += p->localRotation();
  return a;
}

/// The weapon's aim of a part: its unmirrored angle, plus 180 when the weapon is mirrored.
inline float aimAngle(const eng::Transform& part, bool mirrored) {
  return unmirroredAngle(part) + (mirrored ? 180.f : 0.f);
}

}  // namespace weapons
