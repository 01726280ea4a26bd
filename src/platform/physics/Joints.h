#pragma once
/// Joints hold the object's body to a connected body, or to the world when none is set. The
/// anchor is in the object's local space, the connected anchor in the connected body's local
/// space (world space when connected to the world). A joint whose connected body is destroyed
/// stays, connected to nothing, with no effect. Angles are degrees.
#include <limits>

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody2D.h"

class b2Body;
class b2Joint;
class b2World;

namespace eng {

class Joint : public Component {
  COMPONENT(Joint, Component)
 public:
  Joint() = default;
  /// A copy has the settings, not the Box2D joint.
  Joint(const Joint& o);
  ~Joint() override;
  void visit(FieldVisitor& v) override;
  static void describe(TypeInfo& t) {
    t.priority = -10;
    t.mirrorsFields = true;
  }
  void onEnable();
  void onDisable();

  /// The body of this joint's object.
  Rigidbody2D* attachedRigidbody() const;
  /// Null for the world, and also once the connected body is destroyed.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  /// Connects to another body (null: to the world); rebuilds the joint.
  void setConnectedBody(Rigidbody2D* rb);
  /// True when the connected body was set and has since been destroyed.
  bool connectedBodyLost() const { return !connectedBody_.isUnset() && !connectedBody_.get(); }

  Vec2 anchor() const { return anchor_; }
  void setAnchor(Vec2 local);
  Vec2 connectedAnchor() const { return connectedAnchor_; }
  /// Sets the connected anchor literally (switches autoConfigureConnectedAnchor off).
  void setConnectedAnchor(Vec2 p);
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  /// When on, the connected anchor is taken where the anchor is at creation, so nothing jumps.
  void setAutoConfigureConnectedAnchor(bool on);
  /// Whether the two joined bodies collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void setEnableCollision(bool on);
  /// The joint breaks when its reaction force (N) or torque (N·m) goes above these after a step.
  float breakForce() const { return breakForce_; }
  void setBreakForce(float f) { breakForce_ = f; }
  float breakTorque() const { return breakTorque_; }
  void setBreakTorque(float t) { breakTorque_ = t; }

  /// Force the joint applied on this object's body in the last step (N); zero when inactive.
  Vec2 reactionForce() const;
  float reactionTorque() const;
  /// True while the joint acts in the world.
  bool isActive() const { return joint_ != nullptr; }
  bool isBroken() const { return broken_; }
  /// World position of the anchor and of the connected anchor.
  Vec2 worldAnchor() const;
  Vec2 worldConnectedAnchor() const;

