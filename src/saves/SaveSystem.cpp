#include "saves/SaveSystem.h"

#include "platform/core/Log.h"

REGISTER_COMPONENT(SaveSystem)

int SaveSystem::indexOf(const eng::GameObject* templ) const {
  if (!templ) return -1;
  for (size_t i = 0; i < objectsIDs.size(); ++i)
    if (objectsIDs[i].get() == templ) return int(i);
  return -1;
}

eng::GameObject* SaveSystem::Load(const std::string&, bool, eng::Vec3, bool, bool) { return nullptr; }

void SaveSystem::Save(const std::string& name, int, std::vector<eng::Ref<eng::GameObject>>& selection) {
  size_t n = 0;
  for (auto& r : selection)
    if (r) ++n;
  eng::Log::warn("Saves cannot be written yet: " + name + ".vyxsave (" + std::to_string(n) + " objects)");
  selection.clear();
}
