#pragma once
/// RopeCollider: the touch area by which the delete kind of the constraint tool picks a line-shaped
/// link. The area (tagged "Constraint") sits at the middle of the line and is shown only while the
/// tool deletes. When the area is gone (deleted, or undone) the link goes with it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

class ConstraintController;
namespace eng {
class Camera;
}

class RopeCollider : public eng::Component {
  COMPONENT(RopeCollider, eng::Component)
 public:
  /// The touch area: a collider and a rigid body, tagged "Constraint".
  eng::Ref<eng::GameObject> coll;
  /// The link's line.
  eng::Ref<eng::LineRenderer> line;
  /// Taken when it starts.
  eng::Ref<ConstraintController> controller;
  eng::Ref<eng::Camera> mainCamera;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

  /// The middle of the line: its point count/2 when it has more than two, else the two's midpoint.
  static bool middleOf(const eng::LineRenderer& line, eng::Vec2& out);

 private:
  void placeArea();
  /// Shows or hides the area, and keeps it at the line's middle while shown.
  [[gnu::noinline]] void update(bool show);
  /// Whether the area was last shown (it starts hidden), so a hidden area is not touched again.
  bool shown_ = false;
};
