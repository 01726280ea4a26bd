#pragma once
/// Rigidbody2D: the object becomes a rigid body moved by the physics step. Its colliders (on the
/// object or on descendants without a body) give it shape. Angles are degrees, angular velocity
/// degrees per second; position and rotation follow the object's Transform both ways.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/FieldEnums.h"

class b2Body;

namespace eng {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode { Discrete, Continuous };
enum class SleepMode { NeverSleep, StartAwake, StartAsleep };
enum class ForceMode { Force, Impulse };

template <>
struct FieldTraits<BodyType> {
  static constexpr std::array<const char*, 3> names{"Dynamic", "Kinematic", "Static"};
  static Json write(const BodyType& v, FieldWriter&) { return NamedEnumTraits<BodyType, 3>::write(v, names); }
  static bool read(BodyType& v, const Json& j, FieldReader&) { return NamedEnumTraits<BodyType, 3>::read(v, j, names); }
};
template <>
struct FieldTraits<CollisionDetectionMode> {
  static constexpr std::array<const char*, 2> names{"Discrete", "Continuous"};
  static Json write(const CollisionDetectionMode& v, FieldWriter&) {
    return NamedEnumTraits<CollisionDetectionMode, 2>::write(v, names);
  }
  static bool read(CollisionDetectionMode& v, const Json& j, FieldReader&) {
    return NamedEnumTraits<CollisionDetectionMode, 2>::read(v, j, names);
  }
};
template <>
struct FieldTraits<SleepMode> {
  static constexpr std::array<const char*, 3> names{"NeverSleep", "StartAwake", "StartAsleep"};
  static Json write(const SleepMode& v, FieldWriter&) { return NamedEnumTraits<SleepMode, 3>::write(v, names); }
  static bool read(SleepMode& v, const Json& j, FieldReader&) { return NamedEnumTraits<SleepMode, 3>::read(v, j, names); }
};

class Rigidbody2D : public Component {
  COMPONENT(Rigidbody2D, Component)
 public:
  /// Everything the game sets; compared with what was applied to find changes made through fields.
  struct Settings {
    BodyType bodyType = BodyType::Dynamic;
    float mass = 1;
    /// Mass = area of the (non-trigger) shapes at density 1.
    bool useAutoMass = false;
    /// Local centre of mass; none = the centroid of the shapes.
    std::optional<Vec2> centerOfMass;
    /// Rotational inertia about the centre of mass; none = from the shapes, scaled to the mass.
    std::optional<float> inertia;
    float gravityScale = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;
    CollisionDetectionMode collisionDetection = CollisionDetectionMode::Discrete;
    SleepMode sleepMode = SleepMode::StartAwake;
    bool operator==(const Settings&) const = default;
  };

  Rigidbody2D() = default;
  /// A copy carries the settings, not the body nor its motion.
  Rigidbody2D(const Rigidbody2D& o);
  ~Rigidbody2D() override;
  void visit(FieldVisitor& v) override;
  static void describe(TypeInfo& t) {
    t.priority = -30;
    t.mirrorsFields = true;  // its settings are compared with what was applied to the body
  }
  void onEnable();
  void onDisable();
  void onDestroy();

  BodyType bodyType() const { return s_.bodyType; }
  /// Switches the body type at run time (mass, centre and inertia are kept).
  void setBodyType(BodyType t);
  bool isKinematic() const { return s_.bodyType == BodyType::Kinematic; }
  bool isStatic() const { return s_.bodyType == BodyType::Static; }

  /// The mass the game set (or the automatic one when useAutoMass), whatever the body type.
  float mass() const;
  /// Refuses a mass that is not a positive finite number (with a log line).
  void setMass(float m);
  bool useAutoMass() const { return s_.useAutoMass; }
  void setUseAutoMass(bool on);
  /// Local centre of mass in use (the set one, or the centroid of the shapes).
  Vec2 centerOfMass() const;
  void setCenterOfMass(Vec2 local);
  /// Back to the centroid of the shapes.
  void resetCenterOfMass();
  Vec2 worldCenterOfMass() const;
  /// Rotational inertia about the centre of mass in use.
  float inertia() const;
  void setInertia(float i);
  void resetInertia();

  float gravityScale() const { return s_.gravityScale; }
  void setGravityScale(float g);
  float drag() const { return s_.drag; }
  void setDrag(float d);
  float angularDrag() const { return s_.angularDrag; }
  void setAngularDrag(float d);
  bool freezeRotation() const { return s_.freezeRotation; }
  void setFreezeRotation(bool on);
  CollisionDetectionMode collisionDetection() const { return s_.collisionDetection; }
  /// Continuous collision also against other moving bodies (projectiles, fast objects); costly.
  void setCollisionDetection(CollisionDetectionMode m);
  SleepMode sleepMode() const { return s_.sleepMode; }
  void setSleepMode(SleepMode m);

  Vec2 velocity() const;
  void setVelocity(Vec2 v);
  /// Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degPerSec);
  /// Velocity of the body at a world point.
  Vec2 pointVelocity(Vec2 worldPoint) const;

  /// World position of the body's origin (the object's position).
  Vec2 position() const;
  /// The body's angle in degrees, not wrapped (the Transform's rotation is the same angle in 0..360).
  float rotation() const;
  /// Moves the body (and the object) at once.
  void setPosition(Vec2 p);
  void setRotation(float deg);
  /// Moves the body to this position at the next physics step.
  void movePosition(Vec2 p);
  /// Turns the body to this angle at the next physics step.
  void moveRotation(float deg);

  /// A force (N) applied over the next step, or an impulse (N·s) applied at once, at the centre of mass.
  void addForce(Vec2 f, ForceMode mode = ForceMode::Force);
  /// The same with the force given in the body's own axes.
  void addRelativeForce(Vec2 localF, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec2 f, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
  /// Torque in N·m (or an angular impulse in N·m·s).
  void addTorque(float t, ForceMode mode = ForceMode::Force);

  bool isAwake() const;
  void wakeUp();
  void sleep();
  /// True when the body exists in the world and takes part in the step.
  bool isSimulated() const;
  /// The colliders attached to this body, in the order they were attached.
  const std::vector<Collider*>& attachedColliders() const { return colliders_; }

  const Settings& settings() const { return s_; }

 private:
  friend class Collider;
  friend class Joint;
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  bool canChange(const char* what) const;
  void ensureBody();
  void destroyBody();
  /// Pushes changed settings to the body.
  void refresh();
  /// Mass, centre and inertia onto the body (Box2D resets them on type and fixture changes).
  void applyMass();
  /// Body pose from the Transform, keeping the body angle continuous.
  void pullTransform();
  void adoptColliders();

  Settings s_, applied_;
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::vector<Collider*> colliders_;
  std::optional<Vec2> movePos_;
  std::optional<float> moveRot_;
  bool dying_ = false, watching_ = false, halfKick_ = false;
  // write-back bookkeeping
  Rigidbody2D* parentBody_ = nullptr;
  GameObject* cachedParent_ = nullptr;
  int depth_ = 0;
  long writeStamp_ = -1;
  float lastX_ = 0, lastY_ = 0, lastAngle_ = 0;
};

}  // namespace eng
