#pragma once
/// Liquid in a container: the liquid's surface follows the container at its fill height and
/// sloshes when the container is jerked sideways, settling back upright with a damped swing.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class FluidRenderer : public eng::Component {
  COMPONENT(FluidRenderer, eng::Component)
 public:
  /// The liquid's surface object.
  eng::Ref<eng::GameObject> fluid;
  /// Height of the surface above the container's position.
  float fullness = 0;
  /// How freely the surface swings (degrees of push per step at most).
  float fluidity = 1;
  eng::Vec2 velocity, lastPos, lastVelocity;
  float differenceAcceleration = 0;
  bool flag = false;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();
};
