#pragma once
/// ModLoader: at scene start, turns every mod file of the mods folder into a hidden template
/// registered in the mod registry (SpawnButtonsList::modedObjects), which the spawn menu shows by
/// type and category and the save loader searches by identifier. The work is spread over frames:
/// the listing reads one file per frame, a current-layout file then takes one frame and an
/// older-layout file six. A small log panel shows the last two steps; a file that cannot be
/// loaded gets a rising notice (file name + " is corrupted! " + message) and is skipped, and the
/// pass always goes on with the next file. Each mod is loaded once per run: a file whose display
/// name is registered already is passed over at the next scene start. When the pass ends, the
/// scene's spawn menu (built at its start, before the mods were ready) takes the new mods in.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/render/Sprite.h"

struct ModObject;

class ModLoader : public eng::Component {
  COMPONENT(ModLoader, eng::Component)
 public:
  /// Shows the name of the file being loaded.
  eng::Ref<eng::Text> logText;
  /// The corrupted-file notice template (a LogMessage) and where a new one appears.
  eng::Ref<eng::GameObject> logMessage, logMessagePosition;
  /// Parent of the log lines; the loading-log panel (with a UISmoothSlide); one log line template.
  eng::Ref<eng::GameObject> logsContainer, logsMenu, log;
  /// The templates for object mods and human mods.
  eng::Ref<eng::GameObject> defaultObject, defaultLivingObject;
  /// Shows the icon of the mod being loaded.
  eng::Ref<eng::UiImage> icon;
  /// The files of this pass, in folder order.
  std::vector<std::string> fileNames;
  /// The log lines on screen, oldest first.
  std::deque<eng::Ref<eng::GameObject>> logs;
  /// The file whose loading step ran last; -1 while no pass runs.
  int loadIndex = -1;
  /// A folder of mods that come with the game (the shipped examples), loaded after the mods
  /// folder's own files by a pass over the mods folder; a file of the same name in the mods
  /// folder wins. Empty: none.
  std::string builtInMods;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();

  /// Starts a loading pass over path; "" is the mods folder.
  void GetList(const std::string& path);
  /// Adds a line to the on-screen log; at most two stay.
  void Log(const std::string& text);
  /// Reports a file that cannot be loaded: destroys its half-built object, shows the notice and
  /// logs a warning.
  void OnCorruptedFile(const std::string& fileName, const std::string& errorMessage, eng::GameObject* brokenObject);
  /// The loading step for fileNames[index] (it runs at the end of the frame).
  void LoadMods(int index);

  /// True while a pass is listing or loading.
  bool loading() const { return listing_ || loadIndex >= 0 || pendingSteps_ > 0; }
  /// The folder of the running pass.
  const std::filesystem::path& folder() const { return folder_; }
  /// Lets the save system save placed mod objects by their identifier and build them again from
  /// the registry (installed when the program starts).
  static void installSaveHooks();
  /// The persistent, inactive holder of the built mod templates (made once per run).
  static eng::GameObject& templatesHolder(eng::Scene& scene);

 private:
  eng::Routine listing(std::filesystem::path folder, bool withBuiltIn);
  eng::Routine loadStep(int index);
  eng::Routine olderLayoutSteps(std::string fileName, int index, eng::Ref<eng::GameObject> clone,
                                std::shared_ptr<ModObject> rec);
  void loadFile(int index);
  void registerMod(const std::string& fileName, const std::string& id, const std::string& category,
                   const std::string& customCategory, const std::string& type, eng::GameObject& clone,
                   std::shared_ptr<eng::Sprite> iconSprite);
  int tabIndex(const std::string& type) const;
  void showIcon(const std::string& spriteName);
  eng::GameObject* cloneTemplate(eng::GameObject* tpl, const std::string& fileName);
  std::filesystem::path folder_;
  /// Where each of fileNames lies.
  std::vector<std::filesystem::path> filePaths_;
  bool listing_ = false;
  int pendingSteps_ = 0;
  /// Registry size when the pass began: what it registers comes after.
  size_t passStart_ = 0;
};
