/*
 * Turns a folder path into a list of entry objects cloned from a template, and turns the player's
 * selection into an action panel. A path goes into localPath, GetFiles lists it and rebuilds
 * entries_, and switch changes come in through Select. Select keeps selectedPaths and
 * selectedIndex, opens the panel that fits the number of selected files, and leaves the locking of
 * other kinds to UpdateSelected. At most one panel is held, in localFunctionButton, so opening one
 * first closes the last. GetFiles does not empty the selection, so a change of folder must call
 * ClearSelected before it.
 */
#include "files/FilesManager.h"

#include <algorithm>

#include "files/FileBrowserRules.h"
#include "files/FileData.h"
#include "files/ModFileInfo.h"
#include "files/OpenConfirmation.h"
#include "files/SelectedFilesInfo.h"
#include "files/ZipFileInfo.h"
#include "saves/SaveFileInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"

REGISTER_COMPONENT(FilesManager)

using eng::GameObject;

// entries_ is not handed to the visitor: it is rebuilt from the disk by GetFiles.
void FilesManager::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("files", files);
  v("selectedPaths", selectedPaths);
  v("filesContainer", filesContainer);
  v("functionsContainer", functionsContainer);
  v("fileButton", fileButton);
  v("modFileButton", modFileButton);
  v("saveFileButton", saveFileButton);
  v("zipFileButton", zipFileButton);
  v("selectedFilesButton", selectedFilesButton);
  v("localPath", localPath);
  v("selectedIndex", selectedIndex);
  v("localFunctionButton", localFunctionButton);
  v("pathText", pathText);
  v("statusText", statusText);
}

void FilesManager::describe(eng::TypeInfo& t) {
  t.message("OpenDirectory", &FilesManager::OpenDirectory);
  t.message("OpenGameFiles", &FilesManager::OpenGameFiles);
  t.message("OpenDownloads", &FilesManager::OpenDownloads);
  t.message("GetFiles", &FilesManager::GetFiles);
  t.message("ClearSelected", &FilesManager::ClearSelected);
  t.message("Close", &FilesManager::Close);
}

void FilesManager::onEnable() {
  // A folder without a path is skipped, and the results are dropped so that a failed creation does
  // not keep the browser from opening.
  for (std::string_view f : {files::kModsFolder, files::kSavesFolder})
    if (std::string p = files::gameFolderPath(f); !p.empty()) (void)eng::createFolders(p);
  // Exports land in the download folder: made when the platform names one that is not there yet.
  if (std::string d = files::downloadsPath(); !d.empty() && !eng::isFolder(d)) (void)eng::createFolders(d);
  // Cleared before the listing, because OpenGameFiles can put a warning on this line that must
  // stay visible.
  if (statusText) statusText->text.clear();
  OpenGameFiles();
}

void FilesManager::OpenDirectory(std::string path) {
  localPath = files::slashes(path);
  // Must come before GetFiles, which ends in UpdateSelected: a selection left from the previous
  // folder would lock entries of the new one.
  ClearSelected();
  GetFiles();
}

void FilesManager::OpenGameFiles() {
  ClearSelected();
  OpenDirectory(files::dataFolderPath());
}

void FilesManager::OpenDownloads() {
  std::string d = files::downloadsPath();
  if (d.empty()) {
    GetFiles();
    return;
  }
  ClearSelected();
  OpenDirectory(d);
}

// Can be called with no panel open. The panel is hidden before it is destroyed, so it is out of
// sight whenever the destruction takes effect.
void FilesManager::closePanel() {
  if (GameObject* p = localFunctionButton.get()) {
    p->setActive(false);
    scene().destroy(p);
  }
  localFunctionButton.reset();
}

