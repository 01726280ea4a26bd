#pragma once
/// The file browser: shows one folder at a time as a list of entries (sub-folders, save files,
/// mod files and zip archives), opens folders and goes Back, opens the action panel of a file,
/// and keeps the selection of several files of one kind, which locks the entries of other kinds.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/UiEvent.h"

class FileData;

class FilesManager : public eng::Component {
  COMPONENT(FilesManager, eng::Component)
 public:
  /// Full paths of the entries of the shown folder: sub-folders, then listed files.
  std::vector<std::string> files;
  /// Full paths of the selected files, in the order they were selected.
  std::vector<std::string> selectedPaths;
  /// Parent of the entries; parent of the open action panel.
  eng::Ref<eng::GameObject> filesContainer, functionsContainer;
  /// Templates: one entry; the panels of one mod file, one save file, one archive, several files.
  eng::Ref<eng::GameObject> fileButton, modFileButton, saveFileButton, zipFileButton, selectedFilesButton;
  /// The folder shown.
  std::string localPath;
  /// Kind of the selected files; -1 when none is selected.
  int selectedIndex = -1;
  /// The action panel now open, if any.
  eng::Ref<eng::GameObject> localFunctionButton;
  /// The name for a new archive (typed in the several-files panel).
  static inline std::string zipFileName;
  /// The line showing the folder, and the line telling the player what the last action did.
  eng::Ref<eng::Text> pathText, statusText;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Opening the browser: the mods and saves folders are made when missing; the data folder shows.
  void onEnable();

  /// Shows path with nothing selected.
  void OpenDirectory(std::string path);
  /// Shows the data folder with nothing selected.
  void OpenGameFiles();
  /// Shows the download folder with nothing selected; where there is none, lists the folder again.
  void OpenDownloads();
  /// Lists the shown folder again (closes the open panel). A folder that cannot be read leaves
  /// the entries as they were.
  void GetFiles();
  /// Closes the open panel and opens the panel of that kind for one file.
  void OpenSaveFile(const std::string& path, const std::string& fileName);
  void OpenModFile(const std::string& path, const std::string& fileName);
  void OpenZipFile(const std::string& path, const std::string& fileName);
  /// Closes the open panel and opens the several-files panel for the selection.
  void OpenSelectedFile(const std::string& path, const std::string& fileName);
  /// Every switch off, every entry usable, nothing selected.
  void ClearSelected();
  /// While files are selected only entries of their kind can be used.
  void UpdateSelected();
  /// An entry's switch changed.
  void Select(FileData& entry, bool on);
  /// Hides the browser.
  void Close();

  /// Shows a line to the player (and logs it); warn marks a failure.
  void notify(const std::string& text, bool warn = false);
  /// The entries now shown, Back first when there is one.
  std::vector<FileData*> entries() const;
  /// The entry with that label, or null.
  FileData* entry(const std::string& label) const;

 private:
  void closePanel();
  eng::GameObject* openPanel(eng::GameObject* tmpl);
  eng::GameObject* addEntry(const std::string& label, const std::string& path, int kind);
  std::vector<eng::Ref<FileData>> entries_;
};
