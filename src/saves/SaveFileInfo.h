#pragma once
/// One save file in the file browser: shows its name, copies it between the saves folder and the
/// downloads folder (asking before it replaces a file) and deletes it after a confirmation. The
/// browser sets `path` and `fileName` when it makes the item and is told to refresh its list
/// through `onFilesChanged` (its GetFiles) and to clear its selection through `onClearSelection`.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Graphic.h"

class SaveFileInfo : public eng::Component {
  COMPONENT(SaveFileInfo, eng::Component)
 public:
  /// Label of the copy button: "Copy to downloads" or "Copy to saves".
  eng::Ref<eng::Text> moveButtonText;
  /// Label showing the file name.
  eng::Ref<eng::Text> textMesh;
  /// Asks before deleting; asks before overwriting.
  eng::Ref<eng::GameObject> confirmationWindow, copyConfirmationWindow;
  /// Full path of the file, and its name with the extension.
  std::string path, fileName;
  /// The browser's list refresh and selection clearing (set by the browser).
  std::function<void()> onFilesChanged, onClearSelection;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("moveButtonText", moveButtonText);
    v("textMesh", textMesh);
    v("confirmationWindow", confirmationWindow);
    v("copyConfirmationWindow", copyConfirmationWindow);
    v("path", path);
    v("fileName", fileName);
  }
  static void describe(eng::TypeInfo& t);

  void onStart();
  /// True when the file lies in the saves folder.
  bool inSaves() const;
  /// Copies the file to the other folder; without overwrite an existing file there opens the
  /// overwrite question instead.
  void Copy(bool overwrite);
  /// The overwrite question's cancel: refreshes the list.
  void NoCopy();
  /// Deletes the file when it exists; clears the selection either way.
  void Delete();
  /// Opens the delete question.
  void ConfirmationDelete();

 private:
  void changed();
  void clearSelection();
};
