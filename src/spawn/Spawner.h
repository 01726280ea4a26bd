#pragma once
/// Spawner: on every spawn menu button. Places its item in the world under the pointer (a clone
/// of the item template, or a save file placed by the save system), mirrored when the menu is
/// mirrored; sizes the colliders, gives the item its save identity, registers it with undo,
/// shows the one-time hints and counts spawns toward the next advertisement. A save button can
/// also delete its file after a confirmation.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SpawnMenuSorting;

class Spawner : public eng::Component {
  COMPONENT(Spawner, eng::Component)
 public:
  /// The item template; for a save button none until its save has been placed.
  eng::Ref<eng::GameObject> GO;
  /// The save file relative to the saves folder; empty for an item.
  std::string path;
  /// The confirmation window template for deleting (buttons named "Yes" and "No", a Text
  /// named "Text").
  eng::Ref<eng::GameObject> openConfirmation;
  eng::Ref<eng::GameObject> lastSpawned;
  eng::Ref<eng::GameObject> mainCamera;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);

  /// Places the item at the pointer's world point.
  void Spawn();
  /// Places the item at a world point (a tap on the button drops it in the middle of the view).
  void SpawnAt(eng::Vec2 world);
  /// Shows the next one-time hint, if any.
  void ShowTutorial();
  /// Opens the confirmation window when this button's file may be deleted.
  void DeleteSaveConfirmation();
  /// Deletes the save file and its button.
  void DeleteSave();
  /// True for a save other than the copy buffer (the delete control shows only then).
  bool canDelete() const;
  /// The menu's item is mirrored: the world x scale of this object's parent is negative.
  bool mirrored() const;

  /// The spawns counted toward an advertisement are in GlobalSetting::spawnedObjects; more than
  /// this many asks for one.
  static constexpr int kSpawnsPerAd = 2;

 private:
  SpawnMenuSorting* menu() const;
};

/// On a copy container: unpacks it through the spawn menu on the frame after it was placed.
class CopyContainerRemover : public eng::Component {
  COMPONENT(CopyContainerRemover, eng::Component)
 public:
  void onFrame();
};
