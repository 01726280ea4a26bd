#pragma once
/// Trap: the bear trap. Open, it snaps shut on the first body that steps into its trigger area
/// (not on layers 4 and 7, not kinematic, not another trap): it jumps with a clack, holds the body
/// with a fixed joint and stops colliding with it; a limb takes a blow of `damage` where it is
/// nearest and loses its bone, a breakable takes `damage`. Activated (the message "Active", a wire
/// or the held trigger) it re-opens and lets go of what it holds 0.4 s later; a second activation
/// within 2 s of the last does nothing. It counts as open while its first jaw stands in the open
/// pose (at the trap's own angle), which the animator reaches after "Activate".
#include <vector>

#include "mechanics/Mechanic.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/time/Routine.h"

class Trap : public Mechanic {
  COMPONENT(Trap, Mechanic)
 public:
  /// Seconds during which a new activation is ignored.
  static constexpr float kLockOut = 2;
  /// Seconds of scaled time from an activation to letting the held body go.
  static constexpr float kReleaseDelay = 0.4f;
  /// The jump the trap makes when it snaps (a force along its up axis).
  static constexpr float kJump = 1000;
  /// Layers whose objects never set a trap off.
  static constexpr int kIgnoredLayerA = 4, kIgnoredLayerB = 7;

  eng::Ref<eng::GameObject> part1, part2;
  /// Triggers "Activate" (open) and "Close".
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::Collider> thisCollider;
  float damage = 130;
  eng::AudioClipPtr closeSound;
  eng::Ref<eng::FixedJoint2D> fixedJoint;
  float ticker = kLockOut;
  /// Open and ready to snap.
  bool activated = false;
  /// Holding something.
  bool trapped = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onFrame();
  void onTriggerEnter(eng::Collider& other);
  /// Re-opens the trap and releases what it holds (ignored during the lock-out).
  void Active() override;
  /// A held trap is re-opened by each pull of the trigger.
  HeldTrigger heldTrigger() const override { return HeldTrigger::Once; }
  /// True when this collider may set the trap off now.
  bool trips(const eng::Collider& other) const;

 private:
  void snap(eng::Collider& other);
  /// The trap's jaws and plate: the colliders that stop colliding with what it holds.
  std::vector<eng::Collider*> ownColliders() const;
  eng::Routine release(std::vector<eng::Ref<eng::Collider>> held);
  /// The activation input of the last frame (a wire opens the trap when it switches on).
  float lastInput_ = 0;
};