// Fills the clone before switching it on. Returns null when the template or the container is not
// set; only a clone that has a FileData joins entries_.
GameObject* FilesManager::addEntry(const std::string& label, const std::string& path, int kind) {
  GameObject* tmpl = fileButton.get();
  GameObject* parent = filesContainer.get();
  if (!tmpl || !parent) return nullptr;
  GameObject* o = scene().instantiate(*tmpl, parent);
  o->name = "Entry:" + label;
  auto* d = o->getComponent<FileData>();
  if (!d) return o;
  d->filesManager = this;
  d->path = path;
  d->index = kind;
  d->isBack = kind == files::kBack;
  d->isDirectory = kind == files::kFolder || kind == files::kBack;
  d->canBeToggled = true;
  if (d->label) d->label->text = label;
  if (d->toggle) {
    d->toggle->gameObject().name = "Select:" + label;
    // Set without notifying, so that building the list does not count as the player changing a
    // switch.
    d->toggle->setIsOnWithoutNotify(false);
  }
  o->setActive(true);
  d->refresh();
  entries_.emplace_back(d);
  return o;
}

void FilesManager::GetFiles() {
  closePanel();
  if (pathText) pathText->text = localPath;
  auto listed = files::listShown(localPath, files::dataFolderPath());
  if (!listed) {
    notify("Cannot open the folder " + localPath, true);
    return;
  }
  // From here the old entries may go: the new listing has succeeded.
  files = std::move(*listed);
  for (auto& e : entries_)
    if (FileData* d = e.get()) {
      d->gameObject().setActive(false);
      scene().destroy(&d->gameObject());
    }
  entries_.clear();
  // Back has an entry but no element in files, so when it is there files[0] belongs to the second
  // entry.
  if (auto up = files::backPath(localPath, files::dataFolderPath())) addEntry("Back", *up, files::kBack);
  for (const std::string& p : files) {
    std::string label = files::lastPiece(p);
    // The kind comes from the label alone: a folder named pack.zip opens the archive panel.
    addEntry(label, p, files::kindOfLabel(label));
  }
  // New entries start out usable, so the lock has to be applied again if files are still selected.
  UpdateSelected();
}

// The panel comes back not yet switched on: the caller fills in its fields first and then calls
// setActive(true). The old panel is closed even when tmpl is null.
GameObject* FilesManager::openPanel(GameObject* tmpl) {
  closePanel();
  GameObject* parent = functionsContainer.get();
  if (!tmpl || !parent) return nullptr;
  GameObject* o = scene().instantiate(*tmpl, parent);
  localFunctionButton = o;
  return o;
}

namespace {
// The overwrite questions of a one-file panel name the file they ask about.
void nameQuestions(GameObject& panel, const std::string& fileName) {
  // rfind with position 0 tests for a prefix, so only windows whose name starts with "Overwrite"
  // get the new text, such as "a.zip already exists, overwrite?"; other questions keep theirs.
  for (ConfirmationWindowLinks* w : panel.getComponentsInChildren<ConfirmationWindowLinks>(true))
    if (w->gameObject().name.rfind("Overwrite", 0) == 0)
      if (eng::Text* t = w->confirmationText.get()) t->text = fileName + " already exists, overwrite?";
}

// Opens a one-file panel of type T from its template, handing it the file and the browser.
template <class T>
void openFilePanel(FilesManager& m, GameObject* o, const std::string& path, const std::string& fileName) {
  if (!o) return;
  nameQuestions(*o, fileName);
  if (auto* p = o->getComponent<T>()) {
    p->fileManager = &m;
    p->path = path;
    p->fileName = fileName;
  }
  o->setActive(true);
}
}  // namespace

// Does not go through openFilePanel because SaveFileInfo is given two callbacks here instead of a
// pointer to the browser.
void FilesManager::OpenSaveFile(const std::string& path, const std::string& fileName) {
  GameObject* o = openPanel(saveFileButton.get());
  if (!o) return;
  nameQuestions(*o, fileName);
  if (auto* p = o->getComponent<SaveFileInfo>()) {
    p->path = path;
    p->fileName = fileName;
    // The callbacks hold a Ref and test it, so a call made after the browser is gone does nothing.
    eng::Ref<FilesManager> self(this);
    p->onFilesChanged = [self] {
      if (FilesManager* m = self.get()) m->GetFiles();
    };
    p->onClearSelection = [self] {
      if (FilesManager* m = self.get()) m->ClearSelected();
    };
  }
  o->setActive(true);
}

