#pragma once
/// ParticleSystem: CPU particles simulated after every frame (in scaled time, so they stand still
/// at time scale 0, unless useUnscaledTime) and drawn as one batch of quads.
///
/// Directions: the emitter shoots along its local +y ("up"); shapeRotation turns the shape in
/// the plane, counter-clockwise in degrees. Shapes: Point, Circle (outward), Cone (base of width
/// 2 x shapeRadius, spreading by shapeAngle), Box (shapeBox), Sprite (random opaque pixels of
/// shapeSprite, scaled by shapeScale, in random directions).
/// Collision: when collision is on and collisionQuery is set (the physics layer fills it), each
/// particle's move is tested; hits bounce the particle, are kept as collision events for the
/// frame and are reported through onParticleCollision(GameObject&) to the emitter's components
/// (with the object hit) and to the hit object's components (with the emitter's object).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sorting.h"
#include "platform/render/Sprite.h"
#include "platform/render/EnumFields.h"

namespace eng {

/// A value picked uniformly in [min, max] (a constant when both are equal).
struct MinMax {
  float min = 0, max = 0;
  constexpr MinMax() = default;
  constexpr MinMax(float v) : min(v), max(v) {}
  constexpr MinMax(float a, float b) : min(a), max(b) {}
  float pick() const;
  constexpr bool operator==(const MinMax&) const = default;
};

template <>
struct FieldTraits<MinMax> {
  static Json write(const MinMax& m, FieldWriter&) {
    if (m.min == m.max) return m.min;
    return Json::array({m.min, m.max});
  }
  static bool read(MinMax& m, const Json& j, FieldReader&) {
    if (j.is_number()) {
      m = MinMax(j.get<float>());
      return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
      m = MinMax(j[0].get<float>(), j[1].get<float>());
      return true;
    }
    return false;
  }
};

/// count particles at time (seconds into the cycle), repeated cycles times (0: every cycle of
/// the loop forever) every interval seconds.
struct ParticleBurst {
  float time = 0;
  int count = 10;
  int cycles = 1;
  float interval = 0.01f;
};

template <>
struct FieldTraits<ParticleBurst> {
  static Json write(const ParticleBurst& b, FieldWriter&) {
    return Json{{"time", b.time}, {"count", b.count}, {"cycles", b.cycles}, {"interval", b.interval}};
  }
  static bool read(ParticleBurst& b, const Json& j, FieldReader&) {
    if (!j.is_object()) return false;
    if (j.contains("time") && j["time"].is_number()) b.time = j["time"].get<float>();
    if (j.contains("count") && j["count"].is_number()) b.count = j["count"].get<int>();
    if (j.contains("cycles") && j["cycles"].is_number()) b.cycles = j["cycles"].get<int>();
    if (j.contains("interval") && j["interval"].is_number()) b.interval = j["interval"].get<float>();
    return true;
  }
};

struct Particle {
  /// In the simulation space: world, or the emitter's local space.
  Vec2 position;
  Vec2 velocity;
  /// Degrees, counter-clockwise.
  float rotation = 0;
  float angularVelocity = 0;
  Vec2 startSize{1, 1};
  Color startColor;
  float startLifetime = 1;
  float remainingLifetime = 1;
  uint32_t randomSeed = 0;
  /// 0 when born, 1 when it dies.
  float normalizedAge() const { return startLifetime > 0 ? 1.f - remainingLifetime / startLifetime : 1.f; }
};

struct ParticleCollisionEvent {
  Vec2 intersection;
  Vec2 normal;
  /// Velocity of the particle when it hit (world space).
  Vec2 velocity;
  Ref<GameObject> other;
};

/// A particle's move from one world point to another, asked of the physics layer.
struct ParticleRay {
  Vec2 from, to;
  float radius = 0;
  uint32_t layerMask = 0xFFFFFFFFu;
  const GameObject* emitter = nullptr;
};
struct ParticleRayHit {
  Vec2 point;
  Vec2 normal;
  /// Fraction of the move at the hit, 0..1.
  float fraction = 0;
  GameObject* object = nullptr;
};
using ParticleCollisionQuery = std::function<bool(const ParticleRay&, ParticleRayHit&)>;

enum class ParticleShape { Point, Circle, Cone, Box, Sprite };
enum class SimulationSpace { Local, World };
/// What happens to the object when a system that does not loop has finished.
enum class StopAction { None, Disable, Destroy };
ENG_NAMED_ENUM_FIELD(ParticleShape, "Point", "Circle", "Cone", "Box", "Sprite")
ENG_NAMED_ENUM_FIELD(SimulationSpace, "Local", "World")
ENG_NAMED_ENUM_FIELD(StopAction, "None", "Disable", "Destroy")

class ParticleSystem : public Component {
  COMPONENT(ParticleSystem, Component)
 public:
  // ---- main ----
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  MinMax startLifetime{5};
  MinMax startSpeed{5};
  /// World units; x and y of each particle's quad.
  Vec2 startSize{0.1f, 0.1f};
  /// A random factor on the start size.
  MinMax startSizeScale{1};
  MinMax startRotation{0};
  MinMax angularVelocity{0};
  Color startColor = Color::white();
  /// Multiplies the world gravity (0, -9.8).
  float gravityModifier = 0;
  /// Slows particles: v /= 1 + drag x dt.
  float drag = 0;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool useUnscaledTime = false;
  int maxParticles = 1000;
  /// The most particles one system holds whatever maxParticles says.
  static constexpr int kMaxParticlesCap = 20000;
  StopAction stopAction = StopAction::None;
  // ---- emission ----
  float rateOverTime = 10;
  std::vector<ParticleBurst> bursts;
  // ---- shape ----
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 0.1f;
  /// Cone half angle in degrees.
  float shapeAngle = 25;
  Vec2 shapeBox{1, 1};
  float shapeRotation = 0;
  Vec2 shapeOffset;
  Vec2 shapeScale{1, 1};
  std::shared_ptr<Sprite> shapeSprite;
  /// Circle: emit from the rim only.
  bool emitFromEdge = false;
  /// 0 keeps the shape's direction, 1 makes it fully random.
  float randomizeDirection = 0;
  // ---- over lifetime ----
  bool colorOverLifetime = false;
  Color lifeColorStart = Color::white();
  Color lifeColorEnd{1, 1, 1, 0};
  /// Size factor reached at the end of life (1: constant).
  float endSizeScale = 1;
  // ---- collision ----
  bool collision = false;
  uint32_t collidesWith = 0xFFFFFFFFu;
  float bounce = 0.5f;
  /// Fraction of the start lifetime lost at each hit.
  float lifetimeLoss = 0;
  /// Fraction of the speed lost at each hit.
  float dampen = 0;
  float collisionRadius = 0.02f;
  bool sendCollisionMessages = true;
  // ---- drawing ----
  /// Picture of each particle; null draws a small round dot.
  std::shared_ptr<Sprite> sprite;
  bool additive = false;
  std::string sortingLayer = "Default";
  int sortingOrder = 0;

