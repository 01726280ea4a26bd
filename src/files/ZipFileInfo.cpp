/*
 * Handles one archive's panel: copying, deleting and, inside a game folder, unpacking in place.
 * Unzip first checks the listing, the claimed size and a dry run, and writes nothing until these
 * pass. Without clashes it unpacks at once; otherwise it stores the clashing names and opens a
 * question, whose answer arrives as a separate message and leads to the same unpack step.
 */
#include "files/ZipFileInfo.h"

#include <filesystem>

#include "files/FileActions.h"
#include "files/FileBrowserRules.h"
#include "files/FilesManager.h"
#include "platform/core/Log.h"
#include "platform/io/Zip.h"

REGISTER_COMPONENT(ZipFileInfo)

void ZipFileInfo::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("moveToModsButtonText", moveToModsButtonText);
  v("moveToSavesButtonText", moveToSavesButtonText);
  v("fileNameText", fileNameText);
  v("confirmationWindow", confirmationWindow);
  v("copyModsConfirmationWindow", copyModsConfirmationWindow);
  v("copySavesConfirmationWindow", copySavesConfirmationWindow);
  v("unzipConfirmationWindow", unzipConfirmationWindow);
  v("unzipConfirmationText", unzipConfirmationText);
  v("fileManager", fileManager);
  v("zipButton", zipButton);
  v("path", path);
  v("fileName", fileName);
  v("flag", flag);
  v("clashes", clashes);
}

void ZipFileInfo::describe(eng::TypeInfo& t) {
  t.message("CopyMods", &ZipFileInfo::CopyMods);
  t.message("CopySaves", &ZipFileInfo::CopySaves);
  t.message("Unzip", &ZipFileInfo::Unzip);
  t.message("UnzipReplace", &ZipFileInfo::UnzipReplace);
  t.message("UnzipKeep", &ZipFileInfo::UnzipKeep);
  t.message("NoCopy", &ZipFileInfo::NoCopy);
  t.message("ConfirmationDelete", &ZipFileInfo::ConfirmationDelete);
  t.message("Delete", &ZipFileInfo::Delete);
}

void ZipFileInfo::onStart() {
  path = files::slashes(path);
  if (fileNameText) fileNameText->text = fileName;
  // Starts as true and is cleared below when the archive lies in either folder. Unzip and unpack
  // both refuse to work while it is set.
  flag = true;
  bool inSaves = files::isInGameFolder(path, fileName, files::kSavesFolder);
  bool inMods = files::isInGameFolder(path, fileName, files::kModsFolder);
  if (moveToSavesButtonText) moveToSavesButtonText->text = inSaves ? "Copy to downloads" : "Copy to saves";
  if (moveToModsButtonText) moveToModsButtonText->text = inMods ? "Copy to downloads" : "Copy to mods";
  if (inSaves || inMods) flag = false;
  // An archive is unpacked only inside the mods or the saves folder.
  if (eng::GameObject* z = zipButton.get()) z->setActive(!flag);
}

// The two copies differ only in the game folder and in the overwrite window they hand to the
// shared helper.
void ZipFileInfo::CopyMods(bool overwrite) {
  files::panelCopy(fileManager.get(), path, fileName, files::kModsFolder, overwrite, copyModsConfirmationWindow.get());
}
void ZipFileInfo::CopySaves(bool overwrite) {
  files::panelCopy(fileManager.get(), path, fileName, files::kSavesFolder, overwrite, copySavesConfirmationWindow.get());
}

