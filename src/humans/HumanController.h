#pragma once
/// HumanController: one limb of a human ragdoll and its whole physiology: muscle strength
/// (`health`), blood, wounds, bone, pose, and the damage entry points through which every weapon
/// and hazard hurts a human. The limb's object parent is the limb it hangs from; the human's root
/// (tagged "Ragdoll") holds the pieces: child 0 is the head limb, whose subtree is the intact
/// body, and limbs torn or blown off become further children, each the top of a new piece named
/// by `rootIndex`.
///
/// Positions given to the entry points are world positions; rotations are world z angles in
/// degrees of the spray of blood. Every entry point but the contact entry does nothing on an
/// immortal limb. Health and blood run 0..100, the head's integrity 0..1500.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace eng {
class Animator;
class Collider;
class DistanceJoint2D;
class FrictionJoint2D;
class HingeJoint2D;
class Joint;
class Rigidbody2D;
struct Collision;
}  // namespace eng
class AnimationController;
class Head;
class HumanAudio;
class IsOnGround;
class Pixel;
class Properties;

class HumanController : public eng::Component {
  COMPONENT(HumanController, eng::Component)
 public:
  /// Recent damage above which a limb bursts.
  static constexpr float kBurstTicker = 20000;

  int partIndex = 0;
  float health = 100;
  float blood = 100;
  /// Target angle in degrees relative to the main limb (driven by the animation clips).
  float restRotation = 0;
  float force = 0.2f;
  std::vector<int> clothesIds;
  eng::Ref<eng::Animator> animator;
  eng::Ref<eng::HingeJoint2D> hinge;
  eng::Ref<IsOnGround> grounded, grounded2;
  eng::Ref<eng::GameObject> mainObj;
  eng::Ref<eng::GameObject> head;
  eng::Ref<Head> headScript;
  eng::Ref<eng::GameObject> BloodPuff, Flesh, PartBreak, BoneBreak, BiteEffect, FreezedBiteEffect;
  eng::Ref<eng::DistanceJoint2D> distJoint;
  bool rememberPos = false;
  bool isHead = false;
  bool hand = false;
  bool isFlashed = false;
  bool isOnEffect = false;
  bool isImmortal = false;
  bool infected = false;
  bool isBoneBreak = false;
  float damageMultiply = 1;
  float healMultiply = 0;
  float onInfectMultiply = 0;
  float damageTicker = 0;
  int rootIndex = 0;
  /// The bone's angle range in degrees (x lower, y upper) for an unmirrored human.
  eng::Vec2 boneLimits;
  eng::Ref<eng::GameObject> bloodEffect;
  eng::Ref<eng::GameObject> takenObj;
  eng::Ref<eng::GameObject> grabTransform;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Ref<HumanAudio> fxAudio;
  eng::Ref<AnimationController> animController;
  eng::Ref<Properties> properties;
  eng::Ref<eng::HingeJoint2D> takenHinge2, takenHinge1;
  eng::Ref<eng::FrictionJoint2D> frictionJoint;
  eng::Ref<HumanController> humanControllerMainObj;
  eng::Ref<eng::GameObject> originTransform;
  std::vector<eng::Vec2> healPositions;
  /// Limb-local positions of the open wounds.
  std::vector<eng::Vec2> woundsPositions;
  /// The bleeding effects of the open wounds (children of the limb tagged "Particle").
  std::vector<eng::Ref<eng::GameObject>> woundsGameObjects;
  std::vector<eng::Ref<eng::GameObject>> lastTakenObjects;
  eng::Ref<Pixel> pixel;
  /// The blood colour as it was when the limb started.
  eng::Color color{0.55f, 0.03f, 0.05f, 1};
  eng::Vec2 localDistJointPos;
  float restRotationAddition = 0;
  float hitPower = 0;
  int infectedWounds = 2;
  bool isGoreOn = true;
  bool boneIsHealing = false;
  bool woundsStopped = false;
  int painScaler = 35;
  float lastHealth = 100;
  float lastTemperature = 20;
  float particleSpawnTicker = 0;
  /// Open, bleeding wounds; every two of them drain one unit of blood a second.
  int woundCount = 0;
  float waterTicker = 0.05f;
  /// Fire damage passed to Burn so far (a record for the console and the world's tests).
  float burnTaken = 0;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  void onStart();
  void onEnable();
  void onFrame();
  void onStep();
  void onContactBegin(const eng::Collision& c);
  void onTriggerStay(eng::Collider& other);
  void onJointBreak(eng::Joint& j);

  // ---- damage entry points ----
  /// Area damage (explosions, traps, saws): blunt, no wound.
  void Hit(eng::Vec2 pos, float damage);
  /// A bullet: a bleeding wound with a puff of blood.
  void Hit(eng::Vec2 pos, float damage, float ang);
  /// A blade: a bleeding wound without a puff (the flag does not change anything).
  void Hit(eng::Vec2 pos, float damage, float ang, bool bloodPuff);
  /// A laser: a burn without a wound (the colour does not change anything).
  void HitCustomColor(eng::Vec2 pos, float damage, eng::Color colorMain);
  /// Fire damage (0.3 once a second while the limb burns).
  void Burn(float damage);
  /// The limb's own entry for a hard contact of strength `hitPower` at a world point.
  void ContactEntry(eng::Vec2 point);
  /// A hard entry into water at a speed (units per second); 15 or slower does no harm.
  void WaterEntry(float speed);

