#pragma once
/// Thruster: while on it pushes its body along its own up axis (input x force x |scale x x scale
/// y|), shows its flame, plays its sound, heats up by 0.1 a step and burns what stands in its
/// exhaust (limbs by 0.3, burnable objects char and everything in it warms by 0.3 a step).
#include "mechanics/Mechanic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Record.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Effectors.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

class Properties;

class Thruster : public Mechanic {
  COMPONENT(Thruster, Mechanic)
 public:
  struct In : eng::Record {
    float force = 600;
    void visit(eng::FieldVisitor& v) override { v("force", force); }
  };
  static constexpr float kHeatPerStep = 0.1f;
  static constexpr float kLimbBurn = 0.3f, kObjectBurn = 0.005f, kObjectHeat = 0.3f;
  /// The exhaust's force area pushes with the thrust divided by this.
  static constexpr float kExhaustShare = 15;

  In input;
  /// The flame.
  eng::Ref<eng::ParticleSystem> thrustEffect;
  eng::Ref<eng::AudioSource> audioSource;
  eng::Ref<eng::Rigidbody2D> rigbody;
  /// Trigger area of the exhaust.
  eng::Ref<eng::Collider> forceCollider;
  /// Force area of the exhaust.
  eng::Ref<eng::Effector2D> effector;
  /// Its own Properties, taken when created.
  eng::Ref<Properties> localProperties;

  void visit(eng::FieldVisitor& v) override;
  eng::Record* savedInput() override { return &input; }
  void onCreate();
  void onStep();
  void onFrame();
  void onTriggerStay(eng::Collider& other);
};
