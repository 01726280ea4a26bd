#pragma once
/// The particles of a spray act on what they hit by the spray's `effectName`: "Ignite" heats,
/// "Freezer" cools and puts out, "Extinguish" puts out, cools toward ambient and washes decals.
/// The name is also sent as a message to every object hit.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"

class ParticleEffect : public eng::Component {
  COMPONENT(ParticleEffect, eng::Component)
 public:
  std::string effectName;
  /// Collision events of the last report.
  std::vector<eng::ParticleCollisionEvent> collisionEvents;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("effectName", effectName);
  }
  void onParticleCollision(eng::GameObject& other);
};
