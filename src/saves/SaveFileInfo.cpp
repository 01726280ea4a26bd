/*
 * Backs one entry of the save file browser. Where the file lies decides the direction of Copy:
 * from the saves folder to downloads, from anywhere else into saves. Copy and Delete act on disk,
 * then tell the browser through its callbacks to refresh its list and drop its selection.
 */
#include "saves/SaveFileInfo.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "saves/SaveRecords.h"

REGISTER_COMPONENT(SaveFileInfo)

void SaveFileInfo::describe(eng::TypeInfo& t) {
  t.message("Copy", &SaveFileInfo::Copy);
  t.message("NoCopy", &SaveFileInfo::NoCopy);
  t.message("Delete", &SaveFileInfo::Delete);
  t.message("ConfirmationDelete", &SaveFileInfo::ConfirmationDelete);
}

namespace {
/// A file name that stays in the folder it is joined to.
bool plainName(const std::string& n) {
  // Separators and dot names could lead out of the folder, and a zero character would cut the name
  // short in system calls that take C strings.
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\\') == std::string::npos &&
         n.find('\0') == std::string::npos;
}
std::string slashes(std::string s) {
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}
std::string savesPath(const std::string& fileName) {
  return slashes((eng::DataFolder::path(saves::kSavesFolder) / fileName).generic_string());
}
}  // namespace

void SaveFileInfo::onStart() {
  if (eng::Text* t = textMesh.get()) t->text = fileName;
  path = slashes(path);
  if (eng::Text* t = moveButtonText.get()) t->text = inSaves() ? "Copy to downloads" : "Copy to saves";
}

// Compares text, not files, so both sides are brought to forward slashes first: "saves\Town" and
// "saves/Town" count as equal. A file in a subfolder of saves does not match.
bool SaveFileInfo::inSaves() const { return plainName(fileName) && slashes(path) == savesPath(fileName); }

void SaveFileInfo::changed() {
  if (onFilesChanged) onFilesChanged();
}
void SaveFileInfo::clearSelection() {
  if (onClearSelection) onClearSelection();
}

void SaveFileInfo::Copy(bool overwrite) {
  if (!plainName(fileName)) {
    eng::Log::warn("Not a file name: " + fileName);
    return;
  }
  std::filesystem::path dest;
  if (inSaves()) {
    std::filesystem::path downloads = eng::DataFolder::downloadFolder();
    if (downloads.empty()) return;
    dest = downloads / fileName;
  } else {
    std::filesystem::path folder = eng::DataFolder::path(saves::kSavesFolder);
    if (folder.empty() || !eng::createFolders(folder).ok()) return;
    dest = folder / fileName;
  }
  // Nothing is copied while the question is open; replacing the file takes another call with
  // overwrite true.
  if (eng::pathExists(dest) && !overwrite) {
    if (eng::GameObject* w = copyConfirmationWindow.get()) w->setActive(true);
    clearSelection();
    return;
  }
  auto copied = eng::copyFile(slashes(path), dest, overwrite ? eng::Replace::Yes : eng::Replace::No);
  if (!copied.ok()) eng::Log::warn("Could not copy " + fileName + ": " + copied.message());
  // Reached after a failed copy too, so the list is refreshed either way.
  changed();
  clearSelection();
}

void SaveFileInfo::NoCopy() { changed(); }

void SaveFileInfo::Delete() {
  std::filesystem::path p = slashes(path);
  // A file that is already gone skips both the deletion and the list refresh; only the selection
  // is cleared.
  if (!path.empty() && eng::pathExists(p)) {
    if (auto gone = eng::deleteFile(p); !gone.ok()) eng::Log::warn("Could not delete " + fileName + ": " + gone.message());
    changed();
  }
  clearSelection();
}

void SaveFileInfo::ConfirmationDelete() {
  if (eng::GameObject* w = confirmationWindow.get()) w->setActive(true);
}
