#include "spawn/SpawnButtonsList.h"

#include "platform/core/Scene.h"

REGISTER_COMPONENT(SpawnButtonsList)

void SpawnButtonsList::onCreate() {
  eng::GameObject& self = gameObject();
  eng::GameObject* first = scene().find(kHolderName);
  if (first && first != &self) scene().destroy(&self);
  // Only a root can outlive its scene; a holder placed deeper is kept by its root's choice.
  if (!self.parent()) self.persistent = true;
  spawnButtonList = std::make_shared<List>(spawnButtonListPublic);
}

void SpawnButtonsList::resetShared() {
  spawnButtonList = std::make_shared<List>();
  localSpawnButtonList = spawnButtonList;
  modedObjects.clear();
}
