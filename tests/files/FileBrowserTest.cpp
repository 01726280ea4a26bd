/*
 * Checks which entries the file browser lists and in what order, where a tap leads, and how a
 * selection restricts the other entries. The naming and climbing rules are plain functions tested
 * with tables; the other tests open a browser on real folders, press entries by label and compare
 * the new path, labels or panel. The ending of a label decides an entry's kind, and the kind in
 * turn decides its icon, its panel and whether it can join the current selection.
 */
#include "files/FileBrowserRules.h"
#include "files/ModFileInfo.h"
#include "files/SelectedFilesInfo.h"
#include "files/FilesFixture.h"

namespace {

using namespace filestest;

TEST(FileBrowserRules, KindComesFromTheLabelsLastDotPiece) {
  // Only the piece after the last dot counts, and its case matters: a.b.vyxmod is a mod, while
  // tank.vyxmod.bak and x.VYXMOD are not. A label without a known ending counts as a folder, even
  // vyxmod, which has no dot.
  struct Case {
    const char* label;
    files::Kind kind;
  } cases[] = {
      {"house.vyxsave", files::kSave}, {"tank.vyxmod", files::kMod},   {"a.b.vyxmod", files::kMod},
      {"pack.zip", files::kZip},       {"Mods", files::kFolder},       {"notes.txt", files::kFolder},
      {"vyxmod", files::kFolder},      {"tank.vyxmod.bak", files::kFolder}, {"x.VYXMOD", files::kFolder},
  };
  for (const Case& c : cases) EXPECT_EQ(files::kindOfLabel(c.label), c.kind) << c.label;
  // kindOfLabel() calls notes.txt a folder, so it cannot tell which files to leave out.
  // isListedFile() answers that for files, and it also drops temporary names that merely contain a
  // mod's ending.
  EXPECT_TRUE(files::isListedFile("a.b.vyxmod"));
  EXPECT_FALSE(files::isListedFile(".vyxmod.tank.tmp"));
  EXPECT_FALSE(files::isListedFile("notes.txt"));
}

TEST(FileBrowserRules, BackClimbsOnePieceAndStopsAtTwoPiecesOrTheDataFolder) {
  // Climbing ends here. /data/game has two pieces and would otherwise lead back to /data, but as
  // the data folder it has no Back, with or without a trailing slash.
  const std::string game = "/data/game";
  struct Case {
    const char* shown;
    const char* back;  // nullptr: no Back
  } cases[] = {
      {"/storage/emulated/0/Download/", "/storage/emulated/0"},
      {"/storage/emulated/0", "/storage/emulated"},
      {"/storage/emulated", "/storage"},
      {"/storage", nullptr},
      {"/", nullptr},
      {"/data/game/Mods", "/data/game"},
      {"/data/game/Mods/", "/data/game"},
      {"/data/game", nullptr},
      {"/data/game/", nullptr},
      {"\\home\\p\\Downloads", "/home/p"},
  };
  for (const Case& c : cases) {
    // Backslashes are read as slashes and a trailing slash adds no piece: \home\p\Downloads has
    // three pieces and leads to /home/p. /storage has one piece, so there is no result.
    auto got = files::backPath(c.shown, game);
    if (c.back) {
      EXPECT_EQ(got.value_or("(none)"), c.back) << c.shown;
    } else {
      EXPECT_FALSE(got.has_value()) << c.shown << " -> " << got.value_or("");
    }
  }
}

class FileBrowserTest : public FilesFixture {};

TEST_F(FileBrowserTest, TheDataFolderShowsModsAndSavesFirstThenItsOwnFilesOnly) {
  put(data / "zeta.vyxsave", "s");
  put(data / "alpha.vyxmod", "m");
  put(data / "notes.txt", "not shown");
  // This name starts with a dot and ends in tmp, so a half-written mod does not show up in the
  // list.
  put(data / ".alpha.vyxmod.1a2b.tmp", "a write in progress");
  put(data / "pack.zip/inside.txt", "a folder that looks like an archive");
  put(data / "Archive/readme", "r");
  open();
  EXPECT_TRUE(fs::is_directory(data / "Mods"));
  EXPECT_TRUE(fs::is_directory(data / "Saves"));
  // Mods and Saves lead, other folders follow and files come last. The folder pack.zip therefore
  // stands among the folders although its label gives it the kind of an archive.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Mods", "Saves", "Archive", "pack.zip", "alpha.vyxmod", "zeta.vyxsave"}));
  EXPECT_EQ(entry("Mods")->index, files::kFolder);
  EXPECT_EQ(entry("zeta.vyxsave")->index, files::kSave);
  // The folder pack.zip takes its kind from its label: the archive icon, and a tap opens the
  // archive panel.
  EXPECT_EQ(entry("pack.zip")->index, files::kZip);
  EXPECT_EQ(entry("pack.zip")->icon->sprite, "zip");
  EXPECT_TRUE(press("Entry:pack.zip"));
  EXPECT_TRUE(shown("ZipFilePanel(Clone)"));
  EXPECT_FALSE(entry("Back")) << "no Back in the data folder";
  EXPECT_FALSE(entry("Mods")->toggle->gameObject().activeSelf()) << "folders have no switch";
  EXPECT_TRUE(entry("alpha.vyxmod")->toggle->gameObject().activeSelf());
}

TEST_F(FileBrowserTest, FoldersOpenAndBackLeadsToTheDataFolderWhichHasNone) {
  put(data / "Mods/tank.vyxmod", "m");
  open();
  EXPECT_TRUE(press("Entry:Mods"));
  EXPECT_EQ(browser->localPath, files::normalised(data.string()) + "/Mods");
  EXPECT_EQ(labels(), (std::vector<std::string>{"Back", "tank.vyxmod"}));
  // The Back entry carries the parent's path, so pressing it opens a folder like any other entry
  // does.
  EXPECT_EQ(entry("Back")->path, files::normalised(data.string()));
  EXPECT_EQ(entry("Back")->icon->sprite, "back");
  EXPECT_TRUE(press("Entry:Back"));
  EXPECT_TRUE(files::samePath(browser->localPath, data.string()));
  EXPECT_FALSE(entry("Back"));
}

TEST_F(FileBrowserTest, DownloadsShowBackUpwardsAndAFolderThatCannotBeReadKeepsTheEntries) {
  put(downloads / "shared.vyxmod", "m");
  open();
  EXPECT_TRUE(press("DownloadsButton"));
  EXPECT_EQ(labels(), (std::vector<std::string>{"Back", "shared.vyxmod"}));
  // Outside the data folder Back keeps leading upwards, here to the folder that holds the
  // downloads.
  EXPECT_TRUE(files::samePath(entry("Back")->path, tmp.path().string()));
  // A folder that vanished: the path changes, the entries stay.
  browser->OpenDirectory((tmp.path() / "gone").string());
  EXPECT_EQ(labels(), (std::vector<std::string>{"Back", "shared.vyxmod"}));
  EXPECT_NE(status().find("Cannot open"), std::string::npos) << status();
  // A folder that could not be opened does not block the browser: the button still leads to the
  // data folder.
  EXPECT_TRUE(press("GameFilesButton"));
  EXPECT_TRUE(files::samePath(browser->localPath, data.string()));
}

TEST_F(FileBrowserTest, TwoModsOpenTheSeveralFilesPanelAndSwitchingOneOffOpensThePanelOfTheOther) {
  put(data / "Mods/a.b.vyxmod", "m1");
  put(data / "Mods/tank.vyxmod", "m2");
  open();
  press("Entry:Mods");
  EXPECT_TRUE(press("Select:a.b.vyxmod"));
  ASSERT_TRUE(panel<ModFileInfo>());
  // The name keeps its inner dot; cutting at the first one would have left only a.
  EXPECT_EQ(panel<ModFileInfo>()->fileName, "a.b.vyxmod");
  EXPECT_TRUE(press("Select:tank.vyxmod"));
  auto* several = panel<SelectedFilesInfo>();
  ASSERT_TRUE(several);
  // index tells which kind the panel handles: 0 for mods here, and 1 for saves in the test below.
  EXPECT_EQ(several->index, 0) << "mods";
  EXPECT_EQ(several->fileNames, (std::vector<std::string>{"a.b.vyxmod", "tank.vyxmod"}));
  EXPECT_EQ(several->countText->text, "2 files selected");
  EXPECT_EQ(several->moveButtonText->text, "Copy to downloads");
  // Pressing the same switch again takes the mod out of the selection. One file is left, so its
  // own panel replaces the one for several files.
  EXPECT_TRUE(press("Select:a.b.vyxmod"));
  ASSERT_TRUE(panel<ModFileInfo>());
  EXPECT_EQ(panel<ModFileInfo>()->fileName, "tank.vyxmod");
  // The selection is kept as full normalised paths and not as labels.
  EXPECT_EQ(browser->selectedPaths, (std::vector<std::string>{files::normalised(data.string()) + "/Mods/tank.vyxmod"}));
}

TEST_F(FileBrowserTest, ASelectedSaveLocksEverythingOfAnotherKindUntilTheSelectionIsCleared) {
  put(downloads / "house.vyxsave", "s1");
  put(downloads / "barn.vyxsave", "s2");
  put(downloads / "tank.vyxmod", "m");
  put(downloads / "pack.zip", "z");
  put(downloads / "Old/x.vyxsave", "s3");
  open();
  press("DownloadsButton");
  EXPECT_TRUE(press("Select:house.vyxsave"));
  // One selected save locks a way up, a folder, a mod and an archive, so the selection stays
  // within one kind and one folder.
  for (const char* locked : {"Back", "Old", "tank.vyxmod", "pack.zip"}) {
    ASSERT_TRUE(entry(locked)) << locked;
    EXPECT_FALSE(entry(locked)->canBeToggled) << locked;
    EXPECT_FALSE(entry(locked)->button->interactable) << locked;
  }
  EXPECT_FALSE(entry("tank.vyxmod")->toggle->gameObject().activeSelf()) << "a locked file hides its switch";
  EXPECT_FALSE(press("Select:tank.vyxmod"));
  EXPECT_FALSE(press("Entry:Old")) << "a locked folder cannot be opened";
  entry("Old")->Open();  // a tap that reaches it anyway is ignored
  EXPECT_TRUE(files::samePath(browser->localPath, downloads.string()));
  // An entry of the same kind stays free, so a second save can be added.
  EXPECT_TRUE(entry("barn.vyxsave")->canBeToggled);
  EXPECT_TRUE(press("Select:barn.vyxsave"));
  ASSERT_TRUE(panel<SelectedFilesInfo>());
  EXPECT_EQ(panel<SelectedFilesInfo>()->index, 1) << "saves";
  EXPECT_EQ(panel<SelectedFilesInfo>()->moveButtonText->text, "Copy to saves");
  // Clearing has to undo each effect of the lock: entries can be chosen again, the save's switch
  // goes off and the mod's hidden switch comes back.
  browser->ClearSelected();
  for (FileData* d : browser->entries()) EXPECT_TRUE(d->canBeToggled) << d->labelText();
  EXPECT_FALSE(entry("house.vyxsave")->toggle->isOn());
  EXPECT_TRUE(entry("tank.vyxmod")->toggle->gameObject().activeSelf());
}

}  // namespace
