#pragma once
/// The sandbox scene and its set-up.
#include <string>

#include "platform/core/Scene.h"

namespace app {

/// A live copy of a scene-singleton template (world settings, sound bank), named as the template.
eng::GameObject* spawnSingleton(eng::Scene& scene, const std::string& templateName);
/// The main camera with its components, ready for the tools to be added under it.
eng::GameObject* buildMainCamera(eng::Scene& scene);
/// Builds the whole sandbox scene.
void buildSandbox(eng::Scene& scene);
/// Registers "Sandbox" with the scene loader.
void registerGameScene();

}  // namespace app
