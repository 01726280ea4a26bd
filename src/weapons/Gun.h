#pragma once
/// Gun: a firearm or launcher. While its activation input is above 0 (or isShooting is set) it
/// fires every shootingDelay seconds of scaled time; the message "Active" fires one shot. A shot
/// clones one projectile per pellet and gives each its damage, penetration and direction, kicks
/// the gun back, shakes the camera, heats the gun, shows a muzzle flash and throws out a shell.
/// A gun in water fires nothing.
#include "mechanics/Mechanic.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/time/Routine.h"
#include "weapons/ShootEvent.h"

class Gun : public Mechanic {
  COMPONENT(Gun, Mechanic)
 public:
  float damage = 0;
  float penetration = 0;
  /// Kick force along the gun's right axis (negative pushes the gun back).
  float recoil = 0;
  float shootingDelay = 1;
  /// Seconds between the trigger and the projectiles leaving (0: at once).
  float delay = 0;
  /// Largest deviation of a projectile's direction either side, in degrees.
  float spread = 0;
  float temperatureAddition = 0;
  int bulletsPerShot = 1;
  /// The most projectiles one shot makes, whatever bulletsPerShot says (a file's 20,000 pellets
  /// would exhaust memory).
  static constexpr int kMaxBulletsPerShot = 64;
  bool isShooting = false;
  bool throwShell = false;
  eng::Ref<eng::GameObject> bullet;
  /// The shell, cloned at `particle`.
  eng::Ref<eng::GameObject> particleSys;
  /// The muzzle effect, cloned at `muzzleFlashTransform`.
  eng::Ref<eng::GameObject> muzzle;
  eng::Ref<eng::Animator> shootingAnimator;
  eng::Ref<eng::AudioSource> shootSound;
  eng::Ref<eng::GameObject> bulletTrowerPos;
  eng::Ref<eng::GameObject> particle;
  eng::Ref<eng::GameObject> muzzleFlashTransform;
  ShootEvent onShoot;
  /// Seconds until the next automatic shot.
  float ticker = 0;
  /// False while the gun is in water.
  bool canShoot = true;

  void visit(eng::FieldVisitor& v) override;
  HeldTrigger heldTrigger() const override { return HeldTrigger::Input; }
  static void describe(eng::TypeInfo& t);
  void onFrame();
  void onTriggerEnter(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);

  /// Fires one shot unless the shooting animation is playing.
  void Active() override;
  void StartShooting() { isShooting = true; }
  void StopShooting() { isShooting = false; }
  /// Ejects one shell.
  void ThrowShell();
  /// One shot: now when there is no delay or `withoutDelay`, else after `delay` (once per shootingDelay).
  void Shoot(bool withoutDelay = false);
  /// True when the gun is mirrored (world x scale below 0): it fires to the left.
  bool mirrored() const;

 private:
  void fire();
  void shakeCamera();
  void spawnProjectile();
  eng::Routine delayedShot();
  // Water areas the gun's colliders are in (a gun may have a trigger and a solid collider in one).
  int inWater_ = 0;
};
