#pragma once
/// ElasticRender: a rope that shoots out from its first end. The far end starts at the first end
/// and closes in on its target each frame until it arrives (it is then anchored and sits at the
/// far end). It sags like a rope while it is no longer than its rest length and is straight when
/// stretched beyond it. Moving an end while time is stopped re-measures the rest length.
#include "constraints/ConstraintLineRenderer.h"
#include "platform/render/LineRenderer.h"

class ElasticRender : public ConstraintLineRenderer {
  COMPONENT(ElasticRender, ConstraintLineRenderer)
 public:
  eng::Ref<eng::LineRenderer> linerenderer;
  /// The curve's control-point marker.
  eng::Ref<eng::GameObject> Point2;
  float Point2Yposition = 2;
  /// Curve segments: the line gets vertexCount + 1 points.
  float vertexCount = 12;
  float startDist = 0;
  /// startDist came from a save instead of being measured.
  bool customDist = false;
  /// The end objects' positions at the previous frame.
  eng::Vec3 lastPos1, lastPos3;
  /// Where the far end is heading.
  eng::Vec3 targetPos;
  /// startDist at the last frame with time running.
  float lastDist = 0;
  /// The far end has arrived.
  bool anchored = false;

  /// Share of the remaining way the far end covers per unit of fixed step (6: a sixth of a
  /// second's worth of steps brings it most of the way).
  static constexpr float kShootRate = 6;
  /// Closer than this the far end counts as arrived.
  static constexpr float kArrived = 0.001f;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

  /// The far end as drawn (on its way, or at the end once anchored).
  eng::Vec3 farEnd() const { return far_; }
  /// The control point the curve was last drawn with.
  eng::Vec3 curveControlPoint() const { return drawn2_; }
  /// The control point for ends a and b: straight while the length changed with time stopped or
  /// while stretched beyond the rest length, else below the middle by sqrt(|startDist^2 - d^2|).
  eng::Vec3 controlPoint(eng::Vec3 a, eng::Vec3 b) const;

 private:
  /// Where the far end should be: the far object's point, or targetPos without a far object.
  eng::Vec3 target() const;
  /// True when an end object moved since lastPos1/lastPos3 noted it.
  bool endMoved() const;
  void noteEnds();
  eng::Vec3 near_{}, far_{}, drawn2_{};
};
