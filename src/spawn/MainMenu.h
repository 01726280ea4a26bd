#pragma once
/// The main menu scene ("MainMenu"): the seven map buttons, the scene transition, the rolling
/// showcase of small pre-built scenes behind the buttons, and exit.
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace spawn {
/// Name of the scene the map buttons load (the sandbox).
inline std::string gameSceneName = "Sandbox";
/// The scene-transition object "LevelLoader" under canvas: a full-screen cover whose animator
/// wipes it in on the trigger "Start" and wipes it away when the scene starts; returns it.
eng::GameObject& buildTransition(eng::Scene& scene, eng::GameObject& canvas, float seconds);
/// The showcase templates (made once per run from item templates).
std::vector<eng::GameObject*> showcaseTemplates(eng::Scene& scene);
}  // namespace spawn

/// Builds the main menu into scene.
void buildMainMenu(eng::Scene& scene);
/// Registers "MainMenu" (the sandbox itself is built by the app); also (re)registers the console
/// commands spawnitem, scene, map.
void registerSpawnScenes();