  // ---- states ----
  /// Makes the limb's whole piece immortal and fire-proof.
  void MakeImmortal();
  /// Makes the limb's whole piece unable to burn.
  void MakeFireProof();
  /// Lets the human breathe under water (when this limb is in the head's piece).
  void UnderWaterBreath();
  /// Clones the world's sound emitter under the limb and plays a clip on it.
  void PlaySound(const eng::AudioClipPtr& clip, float volume);

  // ---- wounds and bones ----
  /// Stops every bleeding of the limb and forgets its wounds.
  void StopBleeding();
  /// Breaks the bone: the hinge loses its limits, the limb dies and the head loses 300 integrity.
  void BreakBone();
  /// Sets the hinge's limits from boneLimits (mirrored for a mirrored human).
  void ResolveBones();
  /// Refills every limb of the human (every piece) and the head's integrity.
  void Regen(eng::Vec2 pos);
  /// Starts a bone-healing routine that sets a broken bone once it is back inside its range.
  void HealBone();

  // ---- healing and infection spreads ----
  /// Starts or feeds a healing spread at a limb-local point and gives back the blood colour.
  void HealPx(eng::Vec2 pos);
  /// The same, passed on from a neighbouring limb (which does not get it back).
  void HealPx(eng::Vec2 pos, eng::GameObject* origin);
  /// Starts an infection spread at a limb-local point (nothing on an infected limb).
  void InfectPx(eng::Vec2 pos);
  /// The same, passed on from a neighbouring limb.
  void InfectPx(eng::Vec2 pos, eng::GameObject* origin);
  /// The blood colour of an infected human.
  static constexpr eng::Color kInfectedBlood{0.1764f, 0, 0.349f, 1};

  // ---- hand grip ----
  /// The activation message: a hand takes the nearest light takeable object in reach, or lets go.
  void Active();
  /// Holds an object where it lies (the save loader).
  void TakeObject(eng::GameObject* obj);
  /// Reach of a hand, in world units (an object this far or farther is not taken).
  static constexpr float kGripReach = 2;
  /// Mass from which an object is too heavy to take.
  static constexpr float kGripMass = 3.5f;

  // ---- limbs leaving the body ----
  /// Destroys the limb; its child limbs fall free as new pieces.
  void Burst();
  /// The distance joint broke: the limb is torn off as a new piece.
  void TearOff();
  /// The hinge is gone: the limb and its subtree die and hang free, with a wound on the stump.
  void LoseHinge();

  // ---- lookups ----
  /// The human's root: the nearest ancestor that is not a limb.
  eng::GameObject* humanRoot() const;
  /// The head limb's controller (null when the head is gone).
  HumanController* headController() const;
  Head* headComponent() const;
  /// True when this limb is in the head's piece.
  bool inHeadPiece() const;
  /// The limb's temperature (its Properties'; the ambient one without).
  float temperature() const;
  /// The blood colour of the human: the head's, or this limb's own copy without a head.
  eng::Color bloodColor() const;
  /// Every controller of the subtree (this limb first).
  std::vector<HumanController*> subtree() const;
  /// Sets health 0 on every controller of the subtree.
  void killSubtree();
  /// Moves the limb to the end of the root's children; the subtree's rootIndex becomes its index.
  void becomePiece();

 private:
  void slowUpdate();
  void healStep();
  void infectStep();
  void spreadPaint(float progress);
  void refill();
  /// Passes a spread to the parent and to the children with a collider and a controller.
  void passSpread(bool infection);
  /// Clears the wounds and their effects (healing and infection).
  void clearWounds();
  /// Healing and infection stop acid, char and the flash.
  void clearEffects();
  eng::Routine boneHealRoutine();
  eng::Routine infectionWound();
  void releasedCheck();
  /// The object nearest to the hand that it may take, or null.
  eng::GameObject* gripCandidate() const;
  /// The two holding joints and the collision switch-off (steps shared by Active and TakeObject).
  void hold(eng::GameObject& obj, bool placedFirst);
  eng::Routine reseatRoutine();
  void temperatureReaction(float t);
  /// Counts and logs a kill when the head's health has just reached 0 (once per death).
  void countKill();
  void bleed(float dt);
  void overBendCheck();
  void twitch();
  void bloodPaint(eng::Vec2 p);
  void burstCheck();
  void wound(eng::Vec2 p, float ang, bool puff);
  void placeBleeding(eng::GameObject* effect, eng::Vec2 pos, float ang);
  void woundCap();
  void endEntry();
  void loseIntegrity(float amount);
  eng::GameObject* spawnEffect(eng::GameObject* effect, eng::Vec2 pos, float ang, eng::GameObject* parent = nullptr);
  void tint(eng::GameObject& effect, eng::Color c);
  void playSplat();
  /// Applies the pose step; false when the limb holds no pose this step.
  bool pose();
  /// Turns the body to a new angle within the next step (the limb's pose).
  void turn(eng::Rigidbody2D& body, eng::Rigidbody2D& mainBody, float angle, float k);
  /// The hinge whose motor holds this limb's pose (the head's is the main limb's).
  eng::HingeJoint2D* poseHinge() const;
  /// Lets the pose go: the limb hangs limp.
  void relax();
  template <class F>
  void paintSubtreeAndParent(F&& paint, bool parentToo);

  float slowTimer_ = 0;
};
