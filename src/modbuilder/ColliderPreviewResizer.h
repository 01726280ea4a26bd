#pragma once
/// ColliderPreviewResizer: the outline of one collider drawn over the edited object in its row's
/// colour, with handles the player drags: the four corners of a box, the four sides of a circle
/// or a capsule, every point of a polygon. Dragging a handle resizes the outline (no side under
/// 5 canvas units for boxes and polygons, 20 for circles and capsules) and the collider follows.
/// The lock switch hides the handles.
#include <vector>

#include "modbuilder/ColliderEdit.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"

class ColliderPreviewResizer : public eng::Component {
  COMPONENT(ColliderPreviewResizer, eng::Component)
 public:
  eng::Ref<eng::Collider> coll;
  eng::Ref<eng::LineRenderer> outline;
  eng::Color color = eng::Color::white();
  /// Handles hidden while locked.
  bool locked = false;
  /// Outline points of a circle or capsule.
  int segments = 48;

  void visit(eng::FieldVisitor& v) override;
  void onFrame();
  void onDestroy();

  /// The handles' world positions for the collider as it is now.
  std::vector<eng::Vec2> handlePositions() const;
  /// A drag of handle i from world point a to world point b, as the finger does it.
  void dragHandleTo(int i, eng::Vec2 from, eng::Vec2 to);
  /// True while any outline's handle is being dragged (the stage does not move then).
  static bool anyDragging() { return dragging_ > 0; }

 private:
  void draw();
  void syncHandles();
  std::vector<eng::Ref<eng::GameObject>> handles_;
  int dragged_ = -1;
  eng::Vec2 dragStart_{};
  modbuilder::EditRect startRect_{};
  std::vector<eng::Vec2> startPoints_;
  static inline int dragging_ = 0;
};
