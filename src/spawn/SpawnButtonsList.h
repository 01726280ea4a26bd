#pragma once
/// The catalogue holder (one object named "SpawnButtons"). It survives scene loads; a later
/// scene's holder removes itself but first makes its own scene-set catalogue the process-wide
/// one, so each scene load starts from that scene's catalogue and the new menu adds the saves and
/// mods again.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "spawn/SpawnRecords.h"

class SpawnButtonsList : public eng::Component {
  COMPONENT(SpawnButtonsList, eng::Component)
 public:
  using List = std::vector<SpawnButtonList>;
  /// The catalogue as the scene sets it.
  List spawnButtonListPublic;

  /// The catalogue of the running scene.
  static inline std::shared_ptr<List> spawnButtonList = std::make_shared<List>();
  /// The working catalogue that saves and mods are added to; the menu makes it the same list as
  /// spawnButtonList at start.
  static inline std::shared_ptr<List> localSpawnButtonList = spawnButtonList;
  /// The loaded mods, filled by the mod loader; empty at process start.
  static inline std::vector<ModedObject> modedObjects;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("spawnButtonListPublic", spawnButtonListPublic);
  }
  void onCreate();

  /// Name of the holder object.
  static constexpr const char* kHolderName = "SpawnButtons";
  /// Back to the process-start state (tests).
  static void resetShared();
};
