#pragma once
/// Builds the mods' pieces of a scene: the loader on the main camera with its small loading-log
/// panel (two lines, the file name and the mod's icon) and its corrupted-file notice, and the mod
/// list screen with the button that opens it.
#include "platform/core/Scene.h"

class ModLoader;
class GetModsList;

namespace mods {
/// Name of the template for object mods; human mods use the "Human" template.
inline constexpr const char* kObjectTemplate = "ModObject";
inline constexpr const char* kHumanTemplate = "Human";

/// Adds the loader to camera (the main camera) with its panel under canvas (the screen canvas).
/// The loader starts its pass when the scene's components start.
ModLoader& buildModLoader(eng::Scene& scene, eng::GameObject& camera, eng::GameObject& canvas);
/// The mod list screen under canvas (closed) and a "Mods" button at pos (anchored to the
/// bottom-right corner) that opens it. Returns the screen's list.
GetModsList& buildModList(eng::Scene& scene, eng::GameObject& canvas, eng::Vec2 buttonPos);
}  // namespace mods
