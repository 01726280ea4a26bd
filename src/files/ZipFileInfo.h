#pragma once
/// The action panel of one zip archive: copies the archive into (or out of) the mods or the
/// saves folder, unpacks it when it lies in one of them, and deletes it. Unpacking checks every
/// entry first and asks before it replaces any file.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"
#include "platform/io/Zip.h"

class FilesManager;

class ZipFileInfo : public eng::Component {
  COMPONENT(ZipFileInfo, eng::Component)
 public:
  eng::Ref<eng::Text> moveToModsButtonText, moveToSavesButtonText, fileNameText;
  /// The delete question; the overwrite questions of the two copies.
  eng::Ref<eng::GameObject> confirmationWindow, copyModsConfirmationWindow, copySavesConfirmationWindow;
  /// The question asked before unpacking replaces files, and its text.
  eng::Ref<eng::GameObject> unzipConfirmationWindow;
  eng::Ref<eng::Text> unzipConfirmationText;
  eng::Ref<FilesManager> fileManager;
  /// The unpack control (hidden unless the archive lies in the mods or the saves folder).
  eng::Ref<eng::GameObject> zipButton;
  std::string path, fileName;
  /// True while the archive lies outside both game folders.
  bool flag = true;
  /// The files an unpacking would replace, as the question listed them.
  std::vector<std::string> clashes;
  /// What one archive may unpack to.
  eng::ZipLimits limits;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();

  void CopyMods(bool overwrite);
  void CopySaves(bool overwrite);
  /// Unpacks the archive into its own folder; when files of the same names exist there, asks first.
  void Unzip();
  /// The unpack question's answers: replace the files it listed; keep them and unpack the rest.
  void UnzipReplace();
  void UnzipKeep();
  void NoCopy();
  void ConfirmationDelete();
  void Delete();

 private:
  void unpack(bool replaceAsked);
};
