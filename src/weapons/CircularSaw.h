#pragma once
/// CircularSaw: a device whose blade spins while its activation input is above 0 and grinds what
/// stays in it: a human limb takes an area hit of 70 at most every fifth physics step, a breakable
/// 100 at every step; hard materials throw sparks, flesh and fruit a spray of their colour (a
/// bloodless limb none). Once run, the blade stays a trigger area. A saw on the no-collision layer
/// harms nothing.
#include <vector>

#include "mechanics/Mechanic.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"

class CircularSaw : public Mechanic {
  COMPONENT(CircularSaw, Mechanic)
 public:
  /// Degrees the blade turns per physics step while running.
  static constexpr float kRunSpeed = 25;
  static constexpr float kLimbDamage = 70, kBreakableDamage = 100;
  /// The lock-out after a limb hit, and what each physics step takes off it.
  static constexpr float kHitLock = 1, kHitLockStep = 0.2f;

  std::vector<eng::AudioClipPtr> cutSounds;
  /// Sparks at the cut point on hard materials.
  eng::Ref<eng::ParticleSystem> sawParticles;
  /// Juice or blood spray for soft materials (cloned, then tinted).
  eng::Ref<eng::GameObject> juiceParticles;
  /// The spray in use.
  eng::Ref<eng::ParticleSystem> localJuiceParticles;
  eng::Ref<eng::AudioSource> cutSource, cutShortSource, loopSource;
  /// The spinning blade.
  eng::Ref<eng::Collider> bladeCollider;
  /// Degrees turned per physics step (runs down by 0.1 a step when off).
  float speed = 0;
  /// Lock-out between two hits on a human limb.
  float hitTicker = 0;

  void visit(eng::FieldVisitor& v) override;
  void onFrame();
  void onStep();
  void onTriggerStay(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);

 private:
  bool harms() const;
  void spray(eng::Collider& other, eng::Vec2 p);
};
