/*
 * Looks up the shared save system afresh on each call, so a world without one gives null or -1,
 * and leaves the dissolving of a holder to releaseChildren or to its scene.
 */
#include "spawn/SaveBridge.h"

#include "platform/core/Scene.h"
#include "saves/SaveSystem.h"
#include "spawn/SpawnUtil.h"
#include "world/GlobalSetting.h"

namespace spawn {

SaveSystem* saveLoader() {
  SaveSystem* sys = GlobalSetting::saveSystem.get();
  return sys && sys->canLoad() ? sys : nullptr;
}

int templateIndex(const eng::GameObject* templ) {
  SaveSystem* sys = GlobalSetting::saveSystem.get();
  return sys ? sys->indexOf(templ) : -1;
}

void selfDestroy(eng::GameObject& holder, bool keepChildren) {
  if (keepChildren) releaseChildren(holder);
  else holder.scene().destroy(&holder);
}

}  // namespace spawn
