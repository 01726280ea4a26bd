#pragma once
/// Lever: a handle on a hinge. Turned clockwise past 10 degrees from upright (a local angle
/// strictly between 180 and 350) it is on and drives its devices with 1, else with 0.
#include "mechanics/Mechanic.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"

class Lever : public Mechanic {
  COMPONENT(Lever, Mechanic)
 public:
  eng::Ref<eng::GameObject> indicator;
  eng::Ref<eng::Rigidbody2D> rigbody;
  /// On the lever's base; its connected body is the handle.
  eng::Ref<eng::HingeJoint2D> joint;

  void visit(eng::FieldVisitor& v) override;
  void onFrame();
  void onStep();
  /// True for a handle angle (local, degrees in [0, 360)) that counts as on.
  static bool angleIsOn(float z) { return z > 180.f && z < 350.f; }
};