 protected:
  struct Frame {
    b2Body* a = nullptr;  // the connected body or the world's ground
    b2Body* b = nullptr;  // this object's body
    Vec2 worldA, worldB;  // connected anchor and anchor in world space
  };
  /// Makes the Box2D joint (collideConnected must stay true: the switch lives in our filter).
  virtual b2Joint* build(b2World&, const Frame&) { return nullptr; }
  /// Pushes the settings that can change without rebuilding onto the live joint.
  virtual void applyLive() {}
  /// True when a setting changed that needs a rebuild (fields set directly).
  virtual bool rebuildNeeded() const { return false; }
  /// True when a live setting differs from what was applied.
  virtual bool liveChanged() const { return false; }
  virtual void markApplied() {}
  /// A body's mass changed: springs and targets recompute their stiffness.
  virtual void massChanged() {}
  /// True when the joint may be made with this pair of bodies (a target needs a dynamic body).
  virtual bool usesConnectedBody() const { return true; }
  bool canChange(const char* what) const;
  /// After a setter changed a live setting: hands the settings to the Box2D joint when it exists
  /// and the world may change now (what names the change in the world's refusal).
  void applyChange(const char* what);
  /// The setters of numbers that must be finite, at least 0 and at most most: sets field and
  /// applies it; a refused value keeps the field and is logged (false).
  bool setNonNegative(float& field, float v, float most, const char* name, const char* what);
  /// True when v is finite and within [lo, hi]. Otherwise false, and the value is logged with the
  /// field's name and the object's: values from files reach Box2D only through these checks.
  bool usable(float v, float lo, float hi, const char* name);
  /// A point whose coordinates are finite and within bound.
  bool usable(Vec2 v, float bound, const char* name);
  /// Destroys and remakes the Box2D joint (no break is reported).
  void rebuild();
  void refuse(const std::string& why);
  b2Joint* joint_ = nullptr;
  PhysicsWorld* world_ = nullptr;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  friend class Rigidbody2D;
  void tryBuild();
  void destroyJoint();
  void refresh();
  Ref<Rigidbody2D> connectedBody_;
  Vec2 anchor_{}, connectedAnchor_{};
  bool autoConnectedAnchor_ = true, enableCollision_ = false;
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  // what the joint was built from
  Ref<Rigidbody2D> builtBody_;
  Vec2 builtAnchor_{}, builtConnectedAnchor_{};
  bool builtAuto_ = true, builtCollision_ = false;
  bool broken_ = false, registered_ = false;
  std::string lastRefusal_;
};

/// A pin about the anchor, with angle limits and a motor.
class HingeJoint2D : public Joint {
  COMPONENT(HingeJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  float lowerAngle() const { return lower_; }
  float upperAngle() const { return upper_; }
  /// Refuses lower above upper (with a log line).
  void setLimits(float lowerDeg, float upperDeg);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  /// Speed in degrees per second and the torque (N·m) it may use.
  void setMotor(float speedDeg, float maxTorque);
  float motorSpeed() const { return motorSpeed_; }
  float maxMotorTorque() const { return maxMotorTorque_; }
  /// This body's angle minus the connected body's, minus the reference angle (degrees).
  float referenceAngle() const { return referenceAngle_; }
  void setReferenceAngle(float deg);
  /// Current joint angle in degrees (within ±180 of the reference when made).
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool rebuildNeeded() const override { return referenceAngle_ != builtRef_; }
  bool liveChanged() const override;
  void markApplied() override;

 private:
  /// The angle limits are in range and in order (limits in use that are not are logged).
  bool limitsUsable();
  bool useLimits_ = false, useMotor_ = false;
  float lower_ = 0, upper_ = 359, motorSpeed_ = 0, maxMotorTorque_ = 10000, referenceAngle_ = 0;
  float builtRef_ = 0;
  bool aLimits_ = false, aMotor_ = false;
  float aLower_ = 0, aUpper_ = 0, aSpeed_ = 0, aTorque_ = 0;
};

/// Keeps the anchors at a distance: fixed, or at most that far (a rope).
class DistanceJoint2D : public Joint {
  COMPONENT(DistanceJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  float distance() const { return distance_; }
  void setDistance(float d);
  bool autoConfigureDistance() const { return autoDistance_; }
  void setAutoConfigureDistance(bool on) { autoDistance_ = on; }
  bool maxDistanceOnly() const { return maxOnly_; }
  void setMaxDistanceOnly(bool on);
  /// Present distance between the anchors.
  float currentDistance() const;

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool liveChanged() const override { return distance_ != aDistance_ || maxOnly_ != aMaxOnly_; }
  void markApplied() override {
    aDistance_ = distance_;
    aMaxOnly_ = maxOnly_;
  }

 private:
  float distance_ = 1, aDistance_ = -1;
  bool autoDistance_ = true, maxOnly_ = false, aMaxOnly_ = false;
};

/// A spring between the anchors with a frequency (Hz) and damping ratio; frequency 0 is rigid.
class SpringJoint2D : public Joint {
  COMPONENT(SpringJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  float distance() const { return distance_; }
  void setDistance(float d);
  bool autoConfigureDistance() const { return autoDistance_; }
  void setAutoConfigureDistance(bool on) { autoDistance_ = on; }
  float frequency() const { return frequency_; }
  void setFrequency(float hz);
  float dampingRatio() const { return damping_; }
  void setDampingRatio(float r);

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool liveChanged() const override {
    return distance_ != aDistance_ || frequency_ != aFrequency_ || damping_ != aDamping_;
  }
  void markApplied() override {
    aDistance_ = distance_;
    aFrequency_ = frequency_;
    aDamping_ = damping_;
  }
  void massChanged() override { applyLive(); }

 private:
  /// Distance, frequency and damping in range (what is not is logged).
  bool springUsable();
  float distance_ = 1, frequency_ = 1, damping_ = 0;
  float aDistance_ = -1, aFrequency_ = -1, aDamping_ = -1;
  bool autoDistance_ = true;
};

/// Holds the two bodies in their relative pose at creation (rigid, or soft with a frequency).
class FixedJoint2D : public Joint {
  COMPONENT(FixedJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  float frequency() const { return frequency_; }
  void setFrequency(float hz);
  float dampingRatio() const { return damping_; }
  void setDampingRatio(float r);

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool liveChanged() const override { return frequency_ != aFrequency_ || damping_ != aDamping_; }
  void markApplied() override {
    aFrequency_ = frequency_;
    aDamping_ = damping_;
  }
  void massChanged() override { applyLive(); }

 private:
  /// A usable frequency above 0 with a usable damping ratio: the joint is soft.
  bool softness();
  float frequency_ = 0, damping_ = 0, aFrequency_ = -1, aDamping_ = -1;
};

/// Lets the body slide along a line at a world angle (fixed at creation), with limits and a motor.
class SliderJoint2D : public Joint {
  COMPONENT(SliderJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  float angle() const { return angle_; }
  void setAngle(float deg);
  bool useLimits() const { return useLimits_; }
  void setUseLimits(bool on);
  float lowerTranslation() const { return lower_; }
  float upperTranslation() const { return upper_; }
  void setLimits(float lower, float upper);
  bool useMotor() const { return useMotor_; }
  void setUseMotor(bool on);
  void setMotor(float speed, float maxForce);
  float jointTranslation() const;
  float jointSpeed() const;

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool rebuildNeeded() const override { return angle_ != builtAngle_; }
  bool liveChanged() const override;
  void markApplied() override;

 private:
  /// The translation limits are in range and in order (limits in use that are not are logged).
  bool limitsUsable();
  float angle_ = 0, builtAngle_ = 0;
  bool useLimits_ = false, useMotor_ = false;
  float lower_ = 0, upper_ = 0, motorSpeed_ = 0, maxMotorForce_ = 10000;
  bool aLimits_ = false, aMotor_ = false;
  float aLower_ = 0, aUpper_ = 0, aSpeed_ = 0, aForce_ = 0;
};

/// Resists relative motion up to a maximum force and torque (top-down friction, brakes).
class FrictionJoint2D : public Joint {
  COMPONENT(FrictionJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  float maxForce() const { return maxForce_; }
  void setMaxForce(float f);
  float maxTorque() const { return maxTorque_; }
  void setMaxTorque(float t);

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool liveChanged() const override { return maxForce_ != aForce_ || maxTorque_ != aTorque_; }
  void markApplied() override {
    aForce_ = maxForce_;
    aTorque_ = maxTorque_;
  }

 private:
  float maxForce_ = 1, maxTorque_ = 1, aForce_ = -1, aTorque_ = -1;
};

/// Pulls the anchor towards a world target like a spring (frequency, damping) up to a maximum
/// force. Needs a dynamic body; never connected to another body.
class TargetJoint2D : public Joint {
  COMPONENT(TargetJoint2D, Joint)
 public:
  void visit(FieldVisitor& v) override;
  Vec2 target() const { return target_; }
  /// Sets the target (switches autoConfigureTarget off).
  void setTarget(Vec2 world);
  bool autoConfigureTarget() const { return autoTarget_; }
  void setAutoConfigureTarget(bool on) { autoTarget_ = on; }
  float frequency() const { return frequency_; }
  void setFrequency(float hz);
  float dampingRatio() const { return damping_; }
  void setDampingRatio(float r);
  float maxForce() const { return maxForce_; }
  void setMaxForce(float f);

 protected:
  b2Joint* build(b2World&, const Frame&) override;
  void applyLive() override;
  bool liveChanged() const override {
    return target_ != aTarget_ || frequency_ != aFrequency_ || damping_ != aDamping_ || maxForce_ != aForce_;
  }
  void markApplied() override {
    aTarget_ = target_;
    aFrequency_ = frequency_;
    aDamping_ = damping_;
    aForce_ = maxForce_;
  }
  void massChanged() override { applyLive(); }
  bool usesConnectedBody() const override { return false; }

 private:
  /// Frequency and damping in range (what is not is logged).
  bool springUsable();
  Vec2 target_{}, aTarget_{};
  bool autoTarget_ = true;
  float frequency_ = 5, damping_ = 1, maxForce_ = 1000;
  float aFrequency_ = -1, aDamping_ = -1, aForce_ = -1;
};

}  // namespace eng
