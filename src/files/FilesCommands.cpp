// Console commands of the file browser: where the download folder is, what the browser shows, and
// checks of files on disk for scenario scripts.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "files/FileBrowserRules.h"
#include "files/FileData.h"
#include "files/FilesManager.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "platform/io/Zip.h"

namespace files {
namespace {

using eng::Console;
namespace fs = std::filesystem;

// Null when no scene is active or the scene holds no browser, so each caller has to test the
// result. The browser found may be a closed one, which is why files_expect looks at
// activeInHierarchy itself.
FilesManager* browser() {
  eng::Scene* s = eng::Scene::active();
  return s ? s->findObjectOfType<FilesManager>(true) : nullptr;
}

// The order of the names must follow the kind numbers kept in FileData::index: 0 reads "folder", 4
// reads "back", and a number outside 0 to 4 reads "?".
const char* kindName(int k) {
  static const char* names[] = {"folder", "save", "mod", "zip", "back"};
  return k >= 0 && k < 5 ? names[k] : "?";
}

/// "data REL" or "downloads REL" as a file path; REL must stay inside that folder.
bool resolve(const Console::Args& a, fs::path& out) {
  // A first word other than data or downloads leaves base empty and is refused, as is downloads
  // when there is no download folder. On failure out keeps its old value. For example, "data
  // saves/a.txt" becomes the data root joined with saves/a.txt.
  if (a.size() < 2) return false;
  fs::path base = a[0] == "data" ? eng::DataFolder::root() : a[0] == "downloads" ? eng::DataFolder::downloadFolder() : fs::path();
  auto rel = eng::normaliseRelative(a[1]);
  if (base.empty() || !rel) return false;
  out = base / *rel;
  return true;
}

// Also used in the failure message of files_expect, so a failed script shows what the browser held
// at that moment.
std::string listing(FilesManager& m) {
  std::string s = "Folder: " + m.localPath + "\n";
  for (FileData* d : m.entries()) {
    s += "  " + d->labelText() + "  " + kindName(d->index) + (d->canBeToggled ? "" : "  locked");
    if (d->toggle && d->toggle->isOn()) s += "  selected";
    s += "\n";
  }
  return s;
}

// The checks report failure through Console::fail and return an empty string; text that is
// returned is the command's output.
void registerFilesCommands() {
  Console::add("downloads", "[PATH]: shows or sets the download folder the file browser uses", [](const Console::Args& a) {
    // Set before the folder is read below, so the answer shows the folder in force after the
    // change.
    if (!a.empty()) eng::DataFolder::setDownloadFolder(a[0]);
    std::string d = downloadsPath();
    return std::string("Download folder: ") + (d.empty() ? "(none)" : d);
  });
  Console::add("files", "lists what the file browser shows (label, kind, locked, selected)", [](const Console::Args&) {
    FilesManager* m = browser();
    if (!m) {
      Console::fail("files: there is no file browser");
      return std::string();
    }
    return listing(*m);
  });
  Console::add("files_expect", "LABEL shown|missing|usable|locked|selected|switch|noswitch: checks a browser entry",
               [](const Console::Args& a) {
                 FilesManager* m = browser();
                 if (!m || a.size() < 2) {
                   Console::fail("files_expect LABEL STATE (with the browser open)");
                   return std::string();
                 }
                 // A closed browser counts as having no entries: "missing" then passes for any
                 // label and the other states fail.
                 FileData* d = m->gameObject().activeInHierarchy() ? m->entry(a[0]) : nullptr;
                 const std::string& w = a[1];
                 bool on = d && d->toggle && d->toggle->isOn();
                 bool sw = d && d->toggle && d->toggle->gameObject().activeSelf();
                 // A state word that is not listed ends in false and fails the check. "locked" and
                 // "noswitch" need the entry to exist, so a mistyped label cannot pass them.
                 bool ok = w == "shown" ? d != nullptr
                         : w == "missing" ? d == nullptr
                         : w == "usable" ? d && d->canBeToggled
                         : w == "locked" ? d && !d->canBeToggled
                         : w == "selected" ? on
                         : w == "switch" ? sw
                         : w == "noswitch" ? d && !sw
                         : false;
                 if (!ok) Console::fail("files_expect failed: " + a[0] + " " + w + "\n" + listing(*m));
                 return std::string();
               });
  Console::add("files_put", "data|downloads REL [TEXT]: writes a small file there (for scripts)", [](const Console::Args& a) {
    fs::path p;
    if (!resolve(a, p)) {
      Console::fail("files_put data|downloads REL [TEXT]");
      return std::string();
    }
    std::string text;
    // Words from the third on are joined with single spaces: "files_put data a.txt one two" writes
    // "one two". Without TEXT the file is written empty.
    for (std::size_t i = 2; i < a.size(); ++i) text += (i > 2 ? " " : "") + a[i];
    // The parent folders come first, and the write is not tried when they cannot be made.
    if (!eng::createFolders(p.parent_path()) || !eng::writeFileAtomic(p, text)) Console::fail("files_put: cannot write " + p.string());
    return std::string();
  });
  Console::add("files_exists", "data|downloads REL [missing]: checks that a file is (or is not) there",
               [](const Console::Args& a) {
                 fs::path p;
                 if (!resolve(a, p)) {
                   Console::fail("files_exists data|downloads REL [missing]");
                   return std::string();
                 }
                 // Only the exact word "missing" turns the check round; another third word is
                 // ignored and the file must be there.
                 bool want = !(a.size() > 2 && a[2] == "missing");
                 if (eng::pathExists(p) != want) Console::fail("files_exists failed: " + p.string() + (want ? " is missing" : " is there"));
                 return std::string();
               });
  Console::add("files_count", "data|downloads REL N: checks the number of things in a folder", [](const Console::Args& a) {
    fs::path p;
    long n = 0;
    // The size test stands before a[2] is read, and N must parse as a number.
    if (!resolve(a, p) || a.size() < 3 || !Console::toLong(a[2], n)) {
      Console::fail("files_count data|downloads REL N");
      return std::string();
    }
    auto l = eng::listFolder(p);
    // A folder that cannot be listed gives -1, so it is not mistaken for an empty one when N is 0.
    long got = l ? long(l.value().size()) : -1;
    if (got != n) Console::fail("files_count failed: " + p.string() + " holds " + std::to_string(got));
    return std::string();
  });
  Console::add("files_zip", "data|downloads REL [ENTRY...]: lists an archive's entries; with names, checks it holds exactly those",
               [](const Console::Args& a) {
    fs::path p;
    if (!resolve(a, p)) {
      Console::fail("files_zip data|downloads REL");
      return std::string();
    }
    auto l = eng::listZip(p);
    if (!l) {
      Console::fail("files_zip: " + l.message());
      return std::string();
    }
    std::string s;
    std::vector<std::string> names;
    for (auto& e : l.value()) {
      s += e.name + " " + std::to_string(e.size) + "\n";
      names.push_back(e.name);
    }
    // Both lists are sorted, so the order of the names does not matter, but a name held twice must
    // be given twice. Sizes are not compared, and s keeps the archive's own order.
    if (a.size() > 2) {
      std::vector<std::string> want(a.begin() + 2, a.end());
      std::sort(want.begin(), want.end());
      std::sort(names.begin(), names.end());
      if (want != names) Console::fail("files_zip failed: the archive holds\n" + s);
    }
    return s;
  });
}

// Initialising this constant runs the registration once at program start; the comma expression
// supplies its value.
[[maybe_unused]] const bool registered = (registerFilesCommands(), true);

}  // namespace
}  // namespace files
