/*
 * Puts a random flash sprite on its own object's renderer and clears it when a countdown runs out.
 * Shot, reached by message or through the gun's onShoot, sets ticker and picks the sprite; onFrame
 * counts down. The subscription made in onStart is undone in onDestroy by the id kept in sub_.
 */
#include "weapons/MuzzleFlashRandomizer.h"

#include "platform/core/Random.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "weapons/Gun.h"

REGISTER_COMPONENT(MuzzleFlashRandomizer)

using namespace eng;

void MuzzleFlashRandomizer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("muzzleFlash", muzzleFlash);
  v("duration", duration);
  v("ticker", ticker);
  v("gun", gun);
}

void MuzzleFlashRandomizer::describe(TypeInfo& t) { t.message("Shot", &MuzzleFlashRandomizer::Shot); }

void MuzzleFlashRandomizer::onStart() {
  if (Gun* g = gun.get()) {
    Ref<MuzzleFlashRandomizer> self(this);
    sub_.id = g->onShoot.subscribe([self] {
      if (MuzzleFlashRandomizer* m = self.get()) m->Shot();
    });
  }
  // A flash that is already running keeps its sprite.
  if (auto* sr = gameObject().getComponent<SpriteRenderer>(); sr && ticker <= 0) sr->sprite = nullptr;
}

void MuzzleFlashRandomizer::onDestroy() {
  if (Gun* g = gun.get(); g && sub_.id) g->onShoot.unsubscribe(sub_.id);
}

void MuzzleFlashRandomizer::Shot() {
  ticker = duration;
  auto* sr = gameObject().getComponent<SpriteRenderer>();
  // The last picture is never shown; with fewer than two there is nothing to pick from.
  if (!sr || muzzleFlash.size() < 2) return;
  // The upper bound is left out: with 4 pictures the call is range(0, 3) and gives 0, 1 or 2.
  sr->sprite = muzzleFlash[size_t(Random::range(0, int(muzzleFlash.size()) - 1))];
}

void MuzzleFlashRandomizer::onFrame() {
  if (ticker > 0) {
    ticker -= Time::deltaTime();
    return;
  }
  if (auto* sr = gameObject().getComponent<SpriteRenderer>()) sr->sprite = nullptr;
}