  void visit(FieldVisitor& v) override;
  void onEnable();
  void onDisable();

  /// Starts emitting (and with children, every system below this object).
  void play(bool withChildren = true);
  /// Stops emitting; living particles fade out unless clear is set.
  void stop(bool withChildren = true, bool clear = false);
  void stopEmitting() { stop(true, false); }
  /// Removes every living particle.
  void clear(bool withChildren = true);
  /// Emits count particles now.
  void emit(int count);
  /// Advances by dt seconds (the renderer calls update() after every frame).
  void simulate(float dt);
  /// Advances by the time its clock moved since the last call.
  void update();

  /// Started and not yet finished (stopped and every particle gone).
  bool isPlaying() const { return playing_ && (emitting_ || !particles_.empty()); }
  /// Making new particles.
  bool isEmitting() const { return emitting_; }
  /// Emitting or still showing particles.
  bool isAlive() const { return emitting_ || !particles_.empty(); }
  /// Number of living particles.
  int particleCount() const { return int(particles_.size()); }
  /// The living particles, oldest first; they may be changed in place.
  std::vector<Particle>& particles() { return particles_; }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// A particle's size now (start size x size over lifetime).
  Vec2 currentSize(const Particle& p) const;
  /// A particle's colour now (start colour x colour over lifetime).
  Color currentColor(const Particle& p) const;
  /// A particle's position in the world, whatever the simulation space.
  Vec2 worldPosition(const Particle& p) const;
  /// World rectangle around every living particle.
  Rect worldBounds() const;
  /// Position of its sorting layer, back to front.
  int sortingLayerIndex() const { return SortingLayers::index(sortingLayer); }

  /// Collision events of the last update with one object; returns how many were added to out.
  int collisionEvents(const GameObject& other, std::vector<ParticleCollisionEvent>& out) const;
  /// Every collision event of the last update.
  const std::vector<ParticleCollisionEvent>& collisionEvents() const { return collisions_; }

  /// Asked for every move of a colliding particle; empty means particles collide with nothing.
  static ParticleCollisionQuery collisionQuery;
  /// The round dot drawn when a system has no sprite.
  static std::shared_ptr<Sprite> defaultSprite();

 private:
  void startPlaying();
  double clockNow() const;
  void spawn(int n, float dt);
  void spawnOne(float preAge);
  bool shapePoint(Vec2& pos, Vec2& dir);
  void stepParticles(float dt);
  void finishIfDone();
  void dispatchCollisions();

  std::vector<Particle> particles_;
  std::vector<ParticleCollisionEvent> collisions_;
  std::vector<int> burstCycles_;
  bool playing_ = false, emitting_ = false, delayDone_ = false;
  float time_ = 0, delayLeft_ = 0, emitCarry_ = 0;
  double lastClock_ = -1;
  uint32_t seedCounter_ = 0;
  // opaque pixels of the shape sprite, remade when the sprite or its pixels change
  uint64_t shapeTex_ = 0;
  uint32_t shapeVersion_ = 0;
  Rect shapeRect_;
  std::vector<uint32_t> shapePixels_;
};

}  // namespace eng
