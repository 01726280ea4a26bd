#pragma once
/// The parts of a limb's world scale that the poses and the animation read, taken from the
/// transform's cached world matrix alone. They give exactly what Transform::lossyScale gives for
/// x and y; lossyScale also walks the whole chain of parents for z, which no pose needs, and the
/// humans ask for these several times a step on every limb.
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace humans {

/// The world scale's x, signed: negative when the chain mirrors the limb.
inline float worldScaleX(const eng::Transform& t) {
  const eng::Affine2& w = t.world();
  float sx = std::sqrt(w.a * w.a + w.b * w.b);
  return w.det() < 0 ? -sx : sx;
}

/// The world scale's y (never negative: a mirror shows in x).
inline float worldScaleY(const eng::Transform& t) {
  const eng::Affine2& w = t.world();
  return std::sqrt(w.c * w.c + w.d * w.d);
}

/// 1 for a limb facing the usual way, -1 for a mirrored one.
inline float facing(const eng::Transform& t) { return eng::mathf::sign(worldScaleX(t)); }

}  // namespace humans
