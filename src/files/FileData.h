#pragma once
/// One entry of the file browser: a folder, a save file, a mod file, an archive or Back. A tap
/// opens it; save and mod files have a switch that adds them to the selection.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Selectable.h"
#include "platform/gui/Toggle.h"

class FilesManager;

class FileData : public eng::Component {
  COMPONENT(FileData, eng::Component)
 public:
  /// The entry's label: the last piece of its path.
  eng::Ref<eng::Text> label;
  eng::Ref<FilesManager> filesManager;
  /// One icon (sprite name) per kind, by `index`.
  std::vector<std::string> modeIcons;
  /// The selection switch; the icon; the control a tap presses.
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<eng::UiImage> icon;
  eng::Ref<eng::Button> button;
  std::string path;
  /// The kind (files::Kind).
  int index = 0;
  bool isDirectory = false, isBack = false;
  /// Whether the entry can be opened and, for files that have one, whether its switch shows.
  bool canBeToggled = true;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart() { refresh(); }

  /// The tap: opens the folder or the file's panel (ignored while locked).
  void Open();
  /// The switch's change.
  void OnValueChanged(bool on);
  /// Shows the icon, the label, the switch and the locked look as the fields say.
  void refresh();
  /// True for save and mod files.
  bool hasSwitch() const;
  /// The label's text.
  std::string labelText() const;
};
