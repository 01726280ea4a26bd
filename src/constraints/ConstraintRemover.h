#pragma once
/// ConstraintRemover: the bookkeeper of one link object. It knows the joint the tool added to the
/// first object (the link object's parent), removes the link when that joint or its far body goes,
/// holds rope, rod and spring joints at the rest length their renderer keeps, remembers the far
/// anchor in the first object's frame so that a copied link re-anchors itself, and takes the joint
/// and the first object's record along when the link object is destroyed.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joints.h"

class RopeRender;
class FixedRopeRender;
class FixedSpringRender;

class ConstraintRemover : public eng::Component {
  COMPONENT(ConstraintRemover, eng::Component)
 public:
  /// Which joint the link watches: 0 distance, 1 fixed, 2 spring, 3 hinge (set in the template).
  int index = 0;
  /// The far body's object, taken when the link starts.
  eng::Ref<eng::GameObject> connectedBody;
  eng::Ref<eng::DistanceJoint2D> distanceJoint2D;
  eng::Ref<eng::SpringJoint2D> springJoint2D;
  eng::Ref<eng::HingeJoint2D> hingeJoint2D;
  eng::Ref<eng::FixedJoint2D> fixedJoint2D;
  /// The link's joint, whichever kind it is.
  eng::Ref<eng::Joint> joint2D;
  /// The far anchor as a point in the first object's frame (not zero on welds and copied links).
  /// Taken when the link is copied, so the copy re-anchors where the original was.
  eng::Vec3 constraintLocalPos;
  /// The joint's distance at the last frame (distance and spring joints).
  float dist = 0;

  ConstraintRemover() = default;
  /// A copy (the link cloned with its first object) notes where the original's far anchor is.
  ConstraintRemover(const ConstraintRemover& o);
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onDestroy();

  /// The rest length the link's renderer holds (rope, straight or spring); false with none.
  bool restLength(float& out) const;

 private:
  /// Moves the connected anchor of j to the world point of constraintLocalPos on the first object.
  eng::Vec2 reanchor(eng::Joint& j);
  /// Notes the joint's distance, turns its collisions on and gives it the rest length (when the
  /// link has one) if it differs.
  template <class J>
  void follow(J& j, float rest, bool has);
  /// The far body (or the world's body, for a joint held to the world) is gone.
  bool farGone(const eng::Joint& j) const;
  /// The far anchor of a distance or spring joint in its first object's frame.
  static bool farAnchorLocal(const eng::Joint* j, eng::Vec3& out);
  eng::Ref<RopeRender> rope_;
  eng::Ref<FixedRopeRender> straight_;
  eng::Ref<FixedSpringRender> spring_;
};
