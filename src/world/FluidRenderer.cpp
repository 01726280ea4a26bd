#include "world/FluidRenderer.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(FluidRenderer)

using namespace eng;

void FluidRenderer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("fluid", fluid);
  v("fullness", fullness);
  v("fluidity", fluidity);
  v("velocity", velocity);
  v("lastPos", lastPos);
  v("lastVelocity", lastVelocity);
  v("differenceAcceleration", differenceAcceleration);
  v("flag", flag);
}

void FluidRenderer::onStart() { lastPos = transform().position2(); }

void FluidRenderer::onStep() {
  GameObject* surface = fluid.get();
  if (!surface) return;
  Transform& st = surface->transform();
  Vec2 pos = transform().position2();
  st.setPosition(pos + Vec2{0, fullness + (-0.3f - fullness) * 0.3f});
  velocity = pos - lastPos;

  // Angles read 0..360, so the constant push flips at the upright pose (0 degrees): the surface
  // swings about it, and loses part of its swing each time it tips past upright to the right.
  float a = std::fmod(st.rotation() + 180.f, 360.f);
  if (a > 180) a -= 360;
  float restoring = std::clamp(a, -0.01f * fluidity, 0.01f * fluidity);
  differenceAcceleration =
      std::clamp(differenceAcceleration + restoring, -fluidity, fluidity) + (velocity.x - lastVelocity.x) * -15.f;
  st.setRotation(st.rotation() + differenceAcceleration);

  if (st.rotation() > 179) {
    if (flag) differenceAcceleration -= differenceAcceleration * 0.15f * fluidity;
    flag = false;
  } else {
    flag = true;
  }
  lastPos = pos;
  lastVelocity = velocity;
}
