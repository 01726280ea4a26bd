/*
 * Waits for the cup's break event and blends the tea colour into the water's sprite. The callback
 * captures this, so onDestroy has to drop the subscription made in onStart.
 */
#include "humans/Tea.h"

#include "platform/render/SpriteRenderer.h"
#include "world/Breakable.h"
#include "world/Splash.h"

REGISTER_COMPONENT(Tea)

using namespace eng;

void Tea::visit(FieldVisitor& v) {
  Super::visit(v);
  v("teaColor", teaColor);
  v("breakable", breakable);
  v("splash", splash);
}

void Tea::onStart() {
  if (!breakable) breakable = gameObject().getComponent<Breakable>();
  if (!splash) splash = gameObject().getComponent<Splash>();
  if (Breakable* b = breakable.get()) subscription_ = b->subscribeOnBreak([this] { OnBreak(); });
}

void Tea::onDestroy() {
  if (Breakable* b = breakable.get(); b && subscription_ >= 0) b->unsubscribeOnBreak(subscription_);
}

void Tea::OnBreak() {
  Splash* s = splash.get();
  if (!s || !s->isUnderWater) return;
  GameObject* water = s->water.get();
  auto* sr = water ? water->getComponent<SpriteRenderer>() : nullptr;
  if (!sr) return;
  Color c = sr->color;
  // Moves each channel by a share of the remaining gap: red 0.15 against 0.55 becomes 0.158, so
  // repeated cups approach the tea colour without passing it.
  constexpr float k = 0.02f;
  sr->color = {c.r + (teaColor.r - c.r) * k, c.g + (teaColor.g - c.g) * k, c.b + (teaColor.b - c.b) * k,
               c.a + (teaColor.a - c.a) * k};
}
