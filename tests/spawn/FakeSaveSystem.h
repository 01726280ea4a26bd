#pragma once
// A save system whose loading the test decides: `load` plays the save system's Load (null: it
// cannot place saves, as before the saves subsystem).
#include <functional>
#include <string>

#include "platform/core/Scene.h"
#include "saves/SaveSystem.h"

class FakeSaveSystem : public SaveSystem {
  COMPONENT(FakeSaveSystem, SaveSystem)
 public:
  std::function<eng::GameObject*(eng::Scene&, const std::string&, bool, eng::Vec3, bool, bool)> load;
  bool canLoad() const override { return bool(load); }
  eng::GameObject* Load(const std::string& name, bool mustBeDestroyed, eng::Vec3 at, bool flipped,
                        bool preview) override {
    return load ? load(scene(), name, mustBeDestroyed, at, flipped, preview) : nullptr;
  }
};
