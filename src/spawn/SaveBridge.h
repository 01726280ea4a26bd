#pragma once
/// How the spawn menu reaches the save system, which is built separately: loading a save into
/// the world (`SaveSystem.Load`) and the template list whose index is an item's save identity
/// (`SaveSystem.objectsIDs`). Until the save system sets `load`, save buttons place nothing.
#include <functional>
#include <string>

#include "platform/core/GameObject.h"

namespace spawn {

struct SaveBridge {
  /// Places the save `name` (a file name in the saves folder) and returns the object holding
  /// it, or null when it could not be read. mustBeDestroyed with localLoadPreview is the drag
  /// preview: its holder removes itself with everything in it when told to self-destruct.
  using LoadFn = std::function<eng::GameObject*(eng::Scene& scene, const std::string& name, bool mustBeDestroyed,
                                                eng::Vec3 loadPosition, bool isFlipped, bool localLoadPreview)>;
  static inline LoadFn load;
};

/// The index of a template in the save system's `objectsIDs` (the world settings' save system,
/// read by field name); -1 when it is not listed or there is no save system.
int templateIndex(const eng::GameObject* templ);

/// Tells a placed save's holder to self-destruct (its "SelfDestroy" operation); a holder without
/// one is dissolved here: with keepChildren its children stay in the world, else it goes whole.
void selfDestroy(eng::GameObject& holder, bool keepChildren);

}  // namespace spawn
