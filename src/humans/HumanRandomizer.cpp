/*
 * Applies one random factor to both x and y, so proportions stay the same; z stays 1.
 */
#include "humans/HumanRandomizer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

REGISTER_COMPONENT(HumanRandomizer)

void HumanRandomizer::onCreate() {
  auto& t = transform();
  if (!(t.localScale() == eng::Vec3{1, 1, 1})) return;
  float s = eng::Random::range(0.95f, 1.03f);
  t.setLocalScale({s, s, 1});
}
