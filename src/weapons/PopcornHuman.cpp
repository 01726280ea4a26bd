/*
 * Makes a hot, burning limb with blood left burst at random moments. onStart gathers the limb's
 * components; onStep tests the conditions, draws a number and applies the hole and the effect at
 * one shared point.
 */
#include "weapons/PopcornHuman.h"

#include "humans/HumanController.h"
#include "humans/Pixel.h"
#include "platform/core/Random.h"
#include "weapons/CornPop.h"
#include "world/Properties.h"

REGISTER_COMPONENT(PopcornHuman)

using namespace eng;

void PopcornHuman::visit(FieldVisitor& v) {
  Super::visit(v);
  v("cornEffect", cornEffect);
  v("properties", properties);
  v("humanController", humanController);
  v("pixel", pixel);
}

void PopcornHuman::onStart() {
  // References already set, such as loaded ones, are kept; pixel is looked up afresh.
  if (!properties) properties = gameObject().getComponent<Properties>();
  if (!humanController) humanController = gameObject().getComponent<HumanController>();
  pixel = gameObject().getComponent<Pixel>();
}

void PopcornHuman::onStep() {
  Properties* p = properties.get();
  HumanController* limb = humanController.get();
  if (!p || !limb || p->temperature <= CornPop::kPopTemperature || limb->blood <= 0 || !p->isOnFire) return;
  if (Random::range(0, 100) != 3) return;
  Vec2 at = CornPop::popPoint(gameObject());
  // The hole needs no cornEffect, and the effect needs no Pixel.
  if (Pixel* px = pixel.get()) px->DirectHit(at, 1.5f, 4, 2);
  if (GameObject* fx = cornEffect.get()) CornPop::pop(*fx, at);
}
