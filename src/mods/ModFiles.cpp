/*
 * Turns mod names into paths inside the mods folder and empties the older folder into it. Typed
 * names pass through modFileForName, which adds the extension and hands over to modFile, where
 * names from listings enter directly.
 */
#include "mods/ModFiles.h"

#include "mods/ModRecords.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

namespace mods {

std::filesystem::path modsFolder() { return eng::DataFolder::path(kModsFolder); }

eng::Result<std::filesystem::path> modFileForName(std::string_view name) {
  // Checked before the extension is added, because afterwards an empty name would no longer be
  // empty.
  if (!eng::safeFileName(name, kMaxModNameBytes)) return eng::fail("Bad mod name: " + std::string(name));
  return modFile(std::string(name) + std::string(kModExtension));
}

eng::Result<std::filesystem::path> modFile(std::string_view fileName) {
  std::filesystem::path folder = modsFolder();
  if (folder.empty()) return eng::fail("No data folder");
  return eng::childPath(folder, fileName);
}

int moveOldModFolder() {
  std::filesystem::path old = eng::DataFolder::path(kOldModsFolder);
  if (old.empty() || !eng::isFolder(old)) return 0;
  std::filesystem::path folder = modsFolder();
  if (!eng::createFolders(folder)) {
    eng::Log::error("Cannot make the mods folder");
    return 0;
  }
  auto listing = eng::listFolder(old);
  if (!listing) {
    eng::Log::error("List error");
    return 0;
  }
  int moved = 0;
  for (const eng::FolderEntry& f : listing.value()) {
    if (f.isFolder || !eng::safeFileName(f.name)) continue;
    std::filesystem::path stem = std::filesystem::path(f.name).stem(), ext = std::filesystem::path(f.name).extension();
    // A name taken in the mods folder keeps both files: the moved one gets a number.
    eng::Status s = eng::moveFile(f.path, folder / f.name, eng::Replace::No);
    // Retries only while the name is really taken; other failures end the loop at once. With
    // "Lamp.vyxmod" there already, it tries "Lamp (2).vyxmod" up to "Lamp (99).vyxmod", then gives
    // up and leaves the file in the old folder.
    for (int n = 2; !s && n < 100 && eng::pathExists(folder / f.name); ++n) {
      std::filesystem::path to = folder / (stem.string() + " (" + std::to_string(n) + ")" + ext.string());
      if (eng::pathExists(to)) continue;
      s = eng::moveFile(f.path, to, eng::Replace::No);
    }
    if (s) ++moved;
    else eng::Log::warn("Could not move " + f.name + ": " + s.message());
  }
  // Only an empty folder goes; anything left in it stays with it.
  (void)eng::deleteEmptyFolder(old);
  return moved;
}

}  // namespace mods
