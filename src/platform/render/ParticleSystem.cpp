/*
 * Runs a particle system on the CPU. update() measures how far the system's clock moved and passes
 * that to simulate(), which cuts it into short steps: move the living particles, emit new ones,
 * then test whether the system has finished. Hits found while moving gather in collisions_ and are
 * reported after the last step. Two flags carry the state: stopping clears emitting_, while
 * playing_ stays set until the last particle is gone, which is when the stop action runs.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/RenderService.h"
#include "platform/render/Texture.h"
#include "platform/time/Time.h"

namespace eng {

REGISTER_COMPONENT(ParticleSystem)

ParticleCollisionQuery ParticleSystem::collisionQuery;

namespace {
constexpr float kGravity = -9.8f;
// Longest single step: a 0.12 s frame runs as 0.05, 0.05 and 0.02, which keeps moves and collision
// tests short.
constexpr float kMaxSubStep = 0.05f;
constexpr float kMaxCatchUp = 10.f;  // seconds; a longer gap is dropped

Vec2 randomUnit() {
  float a = Random::range(0.f, 360.f);
  return Vec2{1, 0}.rotated(a);
}
}  // namespace

// A constant takes no random number, so it does not advance the random sequence.
float MinMax::pick() const { return min == max ? min : Random::range(min, max); }

void ParticleSystem::visit(FieldVisitor& v) {
  Super::visit(v);
  v("duration", duration);
  v("looping", looping);
  v("playOnAwake", playOnAwake);
  v("startDelay", startDelay);
  v("startLifetime", startLifetime);
  v("startSpeed", startSpeed);
  v("startSize", startSize);
  v("startSizeScale", startSizeScale);
  v("startRotation", startRotation);
  v("angularVelocity", angularVelocity);
  v("startColor", startColor);
  v("gravityModifier", gravityModifier);
  v("drag", drag);
  v("simulationSpace", simulationSpace);
  v("useUnscaledTime", useUnscaledTime);
  v("maxParticles", maxParticles);
  v("stopAction", stopAction);
  v("rateOverTime", rateOverTime);
  v("bursts", bursts);
  v("shape", shape);
  v("shapeRadius", shapeRadius);
  v("shapeAngle", shapeAngle);
  v("shapeBox", shapeBox);
  v("shapeRotation", shapeRotation);
  v("shapeOffset", shapeOffset);
  v("shapeScale", shapeScale);
  v("shapeSprite", shapeSprite);
  v("emitFromEdge", emitFromEdge);
  v("randomizeDirection", randomizeDirection);
  v("colorOverLifetime", colorOverLifetime);
  v("lifeColorStart", lifeColorStart);
  v("lifeColorEnd", lifeColorEnd);
  v("endSizeScale", endSizeScale);
  v("collision", collision);
  v("collidesWith", collidesWith);
  v("bounce", bounce);
  v("lifetimeLoss", lifetimeLoss);
  v("dampen", dampen);
  v("collisionRadius", collisionRadius);
  v("sendCollisionMessages", sendCollisionMessages);
  v("sprite", sprite);
  v("additive", additive);
  v("sortingLayer", sortingLayer);
  v("sortingOrder", sortingOrder);
}

void ParticleSystem::onEnable() {
  scene().service<RenderService>().addParticles(*this);
  DrawRegistry::join(*this);
  lastClock_ = clockNow();  // time spent disabled is not simulated
  if (playOnAwake) startPlaying();
}

void ParticleSystem::onDisable() {
  // Uses findService and a null test because the service may be absent at this point.
  if (auto* rs = scene().findService<RenderService>()) rs->removeParticles(*this);
  DrawRegistry::leave(*this);
}

// Does nothing while the system is still emitting, so a repeated play() does not restart the
// cycle. A stopped system starts a new cycle but keeps its living particles. The burst counters
// are sized here, so a burst added later has no counter until the next start.
void ParticleSystem::startPlaying() {
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0;
  emitCarry_ = 0;
  delayLeft_ = std::max(startDelay, 0.f);
  burstCycles_.assign(bursts.size(), 0);
  lastClock_ = clockNow();
}

double ParticleSystem::clockNow() const { return useUnscaledTime ? Time::unscaledTime() : Time::time(); }

// This system may be reached twice, once through the child list and once directly; the second
// startPlaying() returns at once because emission is already on.
void ParticleSystem::play(bool withChildren) {
  if (!withChildren) {
    startPlaying();
    return;
  }
  for (auto* p : gameObject().getComponentsInChildren<ParticleSystem>()) p->startPlaying();
  startPlaying();  // also when this object itself is inactive (a template being set up)
}

void ParticleSystem::stop(bool withChildren, bool clearToo) {
  auto one = [clearToo](ParticleSystem& p) {
    p.emitting_ = false;
    if (clearToo) p.particles_.clear();
    // With nothing left alive it reads as stopped at once; its stop action still runs at the next
    // update (a fire put out before its first flame must go away too).
  };
  if (withChildren)
    for (auto* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) one(*p);
  one(*this);
}

void ParticleSystem::clear(bool withChildren) {
  if (withChildren)
    for (auto* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) p->particles_.clear();
  particles_.clear();
}

// room goes negative when maxParticles was lowered below the current count; the loop then does not
// run.
void ParticleSystem::emit(int count) {
  // A burst never loops past what the system can hold (a file's count may be in the billions).
  int room = std::clamp(maxParticles, 0, kMaxParticlesCap) - int(particles_.size());
  for (int i = 0, n = std::min(count, room); i < n; ++i) spawnOne(0);
}

void ParticleSystem::update() {
  double now = clockNow();
  // A negative lastClock_ means there is no earlier reading, so no time has passed.
  double dt = lastClock_ < 0 ? 0.0 : now - lastClock_;
  lastClock_ = now;
  if (dt <= 0) {
    // Even when the clock stands still the old hits are dropped, so they are not read again as
    // this frame's events.
    collisions_.clear();
    return;
  }
  // The cap also bounds the work of one call to about 200 steps.
  simulate(float(std::min(dt, double(kMaxCatchUp))));
}

void ParticleSystem::simulate(float dt) {
  collisions_.clear();
  // The small threshold stops a rounding remainder of the subtraction from running as an extra
  // step.
  while (dt > 1e-7f) {
    float h = std::min(dt, kMaxSubStep);
    dt -= h;
    // Moves the existing particles before emitting; new ones get their share of the step through
    // preAge and would otherwise move twice.
    stepParticles(h);
    if (playing_ && emitting_) {
      float emitDt = h;
      if (delayLeft_ > 0) {
        // The step that ends the delay emits only for the part beyond it: with 0.03 s left and a
        // 0.05 s step, emitDt is 0.02.
        delayLeft_ -= h;
        emitDt = delayLeft_ < 0 ? -delayLeft_ : 0.f;
      }
      if (emitDt > 0) {
        time_ += emitDt;
        // Fractions of a particle carry over between steps: a rate of 10 adds 0.5 per 0.05 s step,
        // so one particle is due every second step on average. At the cap the rest is discarded,
        // so no backlog builds up.
        emitCarry_ += std::max(rateOverTime, 0.f) * emitDt;
        int n = mathf::toInt(emitCarry_, 0, kMaxParticlesCap);
        emitCarry_ = n == kMaxParticlesCap ? 0.f : emitCarry_ - float(n);
        spawn(n, emitDt);
        for (size_t i = 0; i < bursts.size() && i < burstCycles_.size(); ++i) {
          const ParticleBurst& b = bursts[i];
          // The minimum gap makes a zero interval still advance, so an endless burst reaches the
          // break below.
          float gap = std::max(b.interval, 1e-4f);
          // Catches up on all repeats that are due: a burst at 0 with 3 cycles 0.01 apart fires at
          // 0, 0.01 and 0.02, all within one 0.05 s step. With cycles at 0 or less it repeats
          // until the end of the duration.
          while (b.cycles <= 0 || burstCycles_[i] < b.cycles) {
            float at = b.time + float(burstCycles_[i]) * gap;
            if (at > time_ || (b.cycles <= 0 && at >= duration)) break;
            emit(b.count);
            ++burstCycles_[i];
          }
        }
        // Tested after the bursts, so those due near the end still fire before the counters reset.
        // Looping keeps the overshoot: 5.02 in a 5 s cycle becomes 0.02. A duration of 0 or less
        // ends after one emitting step, even when looping is set.
        if (time_ >= duration) {
          if (looping && duration > 0) {
            time_ = std::fmod(time_, duration);
            std::fill(burstCycles_.begin(), burstCycles_.end(), 0);
          } else {
            time_ = duration;
            emitting_ = false;
          }
        }
      }
    }
    finishIfDone();
  }
  // Comes last because a handler may destroy this system, and no member is touched afterwards.
  dispatchCollisions();
}

void ParticleSystem::spawn(int n, float dt) {
  // spread the particles of one step over it, so a slow frame does not clump them
  for (int k = 0; k < n; ++k) spawnOne(dt * (float(k) + 0.5f) / float(n));
}

// Gives a point and a direction before shapeScale, shapeRotation and shapeOffset apply. False
// means there is nothing to emit from: no sprite, no texture or no pixel opaque enough.
bool ParticleSystem::shapePoint(Vec2& pos, Vec2& dir) {
  switch (shape) {
    case ParticleShape::Point:
      pos = {};
      dir = {0, 1};
      return true;
    case ParticleShape::Circle: {
      Vec2 u = randomUnit();
      // The square root spreads points evenly over the disc, as area grows with the square of the
      // radius; a draw of 0.25 lands at half the radius. Without it they would crowd the centre.
      float r = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(Random::value());
      pos = u * r;
      dir = u;
      return true;
    }
    case ParticleShape::Cone: {
      // One draw sets both position and tilt, so paths fan out without crossing: s = 1 starts at
      // the right end and leans right by the full shapeAngle.
      float s = Random::range(-1.f, 1.f);
      pos = {s * shapeRadius, 0};
      dir = Vec2{0, 1}.rotated(-s * shapeAngle);
      return true;
    }
    case ParticleShape::Box:
      pos = {(Random::value() - 0.5f) * shapeBox.x, (Random::value() - 0.5f) * shapeBox.y};
      dir = {0, 1};
      return true;
    case ParticleShape::Sprite: {
      const Sprite* s = shapeSprite.get();
      if (!s || !s->texture) return false;
      // Scanning the pixels is costly, so the list is remade only when the texture, its version or
      // the sprite's rectangle changes.
      if (shapeTex_ != s->texture->id() || shapeVersion_ != s->texture->version() || !(shapeRect_ == s->rect)) {
        shapeTex_ = s->texture->id();
        shapeVersion_ = s->texture->version();
        shapeRect_ = s->rect;
        shapePixels_.clear();
        // Packs y into the high 16 bits and x into the low 16, so pixel (3, 2) is stored as
        // 131075; both must stay below 65536.
        for (int y = 0, h = mathf::toInt(s->rect.h, 0, Texture::kMaxSize); y < h; ++y)
          for (int x = 0, w = mathf::toInt(s->rect.w, 0, Texture::kMaxSize); x < w; ++x)
            if (s->pixel(x, y).a > 127) shapePixels_.push_back(uint32_t(y) << 16 | uint32_t(x));
      }
      if (shapePixels_.empty()) return false;
      uint32_t px = shapePixels_[size_t(Random::range(0, int(shapePixels_.size())))];
      Vec2 pv = s->pivotPixels();
      // The random fraction scatters points within the chosen pixel, so they do not line up on a
      // grid.
      pos = Vec2{(float(px & 0xFFFF) + Random::value() - pv.x) / s->pixelsPerUnit,
                 (float(px >> 16) + Random::value() - pv.y) / s->pixelsPerUnit};
      dir = randomUnit();
      return true;
    }
  }
  return false;
}

void ParticleSystem::spawnOne(float preAge) {
  if (int(particles_.size()) >= std::min(maxParticles, kMaxParticlesCap)) return;
  Vec2 pos, dir;
  if (!shapePoint(pos, dir)) return;
  // Scale, then rotation, then offset: the offset itself is neither scaled nor turned. The
  // direction below is only turned.
  pos = Vec2{pos.x * shapeScale.x, pos.y * shapeScale.y}.rotated(shapeRotation) + shapeOffset;
  dir = dir.rotated(shapeRotation);
  if (randomizeDirection > 0) {
    // Blending two opposite directions can cancel to almost nothing, which cannot be normalised,
    // so a fresh random direction replaces it.
    Vec2 mixed = Vec2::lerp(dir, randomUnit(), mathf::clamp01(randomizeDirection));
    dir = mixed.sqrLength() > 1e-8f ? mixed.normalized() : randomUnit();
  }
  float speed = startSpeed.pick();
  Particle p;
  if (simulationSpace == SimulationSpace::World) {
    p.position = transform().transformPoint(pos);
    Vec2 wd = transform().transformVector(dir);
    // Normalising keeps the object's scale out of the speed; if the scale squashes the direction
    // to nothing, the local one is used.
    p.velocity = (wd.sqrLength() > 1e-10f ? wd.normalized() : dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  p.rotation = startRotation.pick();
  p.angularVelocity = angularVelocity.pick();
  p.startSize = startSize * startSizeScale.pick();
  p.startColor = startColor;
  // Kept above zero so that age can be measured as a fraction of it.
  p.startLifetime = std::max(startLifetime.pick(), 1e-4f);
  p.remainingLifetime = p.startLifetime;
  // Multiplying by an odd constant modulo 2^32 spreads consecutive counts apart and repeats no
  // seed until the counter wraps.
  p.randomSeed = ++seedCounter_ * 2654435761u;
  // The head start applies velocity and spin only, without gravity, drag or collision. A particle
  // that would already be dead is not added.
  if (preAge > 0) {
    p.position += p.velocity * preAge;
    p.rotation += p.angularVelocity * preAge;
    p.remainingLifetime -= preAge;
    if (p.remainingLifetime <= 0) return;
  }
  particles_.push_back(p);
}

void ParticleSystem::stepParticles(float dt) {
  if (particles_.empty()) return;
  Vec2 g{0, kGravity * gravityModifier};
  bool local = simulationSpace == SimulationSpace::Local;
  // Gravity points down in the world, so for local particles it is turned into the emitter's
  // space; otherwise a rotated emitter would make them fall sideways.
  if (local) g = transform().inverseTransformDirection(g);
  // This form slows but cannot reverse a particle, however large drag x dt gets: drag 2 over 0.05
  // s gives 1 / 1.1, about 0.91.
  float damp = drag > 0 ? 1.f / (1.f + drag * dt) : 1.f;
  bool collide = collision && collisionQuery;
  const Affine2* world = local ? &transform().world() : nullptr;
  for (auto& p : particles_) {
    p.remainingLifetime -= dt;
    if (p.remainingLifetime <= 0) continue;
    p.velocity = (p.velocity + g * dt) * damp;
    Vec2 next = p.position + p.velocity * dt;
    if (collide) {
      ParticleRay ray;
      ray.from = local ? world->point(p.position) : p.position;
      ray.to = local ? world->point(next) : next;
      ray.radius = collisionRadius;
      ray.layerMask = collidesWith;
      ray.emitter = &gameObject();
      ParticleRayHit hit;
      if (!(ray.from == ray.to) && collisionQuery(ray, hit) && hit.object) {
        Vec2 n = hit.normal.sqrLength() > 1e-10f ? hit.normal.normalized() : Vec2{0, 1};
        Vec2 wv = local ? world->vector(p.velocity) : p.velocity;
        collisions_.push_back({hit.point, n, wv, Ref<GameObject>(hit.object)});
        // Removes the velocity into the surface and returns it scaled by bounce: (3, -4) on a
        // floor with normal (0, 1) and bounce 0.5 becomes (3, 2), before dampen scales the whole.
        Vec2 rv = (wv - n * ((1.f + bounce) * Vec2::dot(wv, n))) * (1.f - mathf::clamp01(dampen));
        // The particle is set off the hit point by its radius, and whatever travel was left in
        // this step is dropped.
        Vec2 wp = hit.point + n * collisionRadius;
        if (local) {
          Affine2 inv = world->inverse();
          next = inv.point(wp);
          p.velocity = inv.vector(rv);
        } else {
          next = wp;
          p.velocity = rv;
        }
        // A loss of 1 uses up the whole lifetime, so the particle is removed at the end of this
        // step.
        p.remainingLifetime -= p.startLifetime * lifetimeLoss;
      }
    }
    p.position = next;
    p.rotation += p.angularVelocity * dt;
  }
  // remove_if keeps the survivors in order, which preserves oldest first.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remainingLifetime <= 0; }),
                   particles_.end());
}

// playing_ is cleared before the stop action, so the action runs once per start, not again on the
// remaining steps.
void ParticleSystem::finishIfDone() {
  if (!playing_ || emitting_ || !particles_.empty()) return;
  playing_ = false;
  if (stopAction == StopAction::Destroy) scene().destroy(&gameObject());
  else if (stopAction == StopAction::Disable) gameObject().setActive(false);
}

// Each object hit is reported once per update, however many particles struck it; collisionEvents()
// has the individual hits.
void ParticleSystem::dispatchCollisions() {
  if (!sendCollisionMessages || collisions_.empty()) return;
  std::vector<uint64_t> seen;
  for (size_t i = 0; i < collisions_.size(); ++i) {
    GameObject* other = collisions_[i].other.get();
    if (!other || std::find(seen.begin(), seen.end(), collisions_[i].other.key()) != seen.end()) continue;
    seen.push_back(collisions_[i].other.key());
    Ref<GameObject> self(&gameObject());
    auto tell = [](GameObject& to, GameObject& about) {
      // Hooks may destroy components, so references are gathered first and each is checked again
      // just before its call.
      std::vector<Ref<Component>> comps;
      for (auto& c : to.components()) comps.emplace_back(c.get());
      for (auto& r : comps)
        if (Component* c = r.get())
          if (auto hook = c->type().onParticleCollision) hook(*c, about);
    };
    tell(gameObject(), *other);
    // The first round of hooks may have destroyed either object, so both are looked up again.
    if (GameObject* o = collisions_[i].other.get(); o && self) tell(*o, gameObject());
    // collisions_ belongs to this system, so the loop must not go on once the emitter is gone.
    if (!self) return;
  }
}

// Appends to out without clearing it, and the result counts only the events added here.
int ParticleSystem::collisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const {
  int n = 0;
  for (auto& e : collisions_)
    if (e.other.get() == &other) {
      out.push_back(e);
      ++n;
    }
  return n;
}

Vec2 ParticleSystem::currentSize(const Particle& p) const {
  // At half its life with endSizeScale 3, a particle is drawn at twice its start size.
  float k = mathf::lerpUnclamped(1.f, endSizeScale, mathf::clamp01(p.normalizedAge()));
  return p.startSize * k;
}

Color ParticleSystem::currentColor(const Particle& p) const {
  if (!colorOverLifetime) return p.startColor;
  return p.startColor * Color::lerp(lifeColorStart, lifeColorEnd, mathf::clamp01(p.normalizedAge()));
}

Vec2 ParticleSystem::worldPosition(const Particle& p) const {
  return simulationSpace == SimulationSpace::World ? p.position : transform().transformPoint(p.position);
}

Rect ParticleSystem::worldBounds() const {
  if (particles_.empty()) return {};
  // Scale is applied to the quad sizes in both simulation spaces, and the largest side found pads
  // the whole rectangle.
  Vec2 s = transform().lossyScale().xy();
  float pad = 0;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (auto& p : particles_) {
    Vec2 w = worldPosition(p);
    Vec2 sz = currentSize(p);
    pad = std::max(pad, std::max(std::fabs(sz.x * s.x), std::fabs(sz.y * s.y)));
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  // For a square of side 1 half the diagonal is about 0.707, so 0.75 of the longest side covers
  // any rotation.
  pad *= 0.75f;  // a rotated quad reaches at most half its diagonal
  return {x0 - pad, y0 - pad, x1 - x0 + 2 * pad, y1 - y0 + 2 * pad};
}

std::shared_ptr<Sprite> ParticleSystem::defaultSprite() {
  static std::shared_ptr<Sprite> dot = [] {
    // an 8 x 8 pixel-art dot: crisp like the rest of the pictures
    static const char* rows[8] = {"..####..", ".######.", "########", "########",
                                  "########", "########", ".######.", "..####.."};
    auto t = Texture::create(8, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if (rows[y][x] == '#') t->setPixel32(x, y, {255, 255, 255, 255});
    t->name = "particle_dot";
    return Sprite::create(t, {}, {0.5f, 0.5f}, 80, "");
  }();
  return dot;
}

}  // namespace eng
