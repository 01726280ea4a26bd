#pragma once
/// SparkRandomize: gives each spark of an emitter its own random angle between min and max that
/// stays put in the world however the saw carrying it turns.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

class SparkRandomize : public eng::Component {
  COMPONENT(SparkRandomize, eng::Component)
 public:
  eng::Ref<eng::ParticleSystem> system;
  float min = 0, max = 360;
  /// One angle per particle slot of the emitter.
  std::vector<float> rand;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
};
