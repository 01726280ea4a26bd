#pragma once
/// Properties: the physical state every interactive object carries beyond what the physics engine
/// keeps: temperature and fire, freezing, gravity, switched-off collider pairs, the user's links
/// starting at the object, its decals, its own sprite material and the full sizes of its colliders
/// (kept so that they can be shrunk by a fixed margin in world units whatever the object's scale).
#include <memory>
#include <string>
#include <vector>

#include "constraints/Constraint.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/core/Record.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"

class HumanController;
class Wear;

/// Two colliders whose collision an object has switched off.
struct CollidersPair : eng::Record {
  eng::Ref<eng::Collider> collider, otherCollider;
  CollidersPair() = default;
  CollidersPair(eng::Collider* a, eng::Collider* b) : collider(a), otherCollider(b) {}
  void visit(eng::FieldVisitor& v) override {
    v("collider", collider);
    v("otherCollider", otherCollider);
  }
  /// Names the same ignore: both colliders match, in the same order.
  bool same(const eng::Collider* a, const eng::Collider* b) const {
    return collider.get() == a && otherCollider.get() == b;
  }
};

class Properties : public eng::Component {
  COMPONENT(Properties, eng::Component)
 public:
  /// Margin by which box and polygon colliders stay inside their full size, in world units.
  static constexpr float kColliderMargin = 0.0191855f;
  /// The smallest box side, in world units.
  static constexpr float kMinBoxSide = 0.003f;
  /// Decals an object keeps before the oldest fades out.
  static constexpr int kMaxDecals = 10;

  std::vector<CollidersPair> collidersPairs;
  /// Child renderers that keep their own material.
  std::vector<eng::Ref<eng::SpriteRenderer>> materialIgnoreList;
  std::vector<Constraint> constraints;
  /// Decals painted on this object, oldest first.
  std::vector<eng::Ref<eng::GameObject>> decals;
  /// The object's own joints (those that are not the joint of a constraint).
  std::vector<eng::Ref<eng::Joint>> joints;
  eng::Ref<HumanController> humanController;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  eng::Ref<eng::SortingGroup> sortingGroup;
  eng::Ref<eng::SpriteMask> spriteMask;
  /// The human limb holding this object.
  eng::Ref<eng::GameObject> takenBy;
  /// Where a hand holds this object; the object itself by default.
  eng::Ref<eng::GameObject> grabTransform;
  /// This object's own clone of the world sprite material (glow, frost and char values).
  std::shared_ptr<eng::Material> thisMaterial;
  std::shared_ptr<eng::Texture> meltMap;
  /// Outline used for the decal mask instead of the object's own sprite.
  std::shared_ptr<eng::Sprite> decalMask;
  eng::Vec3 lastVelocity;
  eng::Vec3 velocity;
  int decalsCount = 0;
  int objectId = 0;
  std::string childName;
  float temperature = 20;
  float fireTicker = 0;
  bool ignoreDecals = false;
  bool canBeActivated = false;
  bool canBeTaken = false;
  bool isOnFire = false;
  bool levitate = false;
  bool canGlow = true;
  bool canBurn = true;
  bool gravity = true;
  bool freezed = false;
  eng::Ref<eng::Rigidbody2D> rb;
  std::vector<eng::Ref<eng::Collider>> collidersInChildrenWithoutProperties;
  eng::Ref<eng::GameObject> thisFire;
  std::vector<eng::Ref<eng::SpriteRenderer>> spriteRenderersInChildren;
  std::vector<eng::Ref<Properties>> propertiesInCollision;
  eng::Ref<Wear> wearScript;
  std::vector<eng::Vec2> originalBoxCollidersSizes;
  std::vector<std::vector<eng::Vec2>> originalPolygonCollidersPoints;
  eng::Vec3 lastPos;
  eng::Vec3 lastLossyScale;
  int layer = -1;
  float lastTemperature = 20;
  bool isUnderWater = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  void onCreate();
  void onEnable();
  void onStart();
  void onFrame();
  void onStep();
  void onContactBegin(const eng::Collision& c);
  void onContactEnd(const eng::Collision& c);
  void onTriggerEnter(eng::Collider& other);
  void onTriggerStay(eng::Collider& other);
  void onTriggerExit(eng::Collider& other);
  void onJointBreak(eng::Joint& j);

  // ---- freezing, layers, bodies, joints ----
  /// Makes the body static (stopping it first); without a body, freezes the root's Properties.
  void Freeze();
  /// Makes the body dynamic and wakes it; without a body, unfreezes the root's Properties.
  void Unfreeze();
  bool GetFreeze() const { return freezed; }
  int GetStartLayer() const { return layer; }
  /// Records the current layer as the starting layer unless one is recorded.
  void GetLayer();
  void GetRigidBody();
  /// The object's joints minus the joints of its constraints.
  void GetJoints();
  /// Appends the colliders of direct children that carry no Properties of their own.
  void GetCollidersInChildrenWithoutProperties();
  /// Removes the first constraint record whose joint is this one.
  void RemoveConstraint(const eng::Joint* joint);

  // ---- collision ignores ----
  /// Switches off collision between two colliders and records the pair.
  void AddCollidersIgnore(eng::Collider* collider, eng::Collider* otherCollider);
  /// Switches it back on and forgets the pair.
  void RemoveCollidersIgnore(eng::Collider* collider, eng::Collider* otherCollider);
  /// Forgets pairs of which a collider no longer exists.
  void UpdateIgnores();
  /// Switches every recorded pair off again in the physics engine.
  void ResetCollidersIgnores();
  /// Moves the object and its children without Properties to layer 31 for two physics steps.
  void PasteCollisions();

  // ---- collider sizes ----
  /// Records the present sizes of the box and polygon colliders.
  void GetOriginalSizes();
  /// Records them grown by the margin (for colliders drawn at their shrunk size).
  void SetOriginalColliderSize();
  /// Shrinks the colliders from their recorded sizes by the margin at the present scale.
  void ResizeColliders();

  // ---- material ----
  /// Gives the object (and its child renderers) a fresh clone of the world sprite material.
  void SetMaterial();
  /// Puts `meltMap` (point sampled) into the material's glow map.
  void SetGlowMap();
  /// How charred the surface is, 0 to 1.
  float burnScale() const;

  // ---- decals ----
  /// Makes the mask and sorting group decals need, then counts in localDecal if given.
  void Paint(eng::GameObject* localDecal);
  /// Fades out the oldest decal when more than ten are on the object.
  void CheckDecals();
  /// Kills decals closer than 0.1 units to a world point.
  void CheckCloseDecals(eng::Vec2 position);
  /// Fades out and forgets every decal.
  void ClearDecals();

  // ---- heat and fire ----
  /// Sets the object on fire (when it can burn and is not charred or cooling off).
  void Ignite();
  /// Puts out the fire; it cannot catch again for 5 s.
  void Extinguish();
  /// Chars the surface by scale (0 to 1 in all).
  void Burn(float scale);
  /// Looks and fire that follow a change of temperature.
  void OnTemperatureChanged();
  /// The per-frame temperature drift, change handling and burning.
  void ThermalUpdate();

 private:
  struct SizedColliders {
    std::vector<eng::BoxCollider2D*> boxes;
    std::vector<eng::PolygonCollider2D*> polygons;
  };
  SizedColliders sizedColliders() const;
  std::vector<Properties*> humanParts();
  void slowUpdate();
  void hotContact(Properties& other, const eng::Collision& c);
  void setFloat(const char* prop, float v);
  eng::Routine restoreLayerAfterSteps();
  void updateContinuousCollision();
};
