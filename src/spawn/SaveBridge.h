#pragma once
/// How the spawn menu meets the save system: the scene's save system when it can place saves, an
/// item's save identity, and dissolving a placed save's holder.
#include "platform/core/GameObject.h"

class SaveSystem;

namespace spawn {

/// The world's save system when it can read save files; null otherwise.
SaveSystem* saveLoader();

/// The index of a template in the save system's `objectsIDs`; -1 when it is not listed or there
/// is no save system.
int templateIndex(const eng::GameObject* templ);

/// Dissolves a placed save's holder: with keepChildren its children stay in the world where they
/// are, else it goes whole.
void selfDestroy(eng::GameObject& holder, bool keepChildren);

}  // namespace spawn
