#pragma once
/// Propeller: while on it pushes its body along its own x axis (input x force x its scale) and
/// spins up; off, it spins down by 0.03 a step and keeps blowing until it stops. Its blades cut
/// what they touch while it runs: limbs and breakables take damage 100 a step, metal, dishes,
/// concrete and glass throw sparks. On layer 31 it blows and cuts nothing but still pushes itself.
#include <vector>

#include "mechanics/Mechanic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Record.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Effectors.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

class Propeller : public Mechanic {
  COMPONENT(Propeller, Mechanic)
 public:
  struct In : eng::Record {
    float force = 250;
    /// Blade speed, 0 to 5: up 0.1 a step while on, down 0.03 while off.
    float speed = 0;
    void visit(eng::FieldVisitor& v) override {
      v("force", force);
      v("speed", speed);
    }
  };
  static constexpr float kMaxSpeed = 5, kSpinUp = 0.1f, kSpinDown = 0.03f;
  /// Force-area magnitude per unit of blade speed.
  static constexpr float kWindPerSpeed = 1000;
  static constexpr float kBladeDamage = 100;

  In input;
  /// The running sound, the cutting sound and the one-shot source for `cutSounds`.
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::AudioSource> cutAudioSource;
  eng::Ref<eng::AudioSource> cutShortAudioSource;
  std::vector<eng::AudioClipPtr> cutSounds;
  eng::Ref<eng::Rigidbody2D> rigbody;
  /// Holds the blade pictures; turns about the thrust axis.
  eng::Ref<eng::GameObject> bladeContainer;
  eng::Ref<eng::GameObject> indicator;
  /// Trigger areas of the two blade sides.
  eng::Ref<eng::Collider> upBlade;
  eng::Ref<eng::Collider> downBlade;
  /// Force areas of the two sides.
  eng::Ref<eng::Effector2D> upBladeEffector;
  eng::Ref<eng::Effector2D> downBladeEffector;
  /// Spark emitters of the two sides.
  eng::Ref<eng::ParticleSystem> upParticleSystem;
  eng::Ref<eng::ParticleSystem> downParticleSystem;

  void visit(eng::FieldVisitor& v) override;
  eng::Record* savedInput() override { return &input; }
  void onStep();
  void onFrame();
  void onTriggerStay(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);
  /// True on the layer that collides with nothing: no wind, no cuts.
  bool harmless() const;

 private:
  void setBlades(bool on);
  void spinBlades();
  bool inBlades(const eng::Collider& other) const;
  bool isOwnPart(const eng::Collider& other) const;
  eng::ParticleSystem* sideEmitter(eng::Vec2 worldPoint) const;
  // Colliders in the blades at the last step, so leaving is told apart from other triggers.
  std::vector<eng::Ref<eng::Collider>> cutting_;
};
