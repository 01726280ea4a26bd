#pragma once
/// Moves a background layer with the camera, for depth.
#include "platform/core/Component.h"

class Paralax : public eng::Component {
  COMPONENT(Paralax, eng::Component)
 public:
  float paralaxEffect = 0.5f;
  eng::Vec3 lastCameraPosition;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
};
