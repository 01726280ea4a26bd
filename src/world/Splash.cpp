/*
 * Turns crossing the water surface into a sound and a particle burst. Both trigger handlers ignore
 * colliders not tagged Water and end in MakeSplash, which reads the body's velocity and the
 * sprite's size, then tunes a fresh copy of the shared effect template before playing it. The
 * ticker ties the parts together: MakeSplash sets it, onFrame runs it down, and the idle rule lets
 * the component rest once it is spent.
 */
#include "world/Splash.h"

#include <cmath>

#include "platform/core/Idle.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "world/SoundController.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(Splash)

using namespace eng;

namespace {
// Its frame only counts down the time until the next splash.
bool splashRests(const Component& c) { return static_cast<const Splash&>(c).ticker <= 0; }
// The comma operator runs the registration while statics are initialised and leaves true as the
// value.
[[maybe_unused]] const bool splashRestRegistered = (Idle::rests(Splash::staticType(), &splashRests), true);
}  // namespace

void Splash::visit(FieldVisitor& v) {
  Super::visit(v);
  v("water", water);
  v("isUnderWater", isUnderWater);
  v("effect", effect);
  v("scale", scale);
  v("splashDelay", splashDelay);
  v("ticker", ticker);
  v("lastEffect", lastEffect);
}

void Splash::onFrame() {
  // May end slightly below zero; the tests elsewhere are for > 0 and <= 0, so the overshoot does
  // no harm.
  if (ticker > 0) ticker -= Time::deltaTime();
}

void Splash::onDestroy() {
  if (GameObject* e = lastEffect.get()) scene().destroy(e);
}

void Splash::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water)) return;
  water = &other.gameObject();
  isUnderWater = true;
  MakeSplash();
}

void Splash::onTriggerExit(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water)) return;
  // Only the flag changes: water still refers to the area last entered.
  isUnderWater = false;
  MakeSplash();
}

void Splash::MakeSplash() {
  auto* body = gameObject().getComponent<Rigidbody2D>();
  if (ticker > 0 || !body || !effect) return;
  Vec2 vel = body->velocity();
  float v = vel.length();
  // Too slow to splash. The ticker is not started, so a faster crossing right after still counts.
  if (v <= 0.5f) return;

  // No clips skips the sound alone. Volume is speed / 100, at most 0.5: speed 10 plays at 0.1.
  if (!GlobalSetting::splashSounds.empty())
    GlobalSetting::emitSound(scene(), SoundController::randomClip(GlobalSetting::splashSounds),
                             std::clamp(v / 100.f, 0.f, 0.5f), transform().position(), &gameObject());

  GameObject* tmpl = GlobalSetting::splashEffect.get();
  if (tmpl) {
    Vec3 pos = transform().position();
    // Takes the object's x and z but the water's height, so the burst sits on the surface wherever
    // the object's centre is.
    GameObject* fx = scene().instantiate(*tmpl, Vec3(pos.x, GlobalSetting::waterLevel, pos.z), 0);
    // Turned about x so that a 3D-authored emitter faces up; our emitters already shoot along +y.
    fx->transform().setLocalEulerAngles({-90, 0, 0});
    fx->transform().setLocalScale({scale, scale, 1});
    lastEffect = fx;

    // Without a sprite the extent stays 0 and the clamps below supply the smallest splash: 2
    // particles of size 0.2.
    float w = 0, h = 0, p = 100;
    if (auto* sr = gameObject().getComponent<SpriteRenderer>(); sr && sr->sprite) {
      w = sr->sprite->rect.w;
      h = sr->sprite->rect.h;
      // p is a divisor below, so a tiny or non-finite value keeps the default 100.
      if (sr->sprite->pixelsPerUnit > 1e-3f && std::isfinite(sr->sprite->pixelsPerUnit)) p = sr->sprite->pixelsPerUnit;
    }
    // 100 pixels per unit gives 0.25, 50 gives 1.
    float g = 2500.f / p / p;
    Vec2 right = transform().right();
    // Sprite extent across the water in pixels: the width when upright, the height after a quarter
    // turn.
    float e = Vec2{right.x * w, right.y * h}.length();
    // Angle from straight up, positive toward +x. The next two steps mirror downward motion
    // upward, so entering and leaving lean alike: velocity (3, -4) gives 143 degrees, folded to
    // 37.
    float a = std::atan2(vel.x, vel.y) * kRad2Deg;
    if (a > 90) a = 180 - a;
    if (a < -90) a = -180 - a;
    // A lean toward +x turns the emitter clockwise.
    float lean = -std::clamp(a, -70.f, 70.f);
    // At scale 1 a vertical speed of 30 gives 2 to 3; both ends stop at 25.
    float speedMin = std::clamp(scale * std::fabs(vel.y) / 15.f, 0.f, 25.f);
    float speedMax = std::clamp(scale * std::fabs(vel.y) / 10.f, 0.f, 25.f);
    // Integer division after truncating: g * e = 25 gives 5 particles, and 35 or more gives 7.
    int maxParticles = std::clamp(int(std::trunc(g * e)) / 5, 2, 7);
    float size = std::clamp(g * e / 40.f * scale, 0.2f, 2000.f);

    ParticleSystem* main = fx->getComponent<ParticleSystem>();
    if (main) {
      main->shapeRadius = g * e / 80.f * scale;
      main->shapeRotation = lean;
      main->startSpeed = MinMax(speedMin, speedMax);
      main->maxParticles = maxParticles;
      main->startSize = {size, size};
    }
    // Null when the child is absent or has no particle system; either way that layer is skipped.
    auto childSystem = [fx](int i) -> ParticleSystem* {
      Transform* c = fx->transform().child(i);
      return c ? c->gameObject().getComponent<ParticleSystem>() : nullptr;
    };
    if (ParticleSystem* first = childSystem(0)) {
      first->startSize.x = 2 * size;
      // Height grows from the template's own value, while the width above is replaced outright.
      first->startSize.y = first->startSize.y + 0.1f * size;
    }
    if (ParticleSystem* second = childSystem(1)) {
      float s2 = std::clamp(g * e / 7.f * scale, 0.2f, 2000.f);
      second->shapeRadius = g * e / 80.f * scale;
      second->shapeRotation = lean;
      second->startSpeed = MinMax(speedMin / 1.3f, speedMax / 1.3f);
      second->maxParticles = maxParticles;
      second->startSize = {s2, s2};
    }
    // Playing comes last, once the emitters have their values. Without a main system, the ones
    // found in the effect are started one by one.
    if (main) main->play(true);
    else
      for (auto* ps : fx->getComponentsInChildren<ParticleSystem>()) ps->play(false);
  }
  // Starts the delay even when there was no template or no clip.
  ticker = splashDelay;
}
