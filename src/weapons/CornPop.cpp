/*
 * Pops kernels off burning corn: onStep draws a chance, checks heat, fire and the count so far,
 * then plays a clone of the effect at a random point of the outline.
 */
#include "weapons/CornPop.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "world/Properties.h"

REGISTER_COMPONENT(CornPop)

using namespace eng;

void CornPop::visit(FieldVisitor& v) {
  Super::visit(v);
  v("cornEffect", cornEffect);
  v("properties", properties);
  v("popCounter", popCounter);
}

void CornPop::onStart() {
  if (!properties) properties = gameObject().getComponent<Properties>();
}

Vec2 CornPop::popPoint(GameObject& o) {
  float a = Random::range(0.f, 360.f) * kDeg2Rad;
  // An angle of 90 degrees gives the local point (0, 1), which then turns and scales with the
  // object.
  Vec2 toward = o.transform().transformPoint(Vec2{std::cos(a), std::sin(a)});
  Collider* c = o.getComponent<Collider>();
  return c ? c->closestPoint(toward) : o.transform().position2();
}

void CornPop::pop(GameObject& effect, Vec2 at) {
  GameObject* fx = effect.scene().instantiate(effect, Vec3(at, 0), 0);
  if (auto* ps = fx->getComponent<ParticleSystem>()) ps->play();
}

void CornPop::onStep() {
  // The draw comes first, so most steps end before the properties are looked at.
  if (Random::range(0, 80) != 3) return;
  Properties* p = properties.get();
  if (!p || p->temperature <= kPopTemperature || !p->isOnFire || popCounter >= kMaxPops) return;
  if (GameObject* fx = cornEffect.get()) pop(*fx, popPoint(gameObject()));
  // A pop counts even when no effect is set.
  ++popCounter;
}
