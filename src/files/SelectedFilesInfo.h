#pragma once
/// The action panel of several selected files of one kind: copies them all in or out (asking
/// file by file before replacing any), deletes them, and packs them into a named zip archive.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"

class FilesManager;
class OpenConfirmation;

class SelectedFilesInfo : public eng::Component {
  COMPONENT(SelectedFilesInfo, eng::Component)
 public:
  eng::Ref<eng::Text> moveButtonText, countText;
  /// The delete question (a closed window of the panel).
  eng::Ref<eng::GameObject> confirmationWindow;
  /// Opens one overwrite question per file that exists already.
  eng::Ref<OpenConfirmation> copyConfirmationWindow;
  /// The window in which the archive is named; the question when the archive exists.
  eng::Ref<eng::GameObject> zipConfirmationWindow, zipOverWriteConfirmationWindow;
  eng::Ref<FilesManager> fileManager;
  /// The selected files' full paths in selection order, and their names.
  std::vector<std::string> paths, fileNames;
  /// 0 mods, 1 saves; the game folder of that kind.
  int index = 0;
  std::string folderName = "/Mods/";
  /// True when a copy goes to the download folder.
  bool flag = true;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();

  /// Copies every selected file; without overwrite each file that exists there gets its own
  /// question, whose yes copies that file alone.
  void Copy(bool overwrite);
  /// One file's overwrite question said yes: copies that file alone, replacing.
  void CopyOne(std::string name);
  /// One file's overwrite question said no: that file stays as it is.
  void SkipOne(std::string name);
  void NoCopy();
  void ConfirmationDelete();
  void Delete();
  /// Opens the window in which the archive is named.
  void OpenZipName();
  /// Packs the selected files into zipFileName + ".zip" beside the first one; asks first when
  /// that archive exists.
  void Zip();
  /// Packs, replacing the archive.
  void ZipOverwrite();

 private:
  std::string destinationFolder() const;
  bool copyFile(std::size_t i, bool overwrite);
  void answered(const std::string& name);
  void finish();
  void pack();
  /// Names whose overwrite question is still open.
  std::vector<std::string> pending_;
  int copied_ = 0;
};