void ZipFileInfo::Unzip() {
  FilesManager* m = fileManager.get();
  if (!m) return;
  // Tested here as well as by hiding the button, since the message itself does not depend on the
  // button being visible.
  if (flag) {
    m->notify("Archives are unpacked in the mods or the saves folder", true);
    return;
  }
  std::filesystem::path archive(path);
  eng::UnzipOptions check;
  check.limits = limits;
  // The whole archive is weighed before anything is written: the entry count and the sizes it
  // claims. The unpacking itself counts the bytes that really come out.
  auto listed = eng::listZip(archive, check.limits.maxEntries);
  if (!listed) {
    m->notify("Cannot unpack " + fileName + ": " + listed.message(), true);
    return;
  }
  std::uint64_t claimed = 0;
  for (const eng::ZipEntry& e : listed.value()) claimed += e.size;
  // A total equal to the limit still passes. The shift turns bytes into whole megabytes for the
  // message: 268435456 becomes 256.
  if (claimed > check.limits.maxTotalBytes) {
    m->notify("Cannot unpack " + fileName + ": it unpacks to more than " +
                  std::to_string(check.limits.maxTotalBytes >> 20) + " MB",
              true);
    return;
  }
  check.dryRun = true;
  // The dry run uses the same target folder and limits as the real one, so its clashes are the
  // names the question must list.
  eng::UnzipReport plan = eng::unzipTo(archive, archive.parent_path(), check);
  if (!plan.status) {
    m->notify("Cannot unpack " + fileName + ": " + plan.status.message(), true);
    return;
  }
  // Kept in a member because the answer comes in a later call, where unpack needs the same list.
  clashes = plan.clashes;
  if (clashes.empty()) {
    unpack(false);
    return;
  }
  if (unzipConfirmationText) {
    std::string list;
    // At most six names are spelled out. Eight clashes read "8 files already exist: a, b, c, d, e,
    // f and 2 more. Replace?", a single one "a already exists. Replace?".
    for (std::size_t i = 0; i < clashes.size() && i < 6; ++i) list += (i ? ", " : "") + clashes[i];
    if (clashes.size() > 6) list += " and " + std::to_string(clashes.size() - 6) + " more";
    unzipConfirmationText->text = (clashes.size() == 1 ? list + " already exists" :
                                   std::to_string(clashes.size()) + " files already exist: " + list) +
                                  ". Replace?";
  }
  if (eng::GameObject* w = unzipConfirmationWindow.get()) w->setActive(true);
}

void ZipFileInfo::UnzipReplace() { unpack(true); }
void ZipFileInfo::UnzipKeep() { unpack(false); }

// Shared end of all three ways to unpack: no clashes, replace, and keep. Files are kept by
// default, and only a yes lifts that for the names in clashes.
void ZipFileInfo::unpack(bool replaceAsked) {
  FilesManager* m = fileManager.get();
  if (!m || flag) return;
  std::filesystem::path archive(path);
  eng::UnzipOptions opt;
  opt.replace = eng::Replace::No;
  opt.limits = limits;
  // Only the files the question named: anything that appeared since is kept.
  if (replaceAsked) opt.replaceOnly = clashes;
  eng::UnzipReport rep = eng::unzipTo(archive, archive.parent_path(), opt);
  // Skipped entries are named one by one in the log, while the notice gives just their number.
  for (const eng::UnzipSkip& s : rep.skipped) eng::Log::warn("Files: skipped " + s.entry + " of " + fileName + ": " + s.reason);
  // The list served one question; once cleared, a repeated answer cannot bring the old names back.
  clashes.clear();
  std::string told = "Unpacked " + std::to_string(rep.written.size()) + (rep.written.size() == 1 ? " file" : " files") +
                     " from " + fileName;
  if (!rep.skipped.empty()) told += ", skipped " + std::to_string(rep.skipped.size());
  if (!rep.clashes.empty()) told += ", kept " + std::to_string(rep.clashes.size());
  m->GetFiles();
  m->ClearSelected();
  // A run that stopped partway still tells what it wrote, as in "Unpacked 3 files from a.zip,
  // skipped 1; then: " and the reason.
  if (!rep.status) m->notify(told + "; then: " + rep.status.message(), true);
  else m->notify(told);
}

void ZipFileInfo::NoCopy() {
  if (FilesManager* m = fileManager.get()) m->GetFiles();
}

void ZipFileInfo::ConfirmationDelete() {
  if (eng::GameObject* w = confirmationWindow.get()) w->setActive(true);
}

void ZipFileInfo::Delete() { files::panelDelete(fileManager.get(), path, fileName); }
