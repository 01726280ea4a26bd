#pragma once
/// Detonator: what makes grenades, bombs, mines, rockets and barrels explode. Armed by its
/// activation input or the message "Active" (once: later activations do nothing), it waits its
/// delay of scaled time and explodes: it shakes the camera, shows the blast (the underwater one in
/// water, its sound farther off), scorches what lies within half a unit, and casts `raysCount`
/// rays around itself. Each ray that meets something within `explosionRadius` heats it, and when
/// it has a body pushes it (an impulse of `explosionPower` times its distance), flashes it and
/// damages it, all falling off linearly to 0 at the radius; a body reached by several rays is hit
/// once per ray. Detonators reached go off 0.1 to 0.2 s later when the chain-reaction setting is on.
#include <vector>

#include "mechanics/Mechanic.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Routine.h"

class GranadeActivation;
class Splash;

class Detonator : public Mechanic {
  COMPONENT(Detonator, Mechanic)
 public:
  /// Distance within which scorch marks are painted.
  static constexpr float kScorchRadius = 0.5f;

  float explosionRadius = 5;
  float explosionPower = 1;
  float explosionDamage = 100;
  /// Seconds of scaled time from arming to the explosion.
  float delay = 3;
  /// Degrees added at the centre.
  float temperatureAddition = 0;
  /// The blast blinds what it damages (the message "Flash").
  bool flash = false;
  /// The fuse, played when armed.
  eng::Ref<eng::AudioSource> detonateSound;
  eng::AudioClipPtr explosionSound;
  /// A one-shot sound object that plays explosionSound.
  eng::Ref<eng::GameObject> explosionSoundEmitter;
  eng::Ref<eng::GameObject> explosionEffect, explosionEffectUnderWater;
  /// Placed at the explosion point (fragments, fire, a shock front).
  std::vector<eng::Ref<eng::GameObject>> spawnOnExplosion;
  int raysCount = 360;
  /// Optional arming look.
  eng::Ref<GranadeActivation> anim;
  /// The detonator's own water sensor, taken at start.
  eng::Ref<Splash> splash;
  /// Armed: it explodes once.
  bool acivated = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();

  /// Arms the detonator (the message "Active").
  void Active() override;
  /// A held explosive is armed by the first pull of the trigger.
  HeldTrigger heldTrigger() const override { return HeldTrigger::Once; }
  /// Explodes now at p.
  void Detonate(eng::Vec2 p);
  /// Arms with a short random delay (a chain reaction): no fuse, no arming look.
  void DelayedDetonate();
  /// 1 at the centre, 0 at the radius, below 0 beyond it.
  float falloff(eng::Vec2 at, eng::Vec2 centre) const;
  /// True once it has exploded.
  bool exploded() const { return exploded_; }
  /// True when the user setting lets explosions set off other explosives.
  static bool chainReactionOn();

 private:
  void arm();
  eng::Routine delayed(float seconds);
  void shakeCamera();
  void showBlast(eng::Vec2 p, bool underWater);
  void scorch(eng::Vec2 p);
  void ray(eng::Vec2 p, eng::Vec2 dir);
  void blast(eng::GameObject& o, eng::Rigidbody2D& b, eng::Vec2 p, eng::Vec2 h, float fall);
  bool exploded_ = false;
};
