#pragma once
/// DirectExplosionWave: a front that sweeps out along its x axis from the blast, pushing what it
/// covers; whatever enters it breaks (breakables), takes 500 (limbs that can be hurt) or is fully
/// charred. Gone once its force has run down from 200 to 100 (200 physics steps).
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Effectors.h"

class DirectExplosionWave : public eng::Component {
  COMPONENT(DirectExplosionWave, eng::Component)
 public:
  static constexpr float kLimbDamage = 500;
  float force = 200;
  eng::Ref<eng::AreaEffector2D> effector;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();
  void onTriggerEnter(eng::Collider& other);
};
