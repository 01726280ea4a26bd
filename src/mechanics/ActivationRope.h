#pragma once
/// ActivationRope: the visible activation wire from a driving device (`parent1`) to a driven one
/// (`parent3`), a straight line in a colour of random hue. When the wire goes, every device its
/// driver drives is switched off and the driver forgets the far device.
#include <memory>

#include "constraints/ConstraintLineRenderer.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"

class Mechanic;

class ActivationRope : public ConstraintLineRenderer {
  COMPONENT(ActivationRope, ConstraintLineRenderer)
 public:
  eng::Ref<eng::LineRenderer> linerenderer;
  /// The wire's own copy of the line material (its colour is this wire's alone).
  std::shared_ptr<eng::Material> thisMaterial;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
  void onDestroy();

  /// The device on `parent1` that this wire belongs to (null when it is gone).
  Mechanic* driver() const;
  /// Fully saturated-ish colour of a hue in [0, 1] at saturation s and value v.
  static eng::Color hsvToRgb(float h, float s, float v);

 private:
  void drawLine();
};
