/*
 * Carries out copy, delete and zip for a whole selection held in two parallel lists, paths and
 * names. Start-up fixes the copy direction for all of them. A copy runs in one pass and leaves a
 * question for each file that already exists; the answers come back later as messages carrying the
 * file's name, and the summary waits until none is open. Zipping goes through a name check and, if
 * the archive exists, a question before it packs.
 */
#include "files/SelectedFilesInfo.h"

#include <algorithm>
#include <filesystem>

#include "files/FileActions.h"
#include "files/FileBrowserRules.h"
#include "files/FilesManager.h"
#include "files/OpenConfirmation.h"
#include "platform/gui/InputField.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "platform/io/Zip.h"

REGISTER_COMPONENT(SelectedFilesInfo)

void SelectedFilesInfo::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("moveButtonText", moveButtonText);
  v("countText", countText);
  v("confirmationWindow", confirmationWindow);
  v("copyConfirmationWindow", copyConfirmationWindow);
  v("zipConfirmationWindow", zipConfirmationWindow);
  v("zipOverWriteConfirmationWindow", zipOverWriteConfirmationWindow);
  v("fileManager", fileManager);
  v("paths", paths);
  v("fileNames", fileNames);
  v("index", index);
  v("folderName", folderName);
  v("flag", flag);
}

void SelectedFilesInfo::describe(eng::TypeInfo& t) {
  t.message("Copy", &SelectedFilesInfo::Copy);
  t.message("CopyOne", &SelectedFilesInfo::CopyOne);
  t.message("SkipOne", &SelectedFilesInfo::SkipOne);
  t.message("NoCopy", &SelectedFilesInfo::NoCopy);
  t.message("ConfirmationDelete", &SelectedFilesInfo::ConfirmationDelete);
  t.message("Delete", &SelectedFilesInfo::Delete);
  t.message("OpenZipName", &SelectedFilesInfo::OpenZipName);
  t.message("Zip", &SelectedFilesInfo::Zip);
  t.message("ZipOverwrite", &SelectedFilesInfo::ZipOverwrite);
}

namespace {
std::string kindWord(int index) { return index == 1 ? "saves" : "mods"; }
}  // namespace

void SelectedFilesInfo::onStart() {
  folderName = std::string(index == 1 ? files::kSavesFolder : files::kModsFolder);
  // The other methods use one index for both lists, so names that do not match the paths in number
  // are rebuilt from the last piece of each path.
  if (fileNames.size() != paths.size()) {
    fileNames.clear();
    for (auto& p : paths) fileNames.push_back(files::lastPiece(p));
  }
  if (countText) countText->text = std::to_string(paths.size()) + " files selected";
  flag = true;
  // The first file decides the direction for the whole selection. An empty selection leaves flag
  // true.
  if (!paths.empty() && !files::isInGameFolder(paths[0], fileNames[0], folderName)) flag = false;
  if (moveButtonText) moveButtonText->text = flag ? "Copy to downloads" : "Copy to " + kindWord(index);
}

// An empty result means there is nowhere to copy to, and Copy stops on it.
std::string SelectedFilesInfo::destinationFolder() const {
  return flag ? files::downloadsPath() : files::gameFolderPath(folderName);
}

// Returns whether the caller may go on: true when the file was copied or its overwrite question is
// pending, false when the copy failed.
bool SelectedFilesInfo::copyFile(std::size_t i, bool overwrite) {
  FilesManager* m = fileManager.get();
  files::CopyResult r = files::copyInto(paths[i], destinationFolder(), fileNames[i], overwrite, true);
  switch (r.outcome) {
    case files::CopyOutcome::Copied: ++copied_; return true;
    case files::CopyOutcome::Exists:
      // Questions are told apart by file name alone, so a name that is already waiting does not
      // get a second window.
      if (std::find(pending_.begin(), pending_.end(), fileNames[i]) != pending_.end()) return true;
      pending_.push_back(fileNames[i]);
      if (OpenConfirmation* ask = copyConfirmationWindow.get()) {
        // One opener serves every file. Its text and actions are set anew each time, which is fine
        // because Open copies them into the new window. The name travels as the argument, so the
        // answer finds its file again.
        ask->confirmationText = fileNames[i] + " already exists, overwrite?";
        ask->yesAction.persistent = {eng::PersistentCall{&gameObject(), "CopyOne", eng::MsgArg(fileNames[i])}};
        ask->noAction.persistent = {eng::PersistentCall{&gameObject(), "SkipOne", eng::MsgArg(fileNames[i])}};
        ask->Open();
      }
      return true;
    case files::CopyOutcome::Failed:
      if (m) m->notify("Could not copy " + fileNames[i] + ": " + r.message, true);
      return false;
  }
  return false;
}

void SelectedFilesInfo::Copy(bool overwrite) {
  FilesManager* m = fileManager.get();
  // Checked before the loop, so that no file is tried without a destination.
  if (destinationFolder().empty()) {
    // Nowhere to export to: nothing happens, the selection stays.
    if (m && flag) m->notify("There is no download folder here");
    return;
  }
  // The count starts here and CopyOne adds to it. With five files of which two exist, three are
  // copied at once; one yes and one no then give "Copied 4 files".
  copied_ = 0;
  // A failed copy ends the action there; what was copied stays, and so does the browser's state.
  for (std::size_t i = 0; i < paths.size() && i < fileNames.size(); ++i)
    if (!copyFile(i, overwrite)) return;
  if (m) m->ClearSelected();
  finish();
}

