/*
 * Represents one row of the file browser and passes its taps and switch changes to the
 * FilesManager. index picks the icon, decides whether there is a switch and selects the manager
 * method that Open calls. refresh() copies the fields to the widgets, so a field changed after
 * onStart shows only once refresh() runs again.
 */
#include "files/FileData.h"

#include "files/FileBrowserRules.h"
#include "files/FilesManager.h"

REGISTER_COMPONENT(FileData)

void FileData::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("label", label);
  v("filesManager", filesManager);
  v("modeIcons", modeIcons);
  v("toggle", toggle);
  v("icon", icon);
  v("button", button);
  v("path", path);
  v("index", index);
  v("isDirectory", isDirectory);
  v("isBack", isBack);
  v("canBeToggled", canBeToggled);
}

void FileData::describe(eng::TypeInfo& t) {
  t.message("Open", &FileData::Open);
  t.message("OnValueChanged", &FileData::OnValueChanged);
}

bool FileData::hasSwitch() const { return index == files::kSave || index == files::kMod; }

// Without a label the name comes from the path: "/Mods/a.vyxmod" gives "a.vyxmod".
std::string FileData::labelText() const { return label ? label->text : files::lastPiece(path); }

void FileData::refresh() {
  if (isDirectory) path = files::slashes(path);
  // An index with no icon in the list leaves the sprite as it was.
  if (icon && index >= 0 && std::size_t(index) < modeIcons.size()) icon->sprite = modeIcons[std::size_t(index)];
  if (toggle) {
    eng::GameObject& t = toggle->gameObject();
    bool show = hasSwitch() && canBeToggled;
    if (t.activeSelf() != show) t.setActive(show);
  }
  if (button) button->interactable = canBeToggled;
}

void FileData::Open() {
  FilesManager* m = filesManager.get();
  // refresh() makes the button of a locked entry inactive, but Open is also a message and can
  // arrive without the button.
  if (!canBeToggled || !m) return;
  switch (index) {
    case files::kFolder:
    case files::kBack: m->OpenDirectory(path); break;
    case files::kSave: m->OpenSaveFile(path, labelText()); break;
    case files::kMod: m->OpenModFile(path, labelText()); break;
    case files::kZip: m->OpenZipFile(path, labelText()); break;
    default: break;
  }
}

void FileData::OnValueChanged(bool on) {
  if (FilesManager* m = filesManager.get()) m->Select(*this, on);
}
