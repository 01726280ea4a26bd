#pragma once
/// The example mods the game ships (assets/mods): an object, a human and a file of the older
/// layout, each made from the game's own pictures by the game's own packer. The loader of every
/// scene loads them after the mods folder's files, so a new player finds them in the spawn menu
/// without anything being written to the player's own folder.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/io/Result.h"

namespace mods {

struct ExampleMod {
  std::string fileName;
  std::string text;
};

/// Packs the example mods from the loaded templates and pictures (deterministic: fixed
/// identifiers, no random input). Needs the "ModObject" and "Human" templates.
eng::Result<std::vector<ExampleMod>> makeExampleMods(eng::Scene& scene, const std::vector<std::string>& physicMaterials);

/// Folder of the shipped example mods (assets/mods).
std::filesystem::path shippedModsFolder();
/// Copies one shipped mod file (by name) into the mods folder, replacing one of that name.
eng::Status installShippedMod(const std::string& fileName);

}  // namespace mods
