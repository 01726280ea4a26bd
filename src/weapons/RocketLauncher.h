#pragma once
/// RocketLauncher: the launcher's exhaust puff: plays its particles each time its thrower fires.
#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

class RocketLauncher : public eng::Component {
  COMPONENT(RocketLauncher, eng::Component)
 public:
  eng::Ref<eng::ParticleSystem> partSystem;
  void visit(eng::FieldVisitor& v) override;
  void onStart();
};
