#pragma once
/// FixedSpringRender: a spring drawn as a straight line along which the coil picture repeats 10
/// times per unit of the length the spring had when it was made, so stretching it spreads the
/// coils. It holds the spring's rest length; moving an end while time is stopped re-measures it
/// and lays the coils out again for the new length.
#include <memory>

#include "constraints/ConstraintLineRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

class FixedSpringRender : public ConstraintLineRenderer {
  COMPONENT(FixedSpringRender, ConstraintLineRenderer)
 public:
  /// Coil repeats per unit of rest length.
  static constexpr float kRepeatsPerUnit = 10;

  eng::Ref<eng::LineRenderer> linerenderer;
  float startDist = 0;
  bool customDist = false;
  /// The spring's own copy of the line material (its tiling is this spring's alone).
  std::shared_ptr<eng::Material> thisMaterial;
  eng::Vec3 lastPos1, lastPos3;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

 private:
  void tile(float length);
};
