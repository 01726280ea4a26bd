#pragma once
/// The mod builder's scene ("ModBuilder"): the stage with the edited item, the new-item chooser,
/// the tab bar (File, Colliders, Pictures) and the tab holder, and the builder camera.
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace modbuilder {

/// The spawn-menu types a mod can go to, each with its categories ("Custom" last).
struct TypeCategories {
  std::string name;
  std::vector<std::string> categories;
};
/// From the spawn menu's catalogue (every tab but the saves).
const std::vector<TypeCategories>& typeCategories();

void buildModBuilder(eng::Scene& scene);
/// Registers the scene "ModBuilder".
void registerModBuilderScene();

}  // namespace modbuilder
