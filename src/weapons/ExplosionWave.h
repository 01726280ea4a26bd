#pragma once
/// ExplosionWave: a shock ring that grows from the blast and pushes bodies away from its centre
/// with a force that runs down by 1 each physics step; it fades and is gone at 0 (200 steps from
/// the default).
#include "platform/core/Component.h"
#include "platform/physics/Effectors.h"
#include "platform/render/SpriteRenderer.h"

class ExplosionWave : public eng::Component {
  COMPONENT(ExplosionWave, eng::Component)
 public:
  float force = 200;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  /// Pushes bodies inside away from the centre.
  eng::Ref<eng::PointEffector2D> effector;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onStep();
};
