#pragma once
/// Piston: a body and a moving part held apart by a distance joint. While on it pushes the part
/// out by speed/100 of its scale y each physics step up to its stroke's end, and pulls it back the
/// same way while off; the running sound plays and the part shakes while the rod moves.
#include "mechanics/Mechanic.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Record.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody2D.h"

class Piston : public Mechanic {
  COMPONENT(Piston, Mechanic)
 public:
  struct In : eng::Record {
    /// Stroke per physics step, in hundredths of the piston's scale y.
    float speed = 1;
    void visit(eng::FieldVisitor& v) override { v("speed", speed); }
  };
  In input;
  /// Stroke limits in units of the piston's local scale y.
  float maxDist = 0.26f;
  float startDist = 0.02f;
  /// Between the piston body and its moving part.
  eng::Ref<eng::DistanceJoint2D> distJoint;
  eng::Ref<eng::Rigidbody2D> rigbody;
  eng::Ref<eng::Rigidbody2D> partRigbody;
  /// The running sound.
  eng::Ref<eng::AudioSource> audioSource;
  /// The joint's distance at the previous step.
  float lastDist = 0;

  void visit(eng::FieldVisitor& v) override;
  eng::Record* savedInput() override { return &input; }
  void onFrame();
  void onStep();
};
