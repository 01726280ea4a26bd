#pragma once
/// FixedRopeRender: the straight line of rods and welds. It holds the rod's rest length, measured
/// when the link starts and again whenever an end is moved while time is stopped.
#include "constraints/ConstraintLineRenderer.h"
#include "platform/render/LineRenderer.h"

class FixedRopeRender : public ConstraintLineRenderer {
  COMPONENT(FixedRopeRender, ConstraintLineRenderer)
 public:
  eng::Ref<eng::LineRenderer> linerenderer;
  float startDist = 0;
  eng::Vec3 lastPos1, lastPos3;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
};
