/*
 * Checks the rules that keep file names and paths within a folder. Tables of good and bad strings
 * go through safeFileName, normaliseRelative and isSafeRelative. The later tests build real
 * folders and links for isInside and childPath, because a harmless-looking path can still lead
 * elsewhere through a link.
 */
#include "platform/io/SafeName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/io/IoTestUtil.h"

using namespace eng;
using namespace std::string_literals;

namespace {

struct NameCase {
  // A std::string keeps all three characters of "a\0b"s; a plain C string would end at the zero
  // and look harmless.
  std::string name;
  bool safe;
};

TEST(SafeName, FileNameTable) {
  // The default length cap is 255. Backslashes and drive prefixes are refused along with slashes,
  // although POSIX allows both in a file name.
  const NameCase cases[] = {
      {"Tank.vyxmod", true},
      {"my save", true},
      {"Bombe-été.vyxsave", true},  // letters beyond ASCII stay usable
      {"a.b.c", true},
      {"x", true},
      {std::string(255, 'a'), true},
      {"", false},
      {".", false},
      {"..", false},
      {".hidden", false},
      {"../Saves/x", false},
      {"a/b", false},
      {"a\\b", false},
      {"..\\..\\x", false},
      {"/etc/passwd", false},
      {"C:evil", false},
      {"c:", false},
      {"a\0b"s, false},
      {"tab\tname", false},
      {"line\nbreak", false},
      {"del\x7f", false},
      {std::string(256, 'a'), false},
  };
  for (const auto& c : cases) {
    auto r = safeFileName(c.name);
    EXPECT_EQ(r.has_value(), c.safe) << "name: \"" << c.name << "\"";
    if (r) {
      // An accepted name comes back unchanged: bad names are refused, not repaired.
      EXPECT_EQ(*r, c.name);
    }
  }
}

TEST(SafeName, FileNameLengthCapIsTheCallers) {
  EXPECT_TRUE(safeFileName(std::string(64, 'm'), 64));
  EXPECT_FALSE(safeFileName(std::string(65, 'm'), 64));
}

struct RelCase {
  std::string path;
  // The expected result with forward slashes, or nullopt where the path must be refused.
  std::optional<std::string> normal;
};

TEST(SafeName, RelativePathTable) {
  // Only backslashes are rewritten. Empty, "." and ".." parts are refused rather than folded away,
  // so "a/./b" does not become "a/b", while "a..b" is an ordinary name. A leading dot is fine
  // here, unlike in safeFileName.
  const RelCase cases[] = {
      {"a.txt", "a.txt"},
      {"nested/deep/file.txt", "nested/deep/file.txt"},
      {"win\\style\\file.txt", "win/style/file.txt"},
      {".hidden/x", ".hidden/x"},
      {"a..b/c", "a..b/c"},
      {"", std::nullopt},
      {"../evil", std::nullopt},
      {"a/../../evil", std::nullopt},
      {"..\\..\\evil", std::nullopt},
      {"a/./b", std::nullopt},
      {"a//b", std::nullopt},
      {"a/", std::nullopt},
      {"/abs", std::nullopt},
      {"\\abs", std::nullopt},
      {"C:/x", std::nullopt},
      {"C:x", std::nullopt},
      {"a/\x01/b", std::nullopt},
      {"a\0/../../b"s, std::nullopt},
      {std::string(256, 'p') + "/x", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(normaliseRelative(c.path), c.normal) << "path: \"" << c.path << "\"";
    // Both functions must agree on which paths are acceptable.
    EXPECT_EQ(isSafeRelative(c.path), c.normal.has_value()) << "path: \"" << c.path << "\"";
  }
}

TEST(SafeName, IsInsideResolvesLinks) {
  iotest::TempFolder t;
  std::filesystem::create_directories(t / "root/sub");
  std::filesystem::create_directories(t / "outside");
  // By its text root/link/x lies under root; only following the link shows that it does not.
  std::filesystem::create_directory_symlink(t / "outside", t / "root/link");
  EXPECT_TRUE(isInside(t / "root", t / "root/sub/x"));
  // The target need not exist yet, so a path can be checked before the file is created.
  EXPECT_TRUE(isInside(t / "root", t / "root/new-file"));
  // The root does not count as being inside itself.
  EXPECT_FALSE(isInside(t / "root", t / "root"));
  EXPECT_FALSE(isInside(t / "root", t / "root/../outside/x"));
  EXPECT_FALSE(isInside(t / "root", t / "root/link/x"));
  EXPECT_FALSE(isInside(t / "root", t / "rootx/y"));  // a shared prefix is not a parent
}

TEST(SafeName, ChildPathRefusesNamesAndLinksThatLeave) {
  iotest::TempFolder t;
  std::filesystem::create_directories(t / "Mods");
  iotest::put(t / "Saves/keep.vyxsave", "old");
  // The link has an acceptable name and sits in the right folder, so a check of the name alone
  // would pass it.
  std::filesystem::create_symlink(t / "Saves/keep.vyxsave", t / "Mods/trap.vyxmod");

  auto ok = childPath(t / "Mods", "Tank.vyxmod");
  ASSERT_TRUE(ok) << ok.message();
  EXPECT_EQ(*ok, t / "Mods/Tank.vyxmod");
  EXPECT_FALSE(childPath(t / "Mods", "../Saves/keep.vyxsave"));
  EXPECT_FALSE(childPath(t / "Mods", ""));
  auto link = childPath(t / "Mods", "trap.vyxmod");
  EXPECT_FALSE(link);
  // The message shows that the link's target, not its name, was the reason.
  EXPECT_NE(link.message().find("outside"), std::string::npos);
}

}  // namespace
