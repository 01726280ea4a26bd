#pragma once
/// Colliders give shape to the nearest body at or above their object (a Rigidbody2D), or to a
/// private static body when there is none. Shapes are in the object's local space: the world
/// scale of the object, mirroring included, is baked into them and followed when it changes.
/// Contact and trigger hooks go to the components of the collider's object and of its body's
/// object, after the step. When a collider is disabled or destroyed its touching pairs end at
/// the next step's reports; a trigger exit whose other collider was destroyed is not delivered
/// (there is no collider left to hand over), while a contact end arrives with otherCollider null.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsMaterial.h"

class b2Body;
class b2Fixture;

namespace eng {

class Rigidbody2D;
class PhysicsWorld;
struct ContactFilter2D;

class Collider : public Component {
  COMPONENT(Collider, Component)
 public:
  Collider();
  /// A copy has the same settings and a new identity (its own place in the creation order).
  Collider(const Collider& o);
  ~Collider() override;
  void visit(FieldVisitor& v) override;
  static void describe(TypeInfo& t) {
    t.priority = -20;
    t.mirrorsFields = true;
  }
  void onEnable();
  void onDisable();
  void onDestroy();

  bool isTrigger() const { return isTrigger_; }
  /// Switches between solid and trigger; touching pairs end and begin again in the new kind.
  void setTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o);
  /// Name of the physics material ("" for none).
  const std::string& materialName() const { return material_; }
  /// The material in use, or null when the name is empty or unknown.
  const PhysicsMaterial* sharedMaterial() const;
  void setSharedMaterial(const std::string& name);

  /// The body this collider gives shape to (null when it is attached to a private static body or none).
  Rigidbody2D* attachedRigidbody() const { return rb_; }
  /// True when the collider is in the world with at least one shape.
  bool isAttached() const { return !fixtures_.empty(); }
  /// Number of convex pieces in the world (a capsule has three, a concave polygon several).
  int shapeCount() const { return int(fixtures_.size()); }
  /// Nearest point of the collider's outline to a world point (the point itself when inside).
  Vec2 closestPoint(Vec2 worldPoint) const;
  /// World bounding box (polygon pieces include Box2D's 0.01 skin).
  Rect bounds() const;
  /// True when the world point lies inside the collider.
  bool overlapPoint(Vec2 worldPoint) const;
  /// True while this collider and the other are in contact (or overlap, for triggers).
  bool isTouching(const Collider& other) const;
  /// Place in the creation order of colliders (queries report in this order).
  uint32_t serial() const { return serial_; }

  struct Piece {
    bool circle = false;
    Vec2 center;      // circle
    float radius = 0;  // circle
    std::vector<Vec2> points;  // convex polygon, any winding
  };

 protected:
  /// Pieces in body space, given the map from the collider object's local space to the body's
  /// frame. False (with a reason) when the shape is unusable; pieces failing Box2D's checks are
  /// dropped by the caller.
  virtual bool buildPieces(const Affine2& toBody, std::vector<Piece>& out, std::string& why) const;
  /// True when the shape fields differ from what was last built.
  virtual bool shapeChanged() const { return false; }
  virtual void shapeBuilt() {}
  /// Re-bakes the shape after a change of a shape field (in place when the piece count allows).
  void refreshShape();

 private:
  friend class Rigidbody2D;
  friend class PhysicsWorld;
  friend struct PhysicsWorldImpl;
  Rigidbody2D* findBody() const;
  Affine2 toBodySpace() const;
  void attach();
  void detach();
  void reattach() {
    detach();
    attach();
  }
  void createFixtures();
  void destroyFixtures();
  /// Re-bakes the shapes; in place unless forced or the pieces no longer match the fixtures.
  void rebake(bool force);
  /// Gives the fixtures fresh broad-phase boxes for their current shapes (the body must hold
  /// only this collider's fixtures).
  void refitBoxes();
  /// Called when the object (or an ancestor) was moved by game code.
  void transformChanged();
  /// Pushes changed settings (fields set directly, e.g. from the console).
  void refresh();
  bool makePieces(const Affine2& R, std::vector<Piece>& pieces);
  void refuse(const std::string& why);

  Vec2 offset_{};
  bool isTrigger_ = false;
  std::string material_;
  // what the fixtures were built from
  Vec2 builtOffset_{};
  bool builtTrigger_ = false;
  std::string builtMaterial_;
  Affine2 builtR_{};

  uint32_t serial_ = 0;
  Rigidbody2D* rb_ = nullptr;
  b2Body* body_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  std::vector<b2Fixture*> fixtures_;
  std::string lastRefusal_;
  int cachedLayer_ = 0;
  // Which stay hooks the collider's objects have, and the component lists it was read from.
  mutable uint64_t listenKey_ = ~0ull;
  mutable uint8_t listenMask_ = 0;
  // The components with stay hooks themselves (1 contact, 2 trigger), the collider's object's
  // first, as of the component-list edit count listenEdits_ and the body listenBody_.
  struct StayListener {
    Component* c;
    uint8_t mask;
    bool onBody;  // on the body's object rather than the collider's own
  };
  mutable std::vector<StayListener> stayListeners_;
  mutable uint64_t listenEdits_ = ~0ull;
  mutable const Rigidbody2D* listenBody_ = nullptr;
  int ignoreCount_ = 0;
  bool watching_ = false, registered_ = false;
};

class BoxCollider2D : public Collider {
  COMPONENT(BoxCollider2D, Collider)
 public:
  void visit(FieldVisitor& v) override;
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);

 protected:
  bool buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const override;
  bool shapeChanged() const override { return size_ != built_; }
  void shapeBuilt() override { built_ = size_; }

 private:
  Vec2 size_{1, 1}, built_{1, 1};
};

class CircleCollider2D : public Collider {
  COMPONENT(CircleCollider2D, Collider)
 public:
  void visit(FieldVisitor& v) override;
  float radius() const { return radius_; }
  void setRadius(float r);

 protected:
  bool buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const override;
  bool shapeChanged() const override { return radius_ != built_; }
  void shapeBuilt() override { built_ = radius_; }

 private:
  float radius_ = 0.5f, built_ = 0.5f;
};

/// A rectangle with round ends: vertical when its width is below its height, else horizontal.
class CapsuleCollider2D : public Collider {
  COMPONENT(CapsuleCollider2D, Collider)
 public:
  void visit(FieldVisitor& v) override;
  Vec2 size() const { return size_; }
  void setSize(Vec2 s);
  bool isVertical() const { return std::fabs(size_.x) < std::fabs(size_.y); }

 protected:
  bool buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const override;
  bool shapeChanged() const override { return size_ != built_; }
  void shapeBuilt() override { built_ = size_; }

 private:
  Vec2 size_{0.5f, 1}, built_{0.5f, 1};
};

/// One outline of any number of points, convex or concave (split into convex pieces).
class PolygonCollider2D : public Collider {
  COMPONENT(PolygonCollider2D, Collider)
 public:
  void visit(FieldVisitor& v) override;
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> pts);
  /// The convex pieces of the outline in local space (empty when the outline is unusable).
  const std::vector<std::vector<Vec2>>& localPieces() const;

 protected:
  bool buildPieces(const Affine2& R, std::vector<Piece>& out, std::string& why) const override;
  bool shapeChanged() const override { return points_ != built_; }
  void shapeBuilt() override { built_ = points_; }

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}, built_;
  mutable std::vector<Vec2> splitFrom_;
  mutable std::vector<std::vector<Vec2>> pieces_;
  mutable std::string splitWhy_;
  mutable bool split_ = false;
};

}  // namespace eng
