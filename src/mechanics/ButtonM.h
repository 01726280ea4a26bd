#pragma once
/// ButtonM: the push button. Its cap is a body held to its housing by a distance joint; pushed
/// close enough to the housing it is pressed and drives its devices with 1, else with 0. A tap
/// only changes its own input until the next physics step.
#include "mechanics/Mechanic.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"

class ButtonM : public Mechanic {
  COMPONENT(ButtonM, Mechanic)
 public:
  /// Cap-to-housing distance at scale 1 that the joint keeps at most.
  static constexpr float kJointDistance = 0.0148f;
  /// Cap-to-housing distance at scale 1 below which the button is pressed.
  static constexpr float kPressedDistance = 0.02f;

  /// Shown while pressed.
  eng::Ref<eng::GameObject> indicator;
  eng::Ref<eng::Rigidbody2D> rigbody;
  /// On the cap; its connected body is the housing.
  eng::Ref<eng::DistanceJoint2D> joint;

  void visit(eng::FieldVisitor& v) override;
  void onFrame();
  void onStep();
};
