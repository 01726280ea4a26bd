#include "weapons/LandMineDetonate.h"

#include "platform/core/GameObject.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(LandMineDetonate)

void LandMineDetonate::onTriggerEnter(eng::Collider& other) {
  if (other.gameObject().compareTag(tags::Water)) return;
  // The mine's own body touching its plate steps on nothing.
  if (&other.transform().root() == &transform().root()) return;
  gameObject().sendMessage("Active");
}
