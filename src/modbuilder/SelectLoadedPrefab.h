#pragma once
/// Opening a saved mod in the builder.
///
/// SelectLoadedPrefab: the open chooser. Each time it opens it lists the mods folder and makes one
/// button per mod file (either layout), showing the mod's icon and display name.
///
/// SpawnModPrefabLoaded: one of those buttons. Its tap starts an edit from the file (unless an
/// item is being edited already): a human mod is built on a clone of the human template at the
/// world canvas and edited limb by limb, anything else on a clone of the object template at the
/// middle of the screen; the file's pictures, colliders and settings are poured into the clone
/// and its file settings become the builder's.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/io/Result.h"

class SelectLoadedPrefab : public eng::Component {
  COMPONENT(SelectLoadedPrefab, eng::Component)
 public:
  /// Where the list goes, and the templates of a button and of the list's column.
  eng::Ref<eng::GameObject> container, selectButton, verticalContainer;
  /// The files listed, in name order.
  std::vector<std::string> fileNames;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onEnable();
  /// Lists the mods folder again and rebuilds the buttons.
  void Refresh();
};

class SpawnModPrefabLoaded : public eng::Component {
  COMPONENT(SpawnModPrefabLoaded, eng::Component)
 public:
  /// The mod file's name in the mods folder (with its extension).
  std::string fileName;
  /// The templates the file is poured into.
  eng::Ref<eng::GameObject> objectPrefab, humanPrefab;
  eng::Ref<eng::Text> text;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Starts the edit from the file; false when one is going on already or the file cannot be
  /// opened (the half-filled clone then stays on the stage and the chooser stays open).
  bool SpawnPrefab();
  /// The same with the reason of a failure.
  eng::Status open();
};
