#pragma once
/// The spawn menu: builds one scrolling page per catalogue tab, with category headers and rows
/// of three buttons, from the catalogue, the save files on disk and the mods registered so far;
/// rebuilds the saves tab (the last) when saves change; points the Copy button at the copy
/// template; unpacks pasted copy containers; and mirrors the whole menu so that items are placed
/// facing the other way.
///
/// A button object: the button; child 0 carries the GhostRenderer (drag preview) and holds the
/// label (its child 0, a Text) and the icon (its child 1, with the Spawner and the image); the
/// button's child 1, when present, is the delete control of a save button. The menu is five
/// levels above the GhostRenderer: button, row, page content, page, menu.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "spawn/SpawnRecords.h"
#include "spawn/SpawnUtil.h"

class SpawnMenuSorting : public eng::Component {
  COMPONENT(SpawnMenuSorting, eng::Component)
 public:
  /// Templates of the menu's parts: header, row, scrolling tab page, button, blank filler cell.
  eng::Ref<eng::GameObject> categoryPreset, horizontalContainerPreset, verticalContainerPreset, buttonPreset, spawnEmpty;
  /// Scene-set item template for the Copy button; none: Copy places the copy buffer file.
  eng::Ref<eng::GameObject> copy;
  /// The button labelled "Copy".
  eng::Ref<eng::GameObject> copyButton;
  /// 1, or -1 while the menu is mirrored.
  float targetScale = 1;
  /// Seconds of real time the mirroring takes.
  float lerpTime = 0.2f;
  /// Every menu button in creation order, and those of the last tab.
  std::vector<eng::Ref<eng::GameObject>> buttonsGO, saveButtonsGO;
  /// Start of the mirroring animation: real time and x scale.
  float startTime = 0, startValue = 1;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onStart();

  /// Menu start: the working catalogue, the saves, the mods, then the pages.
  void MenuStart();
  /// Adds mods registered after the menu was built (the mod loader's pass ends a few frames after
  /// the menu starts): each goes to its tab and category as at menu start, and those tabs' pages
  /// are laid out again.
  void AddMods(const std::vector<ModedObject>& mods);
  /// Adds a button for every save file in path (empty: the saves folder) to the last category of
  /// the last tab. A file that does not parse, or whose icon does not decode, is logged
  /// "Broken save: " + file name and skipped.
  void SetSavesList(const std::string& path = {});
  /// Rebuilds the last tab's page from the catalogue.
  void UpdateSaves();
  /// Points the Copy button at `copy` (when set).
  void GetCopy();
  /// Moves the objects of a spawned copy container to the top level and destroys the container.
  void Paste(eng::GameObject* container);
  /// What Paste does, without a menu.
  static void unpack(eng::GameObject& container);
  /// Mirrors or un-mirrors the menu with an animation.
  void Revert();
  /// Names of the mod files in path (empty: the mods folder) that end in ".vyxmod" and read as a
  /// mod record; with mustBeActivated only those whose record has isActivated set.
  static std::vector<std::string> GetList(bool mustBeActivated, const std::string& path = {});

  /// True while the menu is mirrored (or mirroring).
  bool mirrored() const { return targetScale < 0; }
  /// The label object of a menu button (the Text under its first child), or null.
  static eng::GameObject* labelOf(eng::GameObject& button);
  /// The tab pages (the menu's children that are not being destroyed).
  std::vector<eng::GameObject*> pages() const;

 private:
  void addMods();
  /// Puts mods into the working catalogue by type and category; returns the tabs they went to.
  std::vector<size_t> addModsToCatalogue(const std::vector<ModedObject>& mods);
  void buildTab(size_t tabIndex, eng::GameObject& page);
  eng::GameObject* makePage(bool active);
  void makeButton(const SpawnButton& b, eng::GameObject& row, bool lastTab);
  void applyMirror(float xScale);
  eng::Routine revertAnimation();
  spawn::RoutineSlot revertRoutine_;
};
