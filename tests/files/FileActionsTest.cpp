/*
 * Works the file browser through its buttons and then looks at the disk: copying between the
 * download folder and the game's Mods and Saves, deleting, packing and unpacking. A test puts its
 * files in place, calls open() to list them, and presses entries or their switches, which opens
 * the panel whose buttons act on the selection. Where a step would replace or delete something, a
 * question appears and the files stay as they are until it is answered. A finished action lists
 * the folder again and closes the panel, so the tests pick the entry and fetch the panel anew
 * before the next action.
 */
#include "files/FileBrowserRules.h"
#include "files/FilesFixture.h"
#include "files/ModFileInfo.h"
#include "files/SelectedFilesInfo.h"
#include "files/ZipFileInfo.h"
#include "saves/SaveFileInfo.h"
#include "platform/gui/InputField.h"
#include "platform/io/Zip.h"

namespace {

using namespace filestest;

class FileActionsTest : public FilesFixture {
 protected:
  // Returns the entry names sorted, so a comparison does not depend on the order in which files
  // were packed. An archive that cannot be read gives an empty list and fails the comparison.
  std::vector<std::string> archiveNames(const fs::path& p) {
    std::vector<std::string> out;
    auto l = eng::listZip(p);
    if (l)
      for (auto& e : l.value()) out.push_back(e.name);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Counts visible objects of that name below the browser. The walk turns back at an inactive
  // object or one being destroyed, so a question that was just answered and is still waiting to be
  // removed is not counted.
  int countActive(const std::string& name) {
    int n = 0;
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
      if (!o.activeInHierarchy() || o.isDestroying()) return;
      if (o.name == name) ++n;
      for (auto& c : o.children()) walk(*c);
    };
    walk(browser->gameObject());
    return n;
  }
};

TEST_F(FileActionsTest, AModInDownloadsIsImportedAndTheBrowserShowsDownloadsAgainWithNothingSelected) {
  put(downloads / "tank.vyxmod", "tank v1");
  open();
  press("DownloadsButton");
  EXPECT_TRUE(press("Select:tank.vyxmod"));
  auto* p = panel<ModFileInfo>();
  ASSERT_TRUE(p);
  // The button's text depends on the folder being shown: a mod in downloads goes to the mods, and
  // the same mod in the game's folder goes to the downloads, as checked at the end.
  EXPECT_EQ(p->moveButtonText->text, "Copy to mods");
  EXPECT_TRUE(press("CopyButton"));
  EXPECT_EQ(get(data / "Mods/tank.vyxmod"), "tank v1");
  EXPECT_TRUE(files::samePath(browser->localPath, downloads.string()));
  EXPECT_TRUE(browser->selectedPaths.empty());
  EXPECT_FALSE(entry("tank.vyxmod")->toggle->isOn());
  EXPECT_FALSE(browser->localFunctionButton) << "listing again closes the panel";
  // The same file in the mods folder exports.
  press("GameFilesButton");
  press("Entry:Mods");
  press("Entry:tank.vyxmod");
  ASSERT_TRUE(panel<ModFileInfo>());
  EXPECT_EQ(panel<ModFileInfo>()->moveButtonText->text, "Copy to downloads");
}

TEST_F(FileActionsTest, ImportingAnExistingModAsksNoKeepsBothAndYesReplacesTheGamesCopy) {
  put(downloads / "tank.vyxmod", "theirs");
  put(data / "Mods/tank.vyxmod", "mine");
  open();
  press("DownloadsButton");
  press("Entry:tank.vyxmod");
  // Opening the panel does not ask anything yet, even though the name is already taken; the
  // question comes with the copy.
  EXPECT_FALSE(shown("OverwriteQuestion"));
  press("CopyButton");
  EXPECT_TRUE(shown("OverwriteQuestion"));
  EXPECT_EQ(text("OverwriteQuestion"), "tank.vyxmod already exists, overwrite?");
  // While the question is open the game's file still has its old content.
  EXPECT_EQ(get(data / "Mods/tank.vyxmod"), "mine");
  EXPECT_TRUE(press("OverwriteNo"));
  EXPECT_FALSE(shown("OverwriteQuestion"));
  EXPECT_EQ(get(data / "Mods/tank.vyxmod"), "mine");
  EXPECT_EQ(get(downloads / "tank.vyxmod"), "theirs");
  // No has ended the first attempt, so the second starts from the entry again.
  press("Entry:tank.vyxmod");
  press("CopyButton");
  EXPECT_TRUE(press("OverwriteYes"));
  EXPECT_EQ(get(data / "Mods/tank.vyxmod"), "theirs");
  EXPECT_EQ(iotest::namesIn(data / "Mods"), (std::vector<std::string>{"tank.vyxmod"})) << "no temporary file left";
}

TEST_F(FileActionsTest, ExportAndDeleteOfASave) {
  put(data / "Saves/house.vyxsave", "house");
  // The folder is removed before open(), so its presence afterwards shows that open() made it.
  fs::remove_all(downloads);
  open();
  EXPECT_TRUE(fs::is_directory(downloads)) << "opening the browser makes the missing download folder";
  press("Entry:Saves");
  press("Entry:house.vyxsave");
  ASSERT_TRUE(panel<SaveFileInfo>());
  EXPECT_EQ(panel<SaveFileInfo>()->moveButtonText->text, "Copy to downloads");
  press("CopyButton");
  EXPECT_EQ(get(downloads / "house.vyxsave"), "house");
  // Exporting copies and does not move, so the save is still listed here and can be picked again
  // for deletion.
  press("Entry:house.vyxsave");
  press("DeleteButton");
  EXPECT_TRUE(shown("DeleteQuestion"));
  EXPECT_TRUE(press("DeleteNo"));
  EXPECT_TRUE(fs::exists(data / "Saves/house.vyxsave"));
  press("Entry:house.vyxsave");
  press("DeleteButton");
  press("DeleteYes");
  EXPECT_FALSE(fs::exists(data / "Saves/house.vyxsave"));
  EXPECT_FALSE(entry("house.vyxsave"));
  // Deleting the game's save leaves the exported copy in place.
  EXPECT_TRUE(fs::exists(downloads / "house.vyxsave"));
}

// Of three saves two exist: each of those asks on its own; a yes replaces that file alone.
TEST_F(FileActionsTest, SeveralFilesExportIntoADownloadFolderThatIsNotThereYet) {
  put(data / "Mods/a.vyxmod", "a");
  put(data / "Mods/b.vyxmod", "b");
  open();
  press("Entry:Mods");
  press("Select:a.vyxmod");
  press("Select:b.vyxmod");
  // open() makes a missing download folder, so it is removed after that call. The copy itself then
  // has to create it again.
  fs::remove_all(downloads);
  EXPECT_TRUE(press("CopyButton"));
  EXPECT_EQ(get(downloads / "a.vyxmod"), "a");
  EXPECT_EQ(get(downloads / "b.vyxmod"), "b");
  EXPECT_EQ(status(), "Copied 2 files to downloads");
}

TEST_F(FileActionsTest, EachClashingFileAsksAndAYesReplacesOnlyTheFileItAskedAbout) {
  // Downloads hold new versions of a, b and c, while the game already has old versions of b and c.
  // So a copies without a question and the other two clash.
  for (const char* n : {"a", "b", "c"}) put(downloads / (std::string(n) + ".vyxsave"), std::string("new ") + n);
  put(data / "Saves/b.vyxsave", "old b");
  put(data / "Saves/c.vyxsave", "old c");
  open();
  press("DownloadsButton");
  for (const char* n : {"a", "b", "c"}) press(std::string("Select:") + n + ".vyxsave");
  ASSERT_TRUE(panel<SelectedFilesInfo>());
  // The selection consists of saves in the download folder, which is why the button heads for the
  // saves.
  EXPECT_EQ(panel<SelectedFilesInfo>()->moveButtonText->text, "Copy to saves");
  press("CopyButton");
  EXPECT_EQ(get(data / "Saves/a.vyxsave"), "new a") << "copied at once";
  // Each clash gets a window of its own, cloned from the same original, so two are open at once
  // under the same name.
  EXPECT_EQ(countActive("OverwriteQuestion(Clone)"), 2);
  std::vector<std::string> asked;
  // Collects the questions in the order of the object tree, which is b and then c. No window has
  // been answered yet, so unlike countActive() this walk has no need to pass over objects being
  // destroyed.
  std::function<void(eng::GameObject&)> walk = [&](eng::GameObject& o) {
    if (o.name == "OverwriteQuestion(Clone)" && o.activeInHierarchy()) asked.push_back(o.transform().find("Box/Text")->gameObject().getComponent<eng::Text>()->text);
    for (auto& c : o.children()) walk(*c);
  };
  walk(browser->gameObject());
  EXPECT_EQ(asked, (std::vector<std::string>{"b.vyxsave already exists, overwrite?", "c.vyxsave already exists, overwrite?"}));
  EXPECT_TRUE(browser->selectedPaths.empty()) << "the selection is cleared after the last file";
  // The first window (b) says yes: b is replaced, c still waits and is untouched.
  EXPECT_TRUE(press("OverwriteYes"));
  EXPECT_EQ(get(data / "Saves/b.vyxsave"), "new b");
  EXPECT_EQ(get(data / "Saves/c.vyxsave"), "old c");
  // Only b's window has gone; c's is next in line, so the OverwriteNo below answers that one.
  EXPECT_EQ(countActive("OverwriteQuestion(Clone)"), 1);
  EXPECT_TRUE(press("OverwriteNo"));
  EXPECT_EQ(get(data / "Saves/c.vyxsave"), "old c");
  EXPECT_EQ(countActive("OverwriteQuestion(Clone)"), 0);
  EXPECT_FALSE(browser->localFunctionButton) << "listed again once every question was answered";
}

TEST_F(FileActionsTest, ZippingTwoModsMakesPackZipAtTheRootAndAskedAgainYesReplacesIt) {
  put(data / "Mods/tank.vyxmod", "tank");
  put(data / "Mods/car.vyxmod", "car");
  open();
  press("Entry:Mods");
  press("Select:tank.vyxmod");
  press("Select:car.vyxmod");
  EXPECT_TRUE(press("ZipButton"));
  ASSERT_TRUE(shown("ZipNameWindow"));
  eng::GameObject* field = eng::Gui::findByName(scene, "ZipNameField");
  ASSERT_TRUE(field);
  // The name is typed without an ending, and the archive comes out as pack.zip.
  field->getComponent<eng::InputField>()->setText("pack");
  EXPECT_TRUE(press("ZipNameOk"));
  EXPECT_EQ(FilesManager::zipFileName, "pack");
  // The names have no folder in front, so the mods lie at the root of the archive.
  EXPECT_EQ(archiveNames(data / "Mods/pack.zip"), (std::vector<std::string>{"car.vyxmod", "tank.vyxmod"}));
  EXPECT_EQ(iotest::namesIn(data / "Mods"), (std::vector<std::string>{"car.vyxmod", "pack.zip", "tank.vyxmod"}))
      << "no temporary folder or file is left";
  EXPECT_TRUE(entry("pack.zip"));
  EXPECT_TRUE(browser->selectedPaths.empty());

  // New content for one mod makes the second archive differ from the first, which is how the
  // replacement is recognised below.
  put(data / "Mods/car.vyxmod", "car v2");
  press("Select:car.vyxmod");
  press("Select:tank.vyxmod");
  press("ZipButton");
  // The name is not typed a second time: pack is kept from the first run, so OK alone leads to the
  // clash.
  press("ZipNameOk");
  EXPECT_TRUE(shown("ZipOverwriteQuestion"));
  EXPECT_TRUE(press("ZipOverwriteNo"));
  auto before = get(data / "Mods/pack.zip");
  // After No the name window can still be used, so the mods need not be selected again to bring
  // the question back.
  press("ZipNameOk");
  EXPECT_TRUE(press("ZipOverwriteYes"));
  EXPECT_NE(get(data / "Mods/pack.zip"), before) << "replaced";
  // A changed archive proves only that something was written. Unpacking it into a folder apart
  // from the browser's shows that it holds the new car.
  fs::create_directories(tmp.path() / "check");
  EXPECT_TRUE(eng::unzipTo(data / "Mods/pack.zip", tmp.path() / "check", {}).status);
  EXPECT_EQ(get(tmp.path() / "check/car.vyxmod"), "car v2");
}

TEST_F(FileActionsTest, ATypedArchiveNameNeverLeavesTheFolder) {
  put(data / "Mods/tank.vyxmod", "tank");
  put(data / "Mods/car.vyxmod", "car");
  open();
  press("Entry:Mods");
  press("Select:tank.vyxmod");
  press("Select:car.vyxmod");
  auto* p = panel<SelectedFilesInfo>();
  ASSERT_TRUE(p);
  // Covers an empty name, steps upwards, both kinds of slash, a leading dot, an absolute path and
  // a drive prefix.
  for (const char* bad : {"", "../pack", "../../x", "a/b", "a\\b", ".hidden", "/tmp/pack", "C:pack"}) {
    // Setting the name directly and calling Zip() leaves out the name window, so the refusal has
    // to come from Zip() itself. A refused name leaves the panel open, which is why p serves for
    // the whole loop.
    FilesManager::zipFileName = bad;
    p->Zip();
    EXPECT_NE(status().find("No archive made"), std::string::npos) << bad << ": " << status();
  }
  // Three levels are compared because the names climb by different amounts: from data/Mods,
  // ../pack would land in data and ../../x in the folder above it.
  EXPECT_EQ(iotest::namesIn(data / "Mods"), (std::vector<std::string>{"car.vyxmod", "tank.vyxmod"}));
  EXPECT_EQ(iotest::namesIn(data), (std::vector<std::string>{"Mods", "Saves"}));
  EXPECT_EQ(iotest::namesIn(tmp.path()), (std::vector<std::string>{"Download", "data"}));
}

TEST_F(FileActionsTest, AnArchiveUnpacksOnlyInAGameFolderAndAsksBeforeReplacing) {
  makeArchive(downloads / "pack.zip", {{"tank.vyxmod", "tank from zip"}, {"car.vyxmod", "car from zip"}});
  put(data / "Mods/tank.vyxmod", "my tank");
  open();
  press("DownloadsButton");
  press("Entry:pack.zip");
  auto* z = panel<ZipFileInfo>();
  ASSERT_TRUE(z);
  // flag is true while the download folder is shown and false inside Mods. The unpack button
  // appears only in the second case, and the copy button turns round with it.
  EXPECT_TRUE(z->flag);
  EXPECT_FALSE(shown("UnzipButton")) << "no unpacking in the download folder";
  EXPECT_EQ(z->moveToModsButtonText->text, "Copy to mods");
  EXPECT_EQ(z->moveToSavesButtonText->text, "Copy to saves");
  press("CopyToModsButton");
  EXPECT_TRUE(fs::exists(data / "Mods/pack.zip"));
  press("GameFilesButton");
  press("Entry:Mods");
  press("Entry:pack.zip");
  // The panel was opened anew for the copy in Mods, so the pointer from the download folder is
  // replaced.
  z = panel<ZipFileInfo>();
  ASSERT_TRUE(z);
  EXPECT_FALSE(z->flag);
  EXPECT_EQ(z->moveToModsButtonText->text, "Copy to downloads");
  ASSERT_TRUE(shown("UnzipButton"));
  press("UnzipButton");
  EXPECT_TRUE(shown("UnzipQuestion"));
  EXPECT_EQ(text("UnzipQuestion"), "tank.vyxmod already exists. Replace?");
  EXPECT_FALSE(fs::exists(data / "Mods/car.vyxmod")) << "nothing is written before the answer";
  // Keep mine: the rest comes out, the clash stays.
  press("UnzipKeep");
  EXPECT_EQ(get(data / "Mods/tank.vyxmod"), "my tank");
  EXPECT_EQ(get(data / "Mods/car.vyxmod"), "car from zip");
  // Again: car and tank both clash now; yes replaces the files the question named and no other
  // (here only tank, as if car had been made after the question was asked).
  put(data / "Mods/car.vyxmod", "car edited");
  press("Entry:pack.zip");
  press("UnzipButton");
  // The question names the files in the order of the archive, tank before car, and not
  // alphabetically.
  EXPECT_EQ(text("UnzipQuestion"), "2 files already exist: tank.vyxmod, car.vyxmod. Replace?");
  // Narrowing the list while the question is open stands in for a file that appeared later. The
  // answer goes by this stored list, so car, although it exists, keeps its edited content.
  panel<ZipFileInfo>()->clashes = {"tank.vyxmod"};
  press("UnzipReplace");
  EXPECT_EQ(get(data / "Mods/tank.vyxmod"), "tank from zip");
  EXPECT_EQ(get(data / "Mods/car.vyxmod"), "car edited");
  EXPECT_FALSE(shown("UnzipQuestion"));
}

TEST_F(FileActionsTest, UnpackingSkipsEntriesThatClimbOutAndRefusesArchivesOverTheCaps) {
  // Four of the six entries lead out of Mods: one climbs directly, one goes through sub and climbs
  // twice, one is absolute and one climbs with a backslash. The other two are written, the last
  // one into a sub-folder that is made for it.
  makeArchive(data / "Mods/evil.zip", {{"../escape.vyxmod", "out"},
                                        {"ok.vyxmod", "fine"},
                                        {"sub/../../up.vyxmod", "out"},
                                        {"/abs.vyxmod", "out"},
                                        {"..\\win.vyxmod", "out"},
                                        {"deep/inner.vyxsave", "kept in a sub-folder"}});
  open();
  press("Entry:Mods");
  press("Entry:evil.zip");
  press("UnzipButton");
  EXPECT_EQ(get(data / "Mods/ok.vyxmod"), "fine");
  EXPECT_EQ(get(data / "Mods/deep/inner.vyxsave"), "kept in a sub-folder");
  EXPECT_FALSE(fs::exists(data / "escape.vyxmod"));
  EXPECT_FALSE(fs::exists(data / "up.vyxmod"));
  EXPECT_FALSE(fs::exists("/abs.vyxmod"));
  EXPECT_EQ(iotest::namesIn(data), (std::vector<std::string>{"Mods", "Saves"}));
  // The four entries that were left out are counted in the message, so the user learns that the
  // archive was not unpacked whole.
  EXPECT_NE(status().find("skipped 4"), std::string::npos) << status();

  // Too much: the whole archive is refused before anything is written.
  makeArchive(data / "Saves/big.zip", {{"a.vyxsave", std::string(3000, 'a')}, {"b.vyxsave", std::string(3000, 'b')}});
  makeArchive(data / "Saves/many.zip", {{"1.vyxsave", "1"}, {"2.vyxsave", "2"}, {"3.vyxsave", "3"}});
  press("Entry:Back");
  press("Entry:Saves");
  press("Entry:big.zip");
  // The limits belong to the open panel, so they are set after the entry is pressed and before
  // unpacking. Each file of 3000 bytes would fit under 5000, but together they make 6000, and so
  // not even the first is written.
  panel<ZipFileInfo>()->limits.maxTotalBytes = 5000;
  press("UnzipButton");
  EXPECT_FALSE(fs::exists(data / "Saves/a.vyxsave"));
  EXPECT_NE(status().find("Cannot unpack big.zip"), std::string::npos) << status();
  press("Entry:many.zip");
  // Three tiny entries against a limit of two: the number of entries is checked separately from
  // their size.
  panel<ZipFileInfo>()->limits.maxEntries = 2;
  press("UnzipButton");
  EXPECT_FALSE(fs::exists(data / "Saves/1.vyxsave"));
  EXPECT_NE(status().find("too many entries"), std::string::npos) << status();
}

// A file whose name holds "\" would, once "\" is read as "/", name a file elsewhere: it is not
// listed, so no panel can copy or delete through it.
TEST_F(FileActionsTest, NamesThatWouldLeadElsewhereAreNotListed) {
  put(tmp.path() / "victim.vyxsave", "not the browser's");
  // The backslash is an ordinary character in this file's name, so the file lies in the download
  // folder. Read as a slash, the same name would point one level up, at the victim file made
  // above.
  put(downloads / "..\\victim.vyxsave", "a trap");
  put(downloads / "fine.vyxsave", "f");
  open();
  press("DownloadsButton");
  EXPECT_EQ(labels(), (std::vector<std::string>{"Back", "fine.vyxsave"}));
  EXPECT_EQ(get(tmp.path() / "victim.vyxsave"), "not the browser's");
}

TEST_F(FileActionsTest, DeleteRemovesOnlyTheSelectedFilesAndNeverAFolder) {
  put(data / "Mods/a.vyxmod", "a");
  put(data / "Mods/b.vyxmod", "b");
  put(data / "Mods/c.vyxmod", "c");
  // A folder with a mod's ending gets the mod panel, because the kind comes from the label. That
  // makes its delete button reachable for the second half of the test.
  put(data / "Mods/folder.vyxmod/keep.txt", "a folder named like a mod");
  open();
  press("Entry:Mods");
  press("Select:a.vyxmod");
  press("Select:b.vyxmod");
  press("DeleteButton");
  press("DeleteYes");
  // c was not selected and stays, and so does the folder.
  EXPECT_EQ(iotest::namesIn(data / "Mods"), (std::vector<std::string>{"c.vyxmod", "folder.vyxmod"}));
  press("Entry:folder.vyxmod");
  ASSERT_TRUE(panel<ModFileInfo>());
  press("DeleteButton");
  press("DeleteYes");
  // The yes was given, but the folder and its content are still there, and the status reports the
  // failure.
  EXPECT_EQ(get(data / "Mods/folder.vyxmod/keep.txt"), "a folder named like a mod");
  EXPECT_NE(status().find("Could not delete"), std::string::npos) << status();
}

}  // namespace
