#pragma once
/// Snow that thaws above 50 degrees, or at once in water, leaving a water effect behind.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

class SnowMelt : public eng::Component {
  COMPONENT(SnowMelt, eng::Component)
 public:
  /// Template left behind when the snow thaws.
  eng::Ref<eng::GameObject> waterEffect;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("waterEffect", waterEffect);
  }
  void onFrame();
  void onTriggerEnter(eng::Collider& other);

 private:
  void leaveWater();
  bool melted_ = false;
};
