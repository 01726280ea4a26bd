#pragma once
/// The action panel of one mod file in the file browser: copies it into the mods folder (import)
/// or from there to the download folder (export), asking before it replaces a file, and deletes
/// it after a question. Imported mods load at the next loading pass.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"

class FilesManager;

class ModFileInfo : public eng::Component {
  COMPONENT(ModFileInfo, eng::Component)
 public:
  /// The copy button's label; the file name label.
  eng::Ref<eng::Text> moveButtonText, fileNameText;
  /// The delete question; the overwrite question (closed windows of the panel).
  eng::Ref<eng::GameObject> confirmationWindow, copyConfirmationWindow;
  eng::Ref<FilesManager> fileManager;
  /// The file's full path, and its name with the extension.
  std::string path, fileName;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();

  /// True when the file lies in the mods folder (a copy exports it).
  bool exports() const;
  /// Copies the file in or out; an existing file there opens the overwrite question unless
  /// overwrite is set.
  void Copy(bool overwrite);
  /// The overwrite question's no: lists the folder again.
  void NoCopy();
  /// Opens the delete question.
  void ConfirmationDelete();
  /// The delete question's yes.
  void Delete();
};