// Called after the copy pass and after each answer, but it acts only once no question is pending,
// so the summary appears with the final count.
void SelectedFilesInfo::finish() {
  FilesManager* m = fileManager.get();
  if (!m || !pending_.empty()) return;
  std::string where = flag ? "downloads" : kindWord(index);
  m->GetFiles();
  m->ClearSelected();
  m->notify("Copied " + std::to_string(copied_) + (copied_ == 1 ? " file" : " files") + " to " + where);
}

void SelectedFilesInfo::answered(const std::string& name) {
  // Removing a name that is not in the list changes nothing.
  std::erase(pending_, name);
  finish();
}

// Answers one question with yes. The name is looked up both in the selection, to get the index of
// its path, and among the open questions.
void SelectedFilesInfo::CopyOne(std::string name) {
  auto it = std::find(fileNames.begin(), fileNames.end(), name);
  bool asked = std::find(pending_.begin(), pending_.end(), name) != pending_.end();
  // Only a file that was asked about is replaced.
  if (it != fileNames.end() && asked) {
    if (!copyFile(std::size_t(it - fileNames.begin()), true)) {
      // The question is settled even though the copy failed, and copyFile has already reported the
      // reason, so no summary follows here.
      std::erase(pending_, name);
      return;
    }
  }
  answered(name);
}

// The file is left alone and not counted; dropping its name may be what lets the summary appear.
void SelectedFilesInfo::SkipOne(std::string name) { answered(name); }

void SelectedFilesInfo::NoCopy() {
  if (FilesManager* m = fileManager.get()) m->GetFiles();
}

void SelectedFilesInfo::ConfirmationDelete() {
  if (eng::GameObject* w = confirmationWindow.get()) w->setActive(true);
}

void SelectedFilesInfo::Delete() {
  FilesManager* m = fileManager.get();
  int gone = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::string why;
    // Existence must be read before the deletion, since afterwards it could not be told whether
    // there was a file to count.
    bool existed = eng::pathExists(files::slashes(paths[i]));
    if (!files::deleteListedFile(paths[i], why)) {
      if (m) m->notify("Could not delete " + fileNames[i] + ": " + why, true);
      // The first failure ends the loop, but the refresh and the count below still run, because
      // earlier files may be gone already.
      break;
    }
    // Adds 1 for a file that was there and 0 for one that was already missing.
    gone += existed;
  }
  if (!m) return;
  m->ClearSelected();
  m->GetFiles();
  m->notify("Deleted " + std::to_string(gone) + (gone == 1 ? " file" : " files"));
}

void SelectedFilesInfo::OpenZipName() {
  eng::GameObject* w = zipConfirmationWindow.get();
  if (!w) return;
  // The field starts with the name last set, and it is filled without notifying, so that this does
  // not count as typing.
  if (auto* field = w->getComponentInChildren<eng::InputField>(true)) field->setTextWithoutNotify(FilesManager::zipFileName);
  w->setActive(true);
}

namespace {
/// The archive's full path, or a reason to refuse the typed name.
eng::Result<std::filesystem::path> archivePath(const std::vector<std::string>& paths) {
  const std::string& name = FilesManager::zipFileName;
  if (paths.empty()) return eng::fail("no files are selected");
  if (name.empty()) return eng::fail("type a name for the archive");
  std::filesystem::path folder = std::filesystem::path(files::slashes(paths[0])).parent_path();
  // The archive goes beside the first selected file: with that file in "/a/Mods/" and the name
  // "pack", the result is "/a/Mods/pack.zip". The extension is added here, not typed.
  auto p = eng::childPath(folder, name + ".zip");
  if (!p) return eng::fail("the name \"" + name + "\" cannot be a file name here");
  return p.value();
}
}  // namespace

void SelectedFilesInfo::Zip() {
  FilesManager* m = fileManager.get();
  auto archive = archivePath(paths);
  if (!archive) {
    if (m) m->notify("No archive made: " + archive.message(), true);
    return;
  }
  // An existing archive only opens the question; packing then waits for the ZipOverwrite message.
  if (eng::pathExists(archive.value())) {
    if (eng::GameObject* w = zipOverWriteConfirmationWindow.get()) w->setActive(true);
    return;
  }
  pack();
}

void SelectedFilesInfo::ZipOverwrite() { pack(); }

// Works out the archive path itself, because neither Zip nor ZipOverwrite passes one on.
void SelectedFilesInfo::pack() {
  FilesManager* m = fileManager.get();
  auto archive = archivePath(paths);
  if (!archive) {
    if (m) m->notify("No archive made: " + archive.message(), true);
    return;
  }
  std::vector<std::filesystem::path> sources;
  for (auto& p : paths) sources.emplace_back(files::slashes(p));
  // The files go straight into the archive, written beside it and renamed over it when whole:
  // no folder of copies is made, so none is left behind and nothing else is ever deleted.
  eng::Status packed = eng::zipFiles(archive.value(), sources);
  if (!packed) {
    if (m) m->notify("No archive made: " + packed.message(), true);
    return;
  }
  // The naming window closes only after success, so after a failure it stays open for another
  // name.
  if (eng::GameObject* w = zipConfirmationWindow.get()) w->setActive(false);
  if (!m) return;
  m->ClearSelected();
  m->GetFiles();
  m->notify("Packed " + std::to_string(paths.size()) + " files into " + archive.value().filename().string());
}
