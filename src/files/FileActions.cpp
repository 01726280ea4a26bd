/*
 * Copies and deletes single files and reports the result to the browser. copyInto and
 * deleteListedFile do the disk work and give back an outcome or a message; panelCopy and
 * panelDelete call them and turn that into a notice, a new listing or a question. The browser
 * pointer may be null: the file work is done all the same and only the reporting is skipped.
 */
#include "files/FileActions.h"

#include <filesystem>

#include "files/FileBrowserRules.h"
#include "files/FilesManager.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

namespace files {
namespace fs = std::filesystem;

CopyResult copyInto(std::string_view from, std::string_view folder, std::string_view fileName, bool replace,
                    bool makeFolder) {
  // The outcome starts as Failed, so an early return only has to set the message.
  CopyResult r;
  if (folder.empty()) {
    r.message = "there is no such folder here";
    return r;
  }
  fs::path dir(slashes(folder));
  if (makeFolder) {
    if (eng::Status made = eng::createFolders(dir); !made) {
      r.message = made.message();
      return r;
    }
  }
  auto dest = eng::childPath(dir, fileName);
  if (!dest) {
    r.message = dest.message();
    return r;
  }
  r.destination = dest.value().generic_string();
  fs::path src(slashes(from));
  std::error_code ec;
  // Tested before the replace question, so a file is never offered as a replacement for itself,
  // nor copied onto itself when replace is true. Errors go to ec instead of being thrown.
  if (eng::pathExists(dest.value()) && fs::equivalent(src, dest.value(), ec)) {
    r.message = "it is already there";
    return r;
  }
  if (!replace && eng::pathExists(dest.value())) {
    r.outcome = CopyOutcome::Exists;
    return r;
  }
  eng::Status copied = eng::copyFile(src, dest.value(), replace ? eng::Replace::Yes : eng::Replace::No);
  if (!copied) {
    // Made between the look and the copy: still a question, not a failure.
    if (!replace && eng::pathExists(dest.value())) {
      r.outcome = CopyOutcome::Exists;
      return r;
    }
    r.message = copied.message();
    return r;
  }
  r.outcome = CopyOutcome::Copied;
  return r;
}

bool deleteListedFile(std::string_view path, std::string& message) {
  fs::path p(slashes(path));
  // An empty path counts as already gone.
  if (p.empty() || !eng::pathExists(p)) return true;
  if (eng::isFolder(p)) {
    message = "it is a folder";
    return false;
  }
  eng::Status gone = eng::deleteFile(p);
  if (!gone) message = gone.message();
  return gone.ok();
}

void panelCopy(FilesManager* m, const std::string& path, const std::string& fileName, std::string_view folderName,
               bool overwrite, eng::GameObject* question) {
  bool out = isInGameFolder(path, fileName, folderName);
  std::string folder = out ? downloadsPath() : gameFolderPath(folderName);
  if (folder.empty()) {
    if (m && out) m->notify("There is no download folder here");
    return;
  }
  CopyResult r = copyInto(path, folder, fileName, overwrite, true);
  if (r.outcome == CopyOutcome::Exists) {
    if (question) question->setActive(true);
    if (m) m->ClearSelected();
    return;
  }
  if (!m) return;
  if (r.outcome == CopyOutcome::Failed) {
    m->notify("Could not copy " + fileName + ": " + r.message, true);
    return;
  }
  m->GetFiles();
  m->ClearSelected();
  // folderName is compared as it is written: "/Saves/" is told as saves, any other game folder as
  // mods.
  m->notify("Copied " + fileName + " to " +
            (out ? std::string("downloads") : folderName == kSavesFolder ? "saves" : "mods"));
}

void panelDelete(FilesManager* m, const std::string& path, const std::string& fileName) {
  std::string why;
  bool gone = deleteListedFile(path, why);
  if (!m) return;
  if (!gone) {
    m->notify("Could not delete " + fileName + ": " + why, true);
  } else {
    m->GetFiles();
    m->notify("Deleted " + fileName);
  }
  // Cleared after a failed delete too, whereas a failed copy in panelCopy keeps the selection.
  m->ClearSelected();
}

}  // namespace files
