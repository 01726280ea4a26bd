#pragma once
/// BladeScript: a knife, sword, spear or axe that stabs. Driven point-first into wood, flesh or
/// fruit it sticks: the stabbed body may then only slide along the blade's axis, braked by
/// friction, and while it is stuck the blade's solid colliders pass through it and wound it where
/// they touch. The stuck body comes free when it leaves the blade's trigger area; joints to a body
/// that was destroyed are cleaned up at the next physics step.
///
/// The set-up: the component sits on the item's root (the object with the rigid body), one trigger
/// collider (usually a child at the point) reports bodies entering and leaving, and `blades` lists
/// the solid colliders that cut. Items that stab but do something else than wound (the syringe)
/// derive from it and replace `touchStuck`.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody2D.h"

class Properties;
class SoundController;

class BladeScript : public eng::Component {
  COMPONENT(BladeScript, eng::Component)
 public:
  /// The force with which a stab draws the blade and the stabbed body together.
  static constexpr float kPullForce = 200;
  /// Smallest cosine between the stab direction and the motion for a stab.
  static constexpr float kStabCosine = 0.2f;
  /// Friction force that brakes a stuck body sliding along the blade.
  static constexpr float kSlideFriction = 5;

  /// Bodies the blade is stuck in, oldest first.
  std::vector<eng::Ref<eng::Rigidbody2D>> hitObjects;
  /// The blade's reference point; its angle orients the stab direction.
  eng::Ref<eng::GameObject> hitPos;
  /// The blade's solid colliders.
  std::vector<eng::Ref<eng::Collider>> blades;
  /// Optional: when set, a resting blade is run onto only by an object whose first collider it is.
  eng::Ref<eng::Collider> trigger;
  /// The sound bank (its stabPack), taken at start.
  eng::Ref<SoundController> soundController;
  /// Plays the stab sounds.
  eng::Ref<eng::AudioSource> source;
  /// Damage of each blade wound.
  float damage = 100;
  /// Degrees added to hitPos's angle: the blade points along rotation + 90 in hitPos's frame.
  float rotation = 0;
  /// hitPos's position, refreshed each frame.
  eng::Vec2 lastPos;
  /// The blade's own Properties (switches collider pairs off and on).
  eng::Ref<Properties> propertiesBlade;
  /// The blade body's velocity going into the last physics step.
  eng::Vec2 stepVelocity;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  void onStart();
  void onFrame();
  void onStep();
  void onTriggerEnter(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);
  void onContactBegin(const eng::Collision& c);

  /// Unit stab direction in the world: where the point goes (follows the item's mirroring).
  eng::Vec2 stabDirection() const;
  /// True while the blade is stuck in that body.
  bool isStuckIn(const eng::Rigidbody2D* body) const;
  /// The object that carries the joints of a stick (the root when it has the body, else this one).
  eng::GameObject& holder() const;

 protected:
  /// A solid blade collider began touching a body it is stuck in. The blade's rule: pass through
  /// it (blades and that collider stop colliding) and wound every limb at the contact points.
  virtual void touchStuck(const eng::Collision& c);
  /// Switches collision between every collider of `blades` and `other` off.
  void passThrough(eng::Collider& other);
  /// True when c is one of `blades` (any collider of the item counts when `blades` is empty).
  bool isBladeCollider(const eng::Collider* c) const;

 private:
  void stick(eng::Collider& other);
  void unstick(eng::Collider& other, eng::Rigidbody2D& body);
  void cleanup();
  eng::Rigidbody2D* bladeBody() const;
};
