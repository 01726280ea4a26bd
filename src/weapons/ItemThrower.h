#pragma once
/// ItemThrower: launches a whole object (a grenade, a rocket, any template) with a force, at
/// every shootingDelay while its activation input is on, or once per "Active". With a shooting
/// animator it waits for the animation to end before throwing again.
#include "mechanics/Mechanic.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "weapons/ShootEvent.h"

class Properties;

class ItemThrower : public Mechanic {
  COMPONENT(ItemThrower, Mechanic)
 public:
  eng::Ref<eng::Animator> shootingAnimator;
  /// The object thrown.
  eng::Ref<eng::GameObject> obj;
  /// Where the object appears; its angle aims the throw.
  eng::Ref<eng::GameObject> objThrower;
  eng::Ref<eng::AudioSource> shootSound;
  /// Degrees added to objThrower's angle for the throw direction.
  float rotationAddition = 90;
  float force = 100;
  float shootingDelay = 1;
  /// Largest random deviation of the throw, degrees either side.
  float shootingSpread = 0;
  bool isShooting = false;
  ShootEvent onShoot;
  float ticker = 0;
  eng::Ref<Properties> properties;

  void visit(eng::FieldVisitor& v) override;
  HeldTrigger heldTrigger() const override { return HeldTrigger::Input; }
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();

  /// One throw (unless the shooting animation plays).
  void Active() override;
  /// Starts the shooting animation only (its clip throws).
  void Activate();
  /// Throws the object now.
  void Shot();
  /// The object thrown last (null before the first throw or once it is gone).
  eng::GameObject* lastThrown() const { return last_.get(); }

 private:
  eng::Ref<eng::GameObject> last_;
};
