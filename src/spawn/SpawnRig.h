#pragma once
/// Builds the spawn menu of a game scene in one call: the catalogue holder "SpawnButtons" (from
/// assets/catalogue/catalogue.json), the sliding menu panel with its tab bar, pages, mirror
/// button and open/close handle, the delete confirmation, the four hint panels and the map
/// loader.
///
/// Expects the scene's main camera (tagged "MainCamera", or GlobalSetting::mainCamera) with its
/// screen canvas as first child (what buildInputRig makes), and, for undo, hints and
/// advertisements, the world singletons: GlobalSetting (with undoBehaviour and settings),
/// an AdsManager on the main camera. Hint templates and the spawn menu are put into the world
/// settings when the scene left them unset.
#include "platform/core/Scene.h"

class SpawnMenuSorting;

/// Builds the menu under canvas (the game's screen canvas) and the map loader; returns the menu.
SpawnMenuSorting& buildSpawnRig(eng::Scene& scene, eng::GameObject& canvas);

namespace spawn {
/// The templates of the menu's parts, made once per run (they live with the other templates).
struct MenuPresets {
  eng::GameObject *category, *row, *page, *button, *filler, *pageFiller, *tabButton, *confirmation;
};
MenuPresets& menuPresets(eng::Scene& scene);
/// The hint panel template of a text (made once per name).
eng::GameObject& hintTemplate(eng::Scene& scene, const std::string& name, const std::string& text);
/// Makes the map loader (a root object "MapLoader") from the map templates; debug map Default.
eng::GameObject& buildMapLoader(eng::Scene& scene);
}  // namespace spawn
