#include "spawn/SaveBridge.h"

#include <cstring>
#include <vector>

#include "platform/core/Scene.h"
#include "spawn/SpawnUtil.h"
#include "world/GlobalSetting.h"

namespace spawn {
namespace {

// Finds a declared list of object references by name without knowing the component's type.
class ListFinder : public eng::FieldVisitor {
 public:
  explicit ListFinder(const char* name) : name_(name) {}
  void field(const char* name, void* ptr, const eng::FieldOps& ops) override {
    if (std::strcmp(name, name_) == 0 && ops.typeName == eng::fieldOps<std::vector<eng::Ref<eng::GameObject>>>().typeName)
      found = static_cast<std::vector<eng::Ref<eng::GameObject>>*>(ptr);
  }
  std::vector<eng::Ref<eng::GameObject>>* found = nullptr;

 private:
  const char* name_;
};

}  // namespace

int templateIndex(const eng::GameObject* templ) {
  eng::Component* sys = GlobalSetting::saveSystem.get();
  if (!templ || !sys) return -1;
  ListFinder f("objectsIDs");
  sys->visit(f);
  if (!f.found) return -1;
  for (size_t i = 0; i < f.found->size(); ++i)
    if ((*f.found)[i].get() == templ) return int(i);
  return -1;
}

void selfDestroy(eng::GameObject& holder, bool keepChildren) {
  if (holder.sendMessage("SelfDestroy") > 0) return;
  if (keepChildren) releaseChildren(holder);
  else holder.scene().destroy(&holder);
}

}  // namespace spawn
