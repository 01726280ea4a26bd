/*
 * Sets up the panel of one listed file and passes its buttons' messages on to the shared file
 * helpers. At start the path is normalised, and the folder it lies in decides the copy button's
 * label. Later messages use that same path and name.
 */
#include "files/ModFileInfo.h"

#include "files/FileActions.h"
#include "files/FileBrowserRules.h"
#include "files/FilesManager.h"

REGISTER_COMPONENT(ModFileInfo)

void ModFileInfo::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("moveButtonText", moveButtonText);
  v("fileNameText", fileNameText);
  v("confirmationWindow", confirmationWindow);
  v("copyConfirmationWindow", copyConfirmationWindow);
  v("fileManager", fileManager);
  v("path", path);
  v("fileName", fileName);
}

void ModFileInfo::describe(eng::TypeInfo& t) {
  t.message("Copy", &ModFileInfo::Copy);
  t.message("NoCopy", &ModFileInfo::NoCopy);
  t.message("ConfirmationDelete", &ModFileInfo::ConfirmationDelete);
  t.message("Delete", &ModFileInfo::Delete);
}

bool ModFileInfo::exports() const { return files::isInGameFolder(path, fileName, files::kModsFolder); }

void ModFileInfo::onStart() {
  if (fileNameText) fileNameText->text = fileName;
  // This comes before exports(), so the label is chosen from the same form of the path that Copy
  // and Delete later hand on.
  path = files::slashes(path);
  if (moveButtonText) moveButtonText->text = exports() ? "Copy to downloads" : "Copy to mods";
}

// The overwrite question goes along as a window, null when none is linked.
void ModFileInfo::Copy(bool overwrite) {
  files::panelCopy(fileManager.get(), path, fileName, files::kModsFolder, overwrite, copyConfirmationWindow.get());
}

void ModFileInfo::NoCopy() {
  if (FilesManager* m = fileManager.get()) m->GetFiles();
}

void ModFileInfo::ConfirmationDelete() {
  if (eng::GameObject* w = confirmationWindow.get()) w->setActive(true);
}

void ModFileInfo::Delete() { files::panelDelete(fileManager.get(), path, fileName); }
