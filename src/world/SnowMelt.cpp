/*
 * Turns snow into a water effect once, either when its Properties pass 50 degrees or on touching
 * water. Both paths set melted_ first, so a further call before the object is gone cannot leave a
 * second effect.
 */
#include "world/SnowMelt.h"

#include "platform/core/Scene.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(SnowMelt)

using namespace eng;

void SnowMelt::leaveWater() {
  if (GameObject* t = waterEffect.get()) scene().instantiate(*t, transform().position(), 0);
}

void SnowMelt::onFrame() {
  if (melted_) return;
  auto* props = gameObject().getComponent<Properties>();
  // Without Properties only water can thaw the snow.
  if (!props || props->temperature <= 50) return;
  melted_ = true;
  Transform* parent = transform().parent();
  // Children (things stuck in the snow) stay in the world.
  while (transform().childCount() > 0) transform().child(0)->setParent(parent, true);
  leaveWater();
  scene().destroy(&gameObject());
}

void SnowMelt::onTriggerEnter(Collider& other) {
  if (melted_ || !other.gameObject().compareTag(tags::Water)) return;
  melted_ = true;
  leaveWater();
  scene().destroy(&gameObject());
}
