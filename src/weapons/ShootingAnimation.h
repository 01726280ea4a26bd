#pragma once
/// The weapons' shooting animation protocol, called by name from the clips' events:
/// PistolShootingAnimation locks the weapon's "Active" while its clip plays and passes the shot
/// on as "Shot"; SendShellThrow ejects the shell at the right moment of the clip.
/// RailgunElectricEffect is a shot listener of a gun.
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

class PistolShootingAnimation : public eng::Component {
  COMPONENT(PistolShootingAnimation, eng::Component)
 public:
  eng::Ref<eng::Animator> animator;
  /// The weapon object that receives "Shot".
  eng::Ref<eng::GameObject> mainObj;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Sets "Shoot" when it is not set.
  void StartAnimation();
  /// Sends "Shot" to the weapon.
  void Shoot();
  /// Clears "Shoot": the weapon may fire again.
  void StopAnimation();
};

class SendShellThrow : public eng::Component {
  COMPONENT(SendShellThrow, eng::Component)
 public:
  eng::Ref<eng::GameObject> main;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Sends "ThrowShell" to the gun.
  void ThrowShell();
};

class RailgunElectricEffect : public eng::Component {
  COMPONENT(RailgunElectricEffect, eng::Component)
 public:
  eng::Ref<eng::GameObject> electricEffect;
  eng::Ref<eng::Component> gun;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  /// Clones the discharge under the gun's muzzle.
  void Discharge();
};