void FilesManager::OpenModFile(const std::string& path, const std::string& fileName) {
  openFilePanel<ModFileInfo>(*this, openPanel(modFileButton.get()), path, fileName);
}

void FilesManager::OpenZipFile(const std::string& path, const std::string& fileName) {
  openFilePanel<ZipFileInfo>(*this, openPanel(zipFileButton.get()), path, fileName);
}

// The arguments are ignored; the panel is filled from selectedPaths, which Select has updated by
// then. fileNames runs parallel to paths, and index is 0 for mods and 1 for other kinds.
void FilesManager::OpenSelectedFile(const std::string&, const std::string&) {
  if (GameObject* o = openPanel(selectedFilesButton.get())) {
    if (auto* p = o->getComponent<SelectedFilesInfo>()) {
      p->fileManager = this;
      p->paths = selectedPaths;
      p->fileNames.clear();
      for (auto& s : selectedPaths) p->fileNames.push_back(files::lastPiece(s));
      p->index = selectedIndex == files::kMod ? 0 : 1;
    }
    o->setActive(true);
  }
}

// Switches are turned off without notifying; otherwise each one could come back into Select and
// open panels while the selection is being emptied. An open panel is left alone.
void FilesManager::ClearSelected() {
  for (auto& e : entries_)
    if (FileData* d = e.get()) {
      if (d->toggle) d->toggle->setIsOnWithoutNotify(false);
      d->canBeToggled = true;
      d->refresh();
    }
  selectedIndex = -1;
  selectedPaths.clear();
}

void FilesManager::UpdateSelected() {
  bool any = !selectedPaths.empty();
  for (auto& e : entries_)
    if (FileData* d = e.get()) {
      // With a save selected, only saves stay usable: mods, zips, folders and Back are locked
      // until the selection is empty.
      d->canBeToggled = !any || d->index == selectedIndex;
      d->refresh();
    }
}

// The number of selected files picks the panel. With mods a and b: switching on a opens its own
// panel, switching on b opens the several-files panel, and switching off a opens the panel of b.
void FilesManager::Select(FileData& entry, bool on) {
  if (on) {
    selectedIndex = entry.index;
    // A path is kept once, so a repeated "on" does not raise the count that picks the panel.
    if (std::find(selectedPaths.begin(), selectedPaths.end(), entry.path) == selectedPaths.end())
      selectedPaths.push_back(entry.path);
    if (selectedPaths.size() == 1) {
      if (entry.index == files::kSave) OpenSaveFile(entry.path, entry.labelText());
      else OpenModFile(entry.path, entry.labelText());
    } else {
      OpenSelectedFile(entry.path, entry.labelText());
    }
  } else {
    std::erase(selectedPaths, entry.path);
    if (selectedPaths.size() > 1) {
      OpenSelectedFile(entry.path, entry.labelText());
    } else if (selectedPaths.size() == 1) {
      const std::string& left = selectedPaths.front();
      // entry is the file just switched off, but its kind also holds for the one left, since the
      // lock keeps a selection to one kind.
      if (entry.index == files::kSave) OpenSaveFile(left, files::lastPiece(left));
      else OpenModFile(left, files::lastPiece(left));
    } else {
      selectedIndex = -1;
    }
  }
  UpdateSelected();
}

// Opening the browser again runs onEnable, which starts at the data folder.
void FilesManager::Close() {
  closePanel();
  ClearSelected();
  gameObject().setActive(false);
}

// warn changes only the log level; the player sees the same line either way.
void FilesManager::notify(const std::string& text, bool warn) {
  if (statusText) statusText->text = text;
  if (warn) eng::Log::warn("Files: " + text);
  else eng::Log::info("Files: " + text);
}

// References whose entry no longer exists are skipped, so callers get no null pointers.
std::vector<FileData*> FilesManager::entries() const {
  std::vector<FileData*> out;
  for (auto& e : entries_)
    if (FileData* d = e.get()) out.push_back(d);
  return out;
}

// The label must match exactly, and the first match in display order wins.
FileData* FilesManager::entry(const std::string& label) const {
  for (FileData* d : entries())
    if (d->labelText() == label) return d;
  return nullptr;
}
