#pragma once
/// Force areas: each works through the trigger colliders on its own object and pushes, once per
/// physics step, every dynamic body whose collider overlaps one of them (at the body's centre of
/// mass, no falloff, the effector's own body excepted, filtered by the colliders' layers). A drag
/// slows the bodies inside (per second, like a body's own drag), so things settle in it.
#include <cstdint>

#include "platform/core/Component.h"

namespace eng {

struct PhysicsWorldImpl;

class Effector2D : public Component {
  COMPONENT(Effector2D, Component)
 public:
  void visit(FieldVisitor& v) override;
  void onEnable();
  void onDisable();
  /// Force in newtons; may be changed every step.
  float forceMagnitude() const { return forceMagnitude_; }
  void setForceMagnitude(float f) { forceMagnitude_ = f; }
  /// Layers (bit per layer) of the colliders it acts on.
  uint32_t colliderMask() const { return uint32_t(colliderMask_); }
  void setColliderMask(uint32_t m) { colliderMask_ = int32_t(m); }
  /// Linear and angular drag on the bodies inside (0: none).
  float drag() const { return drag_; }
  void setDrag(float d) { drag_ = d; }
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d) { angularDrag_ = d; }
  /// When set, forceMagnitude is an acceleration: each body is pushed by it times its own mass,
  /// so light and heavy bodies move alike (a float area that lifts a ball and a crate the same).
  bool forcePerMass() const { return forcePerMass_; }
  void setForcePerMass(bool on) { forcePerMass_ = on; }

 protected:
  friend struct PhysicsWorldImpl;
  /// The force on a body whose centre of mass is at that point (zero: nothing is done).
  virtual Vec2 forceAt(Vec2) const { return {}; }
  float forceMagnitude_ = 0;
  int32_t colliderMask_ = -1;
  float drag_ = 0, angularDrag_ = 0;
  bool forcePerMass_ = false;

 private:
  bool registered_ = false;
};

/// Pushes along one direction: forceAngle in degrees, relative to the object's rotation unless
/// useGlobalAngle.
class AreaEffector2D : public Effector2D {
  COMPONENT(AreaEffector2D, Effector2D)
 public:
  void visit(FieldVisitor& v) override;
  float forceAngle() const { return forceAngle_; }
  void setForceAngle(float deg) { forceAngle_ = deg; }
  bool useGlobalAngle() const { return useGlobalAngle_; }
  void setUseGlobalAngle(bool on) { useGlobalAngle_ = on; }

 protected:
  Vec2 forceAt(Vec2 p) const override;

 private:
  float forceAngle_ = 0;
  bool useGlobalAngle_ = false;
};

/// Pushes away from the object's position (a negative magnitude pulls towards it).
class PointEffector2D : public Effector2D {
  COMPONENT(PointEffector2D, Effector2D)
 protected:
  Vec2 forceAt(Vec2 p) const override;
};

}  // namespace eng
