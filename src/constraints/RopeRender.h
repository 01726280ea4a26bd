#pragma once
/// RopeRender: draws a rope as a curve that sags by its slack and holds the rope's rest length
/// (`startDist`), which the link's remover imposes on the joint at every frame. While time is
/// stopped, moving an end re-measures the length; a rope changed that way is drawn straight until
/// time runs again.
#include "constraints/ConstraintLineRenderer.h"
#include "platform/render/LineRenderer.h"

class RopeRender : public ConstraintLineRenderer {
  COMPONENT(RopeRender, ConstraintLineRenderer)
 public:
  /// The curve's control-point marker.
  eng::Ref<eng::GameObject> Point2;
  eng::Ref<eng::LineRenderer> linerenderer;
  /// Curve segments: the line gets vertexCount + 1 points.
  float vertexCount = 12;
  float Point2Yposition = 2;
  /// startDist came from a save instead of being measured.
  bool customDist = false;
  /// End objects' positions at the previous frame while time is stopped; zero while it runs.
  eng::Vec3 lastPos1, lastPos3;
  /// startDist at the last frame with time running.
  float lastDist = 0;
  /// The rest length.
  float startDist = 0;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

  /// Where the control point goes for ends a and b: straight while a length changed with time
  /// stopped, else below the middle by the slack (sqrt(startDist^2 - d^2)).
  eng::Vec3 controlPoint(eng::Vec3 a, eng::Vec3 b) const;
  /// The control point the curve was last drawn with (Point2's place, marker or not).
  eng::Vec3 curveControlPoint() const { return drawn2_; }
  /// Point count of the curve for a vertex count (t = 0, 1/n, ... 1).
  static int curvePoints(float vertexCount);

 private:
  // What the line was last built from: a rope at rest is not rebuilt.
  eng::Vec3 drawn1_{}, drawn2_{}, drawn3_{};
  int drawnCount_ = -1;
  // The point count for the vertex count it was worked out for.
  float countFor_ = -1;
  int count_ = 2;
};
