/*
 * Checks whole-file reads, atomic writes, folder operations and the game's data folder against a
 * real file system, mostly inside a temporary folder of each test's own. The tests of interrupted
 * writes fork a child that does the writing, and the parent then looks at what is left on disk.
 * Where the child is to be killed, it first sends a byte through a pipe to say it has started. The
 * data folder tests change the process's root, download folder and environment, and put them back
 * afterwards.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/io/DataFolder.h"
#include "platform/io/IoTestUtil.h"
#include "platform/io/PlatformInfo.h"

using namespace eng;
namespace fs = std::filesystem;
using iotest::get;
using iotest::put;
using namespace std::string_literals;

namespace {

bool hasTempFiles(const fs::path& folder) {
  for (auto& n : iotest::namesIn(folder))
    if (n.ends_with(".tmp")) return true;
  return false;
}

// ---- whole-file reads ----

TEST(Files, ReadWholeFileAndCap) {
  iotest::TempFolder t;
  // The s suffix keeps the zero byte and what follows it, where a plain literal would end at the
  // zero. That makes 8 bytes, and the cap is inclusive: 8 is accepted and 7 refused.
  std::string bytes = "abc\0def\xff"s;
  put(t / "f.bin", bytes);
  auto r = readFile(t / "f.bin", 100);
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(*r, bytes);
  EXPECT_TRUE(readFile(t / "f.bin", bytes.size()));
  auto over = readFile(t / "f.bin", bytes.size() - 1);
  EXPECT_FALSE(over);
  EXPECT_NE(over.message().find("too large"), std::string::npos);
  EXPECT_FALSE(readFile(t / "missing", 100));
  EXPECT_FALSE(readFile(t.path(), 100));  // a folder
}

TEST(Files, OversizedFileIsRefusedWithoutReadingIt) {
  iotest::TempFolder t;
  // 64 GB of holes: reading before checking would need that much memory.
  int fd = ::open((t / "huge.vyxsave").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  // Extending the file this way stores no data, so the test needs hardly any disk space. The ll
  // matters, since 64 << 30 does not fit in an int.
  ASSERT_EQ(::ftruncate(fd, 64ll << 30), 0);
  ::close(fd);
  auto r = readFile(t / "huge.vyxsave", kMaxSaveBytes);
  EXPECT_FALSE(r);
  EXPECT_NE(r.message().find("too large"), std::string::npos);
}

TEST(Files, ReadDoesNotHangOnAPipe) {
  iotest::TempFolder t;
  ASSERT_EQ(::mkfifo((t / "pipe").c_str(), 0644), 0);
  // Opening a pipe for reading normally waits for a writer, and there is none here. A plain open
  // would leave this test hanging rather than failing.
  EXPECT_FALSE(readFile(t / "pipe", 100));
}

TEST(Files, TextReadDropsByteOrderMark) {
  iotest::TempFolder t;
  // The mark takes 3 bytes and the text 7. The text read returns the 7, while the plain read below
  // still sees all 10.
  put(t / "s.txt", "\xEF\xBB\xBF{\"a\":1}");
  EXPECT_EQ(*readTextFile(t / "s.txt", 100), "{\"a\":1}");
  EXPECT_EQ(readFile(t / "s.txt", 100)->size(), 10u);
}

// ---- the atomic write ----

TEST(Files, AtomicWriteCreatesAndReplaces) {
  iotest::TempFolder t;
  fs::path f = t / "Saves/x.vyxsave";
  ASSERT_TRUE(createFolders(f.parent_path()));
  ASSERT_TRUE(writeFileAtomic(f, "first"));
  EXPECT_EQ(get(f), "first");
  ASSERT_TRUE(writeFileAtomic(f, "second, longer"));
  EXPECT_EQ(get(f), "second, longer");
  // Empty contents are a valid write: the file stays and becomes empty, which is not treated as a
  // failure.
  ASSERT_TRUE(writeFileAtomic(f, ""));
  EXPECT_EQ(get(f), "");
  EXPECT_FALSE(hasTempFiles(f.parent_path()));
  EXPECT_EQ(iotest::namesIn(f.parent_path()), std::vector<std::string>{"x.vyxsave"});
}

TEST(Files, AtomicWriteKeepsPermissionsOfTheOldFile) {
  iotest::TempFolder t;
  put(t / "p", "old");
  ::chmod((t / "p").c_str(), 0600);
  // An atomic write puts a new file in the old one's place, and a new file has a mode of its own.
  // The old 0600 has to be carried over, or a private file would become readable by others.
  ASSERT_TRUE(writeFileAtomic(t / "p", "new"));
  struct stat st{};
  ::stat((t / "p").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Files, AtomicWriteFailuresLeaveOldFileAndNoTemp) {
  iotest::TempFolder t;
  put(t / "keep", "old");
  // The write does not create a missing parent folder, which is why the test above calls
  // createFolders first.
  EXPECT_FALSE(writeFileAtomic(t / "no-folder/x", "new"));
  fs::create_directory(t / "dir");
  EXPECT_FALSE(writeFileAtomic(t / "dir", "new"));  // a folder is never replaced by a file
  auto noReplace = writeFileAtomic(t / "keep", "new", Replace::No);
  EXPECT_FALSE(noReplace);
  EXPECT_NE(noReplace.message().find("already exists"), std::string::npos);
  EXPECT_EQ(get(t / "keep"), "old");
  EXPECT_TRUE(fs::is_directory(t / "dir"));
  EXPECT_FALSE(hasTempFiles(t.path()));
}

TEST(Files, AtomicWriteThatRunsOutOfSpaceKeepsOldFile) {
  iotest::TempFolder t;
  fs::path f = t / "mod.vyxmod";
  put(f, "old contents");
  // The limit is set in a child because it applies to a whole process and would hamper the tests
  // that follow.
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // A file size limit makes the write fail part way, as a full disk would.
    ::signal(SIGXFSZ, SIG_IGN);
    // The limit is 1 MiB and the write 4 MiB, so it fails after a quarter. SIGXFSZ is ignored
    // because its default action would kill the child before writeFileAtomic could report the
    // error and clean up.
    rlimit lim{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    // The exit code is turned round: 0 means the write failed as wanted. _exit leaves without
    // running the exit handlers and output buffers inherited from the parent.
    Status s = writeFileAtomic(f, std::string(4 << 20, 'N'));
    ::_exit(s.ok() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have failed";
  EXPECT_EQ(get(f), "old contents");
  EXPECT_FALSE(hasTempFiles(t.path()));
}

// Reads one byte from the child so the parent knows the write is under way.
void waitForChild(int fd) {
  char c;
  // If the child dies before writing, read returns 0 and this fails rather than waiting on. That
  // depends on the caller having closed its own write end, since an open one would keep the pipe
  // alive.
  ASSERT_EQ(::read(fd, &c, 1), 1);
}

TEST(Files, WriterKilledMidWriteLeavesOldFileWhole) {
  iotest::TempFolder t;
  fs::path f = t / "x.vyxsave";
  const std::string old(1 << 20, 'O');
  put(f, old);
  int pipeFd[2];
  ASSERT_EQ(::pipe(pipeFd), 0);
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto w = AtomicFile::begin(f);
    // The data is written but not committed, so the old file is still in place when the byte is
    // sent. On failure the child exits, and the parent notices through the closed pipe.
    if (!w || !w->write(std::string(1 << 20, 'N'))) ::_exit(1);
    ::write(pipeFd[1], "w", 1);
    for (;;) ::pause();  // half written; the parent kills us here
  }
  ::close(pipeFd[1]);
  waitForChild(pipeFd[0]);
  ::close(pipeFd[0]);
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(get(f), old);
  // The killed writer's temporary file stays behind, hidden and with an extension no list takes.
  for (auto& n : iotest::namesIn(t.path()))
    if (n != "x.vyxsave") {
      // For x.vyxsave the leftover is named ".x.vyxsave.", then some middle part, then ".tmp".
      EXPECT_TRUE(n.starts_with(".x.vyxsave.") && n.ends_with(".tmp")) << n;
    }
}

TEST(Files, WriterKilledAtAnyMomentLeavesOneWholeVersion) {
  iotest::TempFolder t;
  fs::path f = t / "big.vyxmod";
  // 8 MiB makes each write long enough for the kill to land at different stages of it.
  const std::size_t size = 8 << 20;
  put(f, std::string(size, 'A'));
  for (int round = 0; round < 6; ++round) {
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::write(pipeFd[1], "w", 1);
      // Every version is one letter repeated, running from B to Z and round again, so a mix of two
      // versions shows up as two letters. The loop does not end by itself; the kill ends it.
      for (char c = 'B';; c = c == 'Z' ? 'B' : char(c + 1)) writeFileAtomic(f, std::string(size, c));
    }
    ::close(pipeFd[1]);
    waitForChild(pipeFd[0]);
    ::close(pipeFd[0]);
    // The wait grows from 5 ms to 90 ms over the six rounds, so the kill falls at varied points.
    // If no write finished in time, the file keeps its earlier version, which is whole as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 17 * round));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string now = get(f);
    // The size is asserted first, so now[0] below exists and a truncated file is caught before the
    // letters are compared.
    ASSERT_EQ(now.size(), size) << "round " << round;
    EXPECT_EQ(now.find_first_not_of(now[0]), std::string::npos) << "round " << round << ": a mix of two versions";
  }
}

TEST(Files, AtomicFileDroppedUncommittedLeavesNothing) {
  iotest::TempFolder t;
  put(t / "f", "old");
  {
    // w goes out of scope at the end of this block without a commit, and its destructor has to
    // remove the temporary file. The old file is untouched because writes go to tempPath().
    auto w = AtomicFile::begin(t / "f");
    ASSERT_TRUE(w);
    EXPECT_TRUE(fs::exists(w->tempPath()));
    ASSERT_TRUE(w->write("new"));
  }
  EXPECT_EQ(get(t / "f"), "old");
  EXPECT_EQ(iotest::namesIn(t.path()), std::vector<std::string>{"f"});
}

// ---- folders ----

TEST(Files, FoldersExistAndList) {
  iotest::TempFolder t;
  EXPECT_TRUE(createFolders(t / "a/b/c"));
  EXPECT_TRUE(createFolders(t / "a/b/c"));  // already there
  put(t / "a/file.txt", "x");
  EXPECT_FALSE(createFolders(t / "a/file.txt"));
  EXPECT_TRUE(pathExists(t / "a/file.txt"));
  EXPECT_FALSE(isFolder(t / "a/file.txt"));
  EXPECT_TRUE(isFolder(t / "a/b"));
  EXPECT_FALSE(pathExists(t / "nope"));
  // The link points to nothing. fs::exists would follow it and answer no, but pathExists counts
  // the link itself, since the name is taken.
  fs::create_symlink(t / "gone", t / "broken");
  EXPECT_TRUE(pathExists(t / "broken"));

  auto list = listFolder(t / "a");
  ASSERT_TRUE(list) << list.message();
  ASSERT_EQ(list->size(), 2u);
  // Unsorted: the platform's own order.
  std::vector<std::string> platformOrder;
  for (auto& e : fs::directory_iterator(t / "a")) platformOrder.push_back(e.path().filename().string());
  for (std::size_t i = 0; i < list->size(); ++i) {
    EXPECT_EQ((*list)[i].name, platformOrder[i]);
    EXPECT_EQ((*list)[i].path, t / "a" / platformOrder[i]);
    EXPECT_EQ((*list)[i].isFolder, platformOrder[i] == "b");
  }
  EXPECT_FALSE(listFolder(t / "nope"));
}

TEST(Files, CopyMoveDelete) {
  iotest::TempFolder t;
  put(t / "a.vyxmod", "mod");
  put(t / "b.vyxmod", "other");
  ASSERT_TRUE(copyFile(t / "a.vyxmod", t / "c.vyxmod", Replace::No));
  EXPECT_EQ(get(t / "c.vyxmod"), "mod");
  EXPECT_FALSE(copyFile(t / "a.vyxmod", t / "b.vyxmod", Replace::No));
  EXPECT_EQ(get(t / "b.vyxmod"), "other");
  ASSERT_TRUE(copyFile(t / "a.vyxmod", t / "b.vyxmod", Replace::Yes));
  EXPECT_EQ(get(t / "b.vyxmod"), "mod");
  // Copying a file onto itself is refused even with Replace::Yes, and its contents have to survive
  // the attempt.
  EXPECT_FALSE(copyFile(t / "a.vyxmod", t / "a.vyxmod", Replace::Yes));
  EXPECT_EQ(get(t / "a.vyxmod"), "mod");
  EXPECT_FALSE(copyFile(t / "missing", t / "d", Replace::Yes));
  EXPECT_FALSE(pathExists(t / "d"));

  // After the copy above both files hold "mod". Different contents are put back so that a refused
  // move can be told from one that went through.
  put(t / "b.vyxmod", "other");
  EXPECT_FALSE(moveFile(t / "a.vyxmod", t / "b.vyxmod", Replace::No));
  EXPECT_EQ(get(t / "a.vyxmod"), "mod");
  EXPECT_EQ(get(t / "b.vyxmod"), "other");
  ASSERT_TRUE(moveFile(t / "a.vyxmod", t / "sub-moved.vyxmod", Replace::No));
  EXPECT_FALSE(pathExists(t / "a.vyxmod"));
  EXPECT_EQ(get(t / "sub-moved.vyxmod"), "mod");
  ASSERT_TRUE(moveFile(t / "sub-moved.vyxmod", t / "b.vyxmod", Replace::Yes));
  EXPECT_EQ(get(t / "b.vyxmod"), "mod");
  EXPECT_FALSE(moveFile(t / "missing", t / "x", Replace::Yes));

  EXPECT_TRUE(deleteFile(t / "b.vyxmod"));
  EXPECT_FALSE(pathExists(t / "b.vyxmod"));
  EXPECT_FALSE(deleteFile(t / "b.vyxmod"));
  fs::create_directories(t / "dir/inner");
  // deleteFile refuses folders and deleteEmptyFolder refuses one that still has entries, so the
  // tree has to be removed from the inside out.
  EXPECT_FALSE(deleteFile(t / "dir"));
  EXPECT_FALSE(deleteEmptyFolder(t / "dir"));
  EXPECT_TRUE(deleteEmptyFolder(t / "dir/inner"));
  EXPECT_TRUE(deleteEmptyFolder(t / "dir"));
  EXPECT_FALSE(hasTempFiles(t.path()));
}

TEST(Files, MoveAcrossDrivesCopies) {
  iotest::TempFolder t;
  const fs::path other = "/dev/shm";
  struct stat a{}, b{};
  // Different st_dev values mean two file systems. A rename cannot cross between them, so the move
  // has to copy the contents and then delete the source. On a single file system this path would
  // not be exercised, hence the skip.
  if (::stat(t.path().c_str(), &a) != 0 || ::stat(other.c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move to";
  // The target lies outside the temporary folder, so it is removed by hand below. The process id
  // keeps parallel runs from sharing a name.
  fs::path dest = other / ("sandbox-io-move-" + std::to_string(::getpid()));
  put(t / "m", "payload");
  ASSERT_TRUE(moveFile(t / "m", dest, Replace::No));
  EXPECT_FALSE(pathExists(t / "m"));
  EXPECT_EQ(get(dest), "payload");
  fs::remove(dest);
}

TEST(Files, FileSize) {
  iotest::TempFolder t;
  put(t / "f", std::string(1234, 'x'));
  EXPECT_EQ(fileSize(t / "f").valueOr(0), 1234u);
  EXPECT_FALSE(fileSize(t / "missing"));
  EXPECT_FALSE(fileSize(t.path()));
}

// ---- the data folder ----

class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot = DataFolder::root();
    DataFolder::setDownloadFolder({});
  }
  void TearDown() override {
    DataFolder::setRoot(oldRoot);
    DataFolder::setDownloadFolder({});
  }
  fs::path oldRoot;
};

TEST_F(DataFolderTest, GamePathsJoinUnderTheRoot) {
  // With no root set, a game path gives an empty result instead of a path at the top of the file
  // system.
  DataFolder::setRoot({});
  EXPECT_TRUE(DataFolder::path("/Saves/x.vyxsave").empty());
  DataFolder::setRoot("/data/game");
  EXPECT_EQ(DataFolder::path("/Saves/x.vyxsave"), fs::path("/data/game/Saves/x.vyxsave"));
  EXPECT_EQ(DataFolder::path("/Mods/"), fs::path("/data/game/Mods"));
  EXPECT_EQ(DataFolder::path("\\Mods\\a.vyxmod"), fs::path("/data/game/Mods/a.vyxmod"));
  EXPECT_EQ(DataFolder::path("/Mods//a.vyxmod"), fs::path("/data/game/Mods/a.vyxmod"));
  EXPECT_EQ(DataFolder::path("/setting.txt"), fs::path("/data/game/setting.txt"));
  // A ".." part gives an empty path, whichever slash follows it. The second case would still have
  // ended up under the root, but the part is refused in itself and not resolved.
  EXPECT_TRUE(DataFolder::path("/Mods/../../etc/passwd").empty());
  EXPECT_TRUE(DataFolder::path("/Mods/..\\x").empty());
}

// Sets environment variables for one test and puts them back.
class EnvVars {
 public:
  void set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // An empty optional records that the variable was not set, so it is later removed again rather
    // than set to an empty string.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~EnvVars() {
    // Restoring runs backwards because one variable can be set several times. XDG_DOWNLOAD_DIR is
    // saved as its original, then unset, then "/srv/incoming", and undoing them in reverse ends on
    // the original.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataFolderTest, DownloadFolderDefaultsOnDesktop) {
  iotest::TempFolder t;
  EnvVars env;
  env.set("XDG_DOWNLOAD_DIR", nullptr);
  // With this unset the configuration is looked up in .config under HOME, which the next line
  // points at the temporary folder. The settings of whoever runs the test then play no part.
  env.set("XDG_CONFIG_HOME", nullptr);
  env.set("HOME", t.path().c_str());
  DataFolder::setRoot("/data/game");
  if (isDesktop()) {
    // No user-dirs.dirs: the home's Downloads.
    EXPECT_EQ(DataFolder::downloadFolder(), t.path() / "Downloads");
    // The desktop's own list of user folders, with $HOME expanded.
    put(t / ".config/user-dirs.dirs", "# made by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                      "XDG_DOWNLOAD_DIR=\"$HOME/Telechargements\"\n");
    // The same call gave Downloads a moment ago, so the list is looked up anew on each call and
    // not remembered from the first one.
    EXPECT_EQ(DataFolder::downloadFolder(), t.path() / "Telechargements");
    // The environment wins over the file.
    env.set("XDG_DOWNLOAD_DIR", "/srv/incoming");
    EXPECT_EQ(DataFolder::downloadFolder(), fs::path("/srv/incoming"));
    // No home at all: the data folder's own Download.
    env.set("XDG_DOWNLOAD_DIR", nullptr);
    env.set("HOME", nullptr);
    EXPECT_EQ(DataFolder::downloadFolder(), fs::path("/data/game/Download"));
  }
  // A folder set explicitly comes before every default. On a desktop HOME is unset by now, so the
  // result cannot come from there.
  DataFolder::setDownloadFolder("/home/p/Downloads");
  EXPECT_EQ(DataFolder::downloadFolder(), fs::path("/home/p/Downloads"));
}

}  // namespace
