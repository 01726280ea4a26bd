#pragma once
/// Marks a child glued into another object by the context menu's Parent, keeping the mass and
/// centre of mass of the body it lost. Recording and restoring them come with the context menu.
#include "platform/core/Component.h"

class RigidBodyData : public eng::Component {
  COMPONENT(RigidBodyData, eng::Component)
 public:
  float mass = 1;
  eng::Vec2 centerOfMass;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("mass", mass);
    v("centerOfMass", centerOfMass);
  }
};
