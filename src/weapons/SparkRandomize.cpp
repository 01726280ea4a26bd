#include "weapons/SparkRandomize.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

REGISTER_COMPONENT(SparkRandomize)

using namespace eng;

void SparkRandomize::visit(FieldVisitor& v) {
  Super::visit(v);
  v("system", system);
  v("min", min);
  v("max", max);
  v("rand", rand);
}

void SparkRandomize::onStart() {
  ParticleSystem* s = system.get();
  if (!s) return;
  // one angle per particle the system can hold, which the system itself caps whatever a file says
  rand.resize(size_t(std::clamp(s->maxParticles, 0, ParticleSystem::kMaxParticlesCap)));
  for (float& r : rand) r = Random::range(min, max);
}

void SparkRandomize::onFrame() {
  ParticleSystem* s = system.get();
  if (!s) return;
  float rootAngle = transform().root().rotation();
  auto& live = s->particles();
  for (size_t i = 0; i < live.size() && i < rand.size(); ++i) live[i].rotation = rand[i] - rootAngle - 90;
}
