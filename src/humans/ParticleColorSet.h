#pragma once
/// Tints the particle emitters of an effect: each gets the colour's red, green and blue and keeps
/// its own alpha.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ParticleColorSet : public eng::Component {
  COMPONENT(ParticleColorSet, eng::Component)
 public:
  /// Sets the start colour of every emitter on the object and below it.
  void SetColor(eng::Color c);
};
