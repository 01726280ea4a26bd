#pragma once
/// The spawn menu's tab bar: one button per tab with the tab's icon, each showing its page.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "spawn/SpawnRecords.h"
#include "spawn/SpawnUtil.h"

class ButtonsType : public eng::Component {
  COMPONENT(ButtonsType, eng::Component)
 public:
  std::vector<TypeButton> types;
  /// Tab button template: a ChangeSpawnIndex on it, its icon image on its first child.
  eng::Ref<eng::GameObject> buttonPreset;
  /// The spawn menu (its children are the pages).
  eng::Ref<eng::GameObject> spawnContainer;
  /// Move the bar right by its own width shortly after it is made (a bar that slides in from
  /// off-screen); off in layouts that place the bar where it stays.
  bool slideIn = true;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();

 private:
  eng::Routine shift();
};

/// A tab button: shows page `index` of the menu.
class ChangeSpawnIndex : public eng::Component {
  COMPONENT(ChangeSpawnIndex, eng::Component)
 public:
  int index = 0;
  eng::Ref<eng::GameObject> spawnContainer;
  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("ChangeIndex", &ChangeSpawnIndex::ChangeIndex); }
  /// Deactivates every page, then activates the one at index.
  void ChangeIndex();
};
