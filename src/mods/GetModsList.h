#pragma once
/// The mod list screen: one button per mod file of the mods folder, with the mod's icon, its
/// display name and an activation switch. Flipping the switch rewrites the file with the new
/// `isActivated` and every other value as it was, in the layout the file already has. The switch
/// has no effect on loading: every mod file is loaded.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Toggle.h"
#include "platform/io/Result.h"

class GetModsList : public eng::Component {
  COMPONENT(GetModsList, eng::Component)
 public:
  /// The files listed, in name order.
  std::vector<std::string> fileNames;
  /// Parent of the buttons, and the button template (it carries a ModButtonLinks).
  eng::Ref<eng::GameObject> container, modButton;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onEnable();

  /// Lists the mods folder again: clears the buttons and makes one per file that reads as a mod
  /// of either layout; a file that fails anywhere is left out.
  void GetList();
};

class ModButtonLinks : public eng::Component {
  COMPONENT(ModButtonLinks, eng::Component)
 public:
  /// The mod file's name in the mods folder.
  std::string fileName;
  eng::Ref<eng::Toggle> toggle;
  eng::Ref<eng::UiImage> icon;
  eng::Ref<eng::Text> text;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Sets the switch from the file's isActivated (without rewriting anything).
  void onStart();
  /// Rewrites the file with isActivated = on, keeping its layout and every other value.
  void ChangeActivation(bool on);
  /// The same, for callers that want the outcome.
  static eng::Status setActivation(const std::string& fileName, bool on);
};
