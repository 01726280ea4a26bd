/*
 * Drives LogFile through a whole run: start opens a new file in a folder, Log calls add lines to
 * it, and stop ends that. The tests read the file from disk, partly while it is still open.
 * LogFile is reached through static calls, so a running log would carry over into the next test if
 * the fixture did not stop it.
 */
#include "platform/io/LogFile.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/io/IoTestUtil.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  // Runs before t is destroyed, so logging to the file has ended by the time its folder is
  // deleted.
  void TearDown() override { LogFile::stop(); }
  iotest::TempFolder t;
};

// A final newline adds no empty element, so the size equals the number of log lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST_F(LogFileTest, WritesTypedStampedLinesAsTheyCome) {
  fs::path folder = t / "YOUR_LOGS";
  ASSERT_TRUE(LogFile::start(folder));
  fs::path file = LogFile::currentPath();
  EXPECT_EQ(file.parent_path(), folder);
  // The optional number after the seconds leaves room for two files started within the same
  // second.
  EXPECT_TRUE(std::regex_match(file.filename().string(), std::regex(R"(log-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.txt)")))
      << file;

  Log::info("hello");
  Log::warn("careful");
  Log::write(LogType::Exception, "boom");
  // Read while the file is still open: every line must already be there.
  auto got = lines(iotest::get(file));
  ASSERT_EQ(got.size(), 3u);
  const std::regex stamp(R"(\d\d:\d\d:\d\d\.\d{3} .*)");
  for (auto& l : got) EXPECT_TRUE(std::regex_match(l, stamp)) << l;
  EXPECT_TRUE(got[0].ends_with(" Log :: hello"));
  EXPECT_TRUE(got[1].ends_with(" Warning :: careful"));
  EXPECT_TRUE(got[2].ends_with(" Exception :: boom"));

  LogFile::stop();
  EXPECT_TRUE(LogFile::currentPath().empty());
  Log::info("after stop");
  EXPECT_EQ(lines(iotest::get(file)).size(), 3u);
}

TEST_F(LogFileTest, EachRunGetsItsOwnFileAndOldOnesArePruned) {
  fs::path folder = t / "YOUR_LOGS";
  for (int i = 0; i < 12; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "log-2001-01-01_00-00-%02d.txt", i);
    iotest::put(folder / name, "old");
  }
  iotest::put(folder / "notes.txt", "not a log");
  // The limits are the number of logs to keep and the bytes per file. After both starts the five
  // logs are second, first and three of the twelve old ones, so 11 must survive and 08 must be
  // gone.
  ASSERT_TRUE(LogFile::start(folder, {5, 1 << 20}));
  fs::path first = LogFile::currentPath();
  ASSERT_TRUE(LogFile::start(folder, {5, 1 << 20}));
  fs::path second = LogFile::currentPath();
  EXPECT_NE(first, second);

  auto names = iotest::namesIn(folder);
  EXPECT_EQ(names.size(), 6u);  // five logs and the unrelated file
  EXPECT_NE(std::find(names.begin(), names.end(), "notes.txt"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), second.filename().string()), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), first.filename().string()), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "log-2001-01-01_00-00-11.txt"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "log-2001-01-01_00-00-08.txt"), names.end());
}

TEST_F(LogFileTest, StopsAppendingAtTheSizeCap) {
  ASSERT_TRUE(LogFile::start(t.path(), {10, 300}));
  // Each line takes at least 34 bytes with stamp and type, so at most eight of the hundred fit
  // into 300.
  for (int i = 0; i < 100; ++i) Log::info("line number " + std::to_string(i));
  std::string text = iotest::get(LogFile::currentPath());
  auto got = lines(text);
  ASSERT_FALSE(got.empty());
  EXPECT_NE(got.back().find("size limit"), std::string::npos);
  // The closing notice may itself pass the cap, so its length and newline are allowed on top.
  EXPECT_LE(text.size(), 300u + got.back().size() + 1);
  EXPECT_LT(got.size(), 20u);
}

TEST_F(LogFileTest, UnwritableFolderFailsAndLoggingGoesOn) {
  // A plain file stands where the parent folder should be, so creating the folder fails whatever
  // rights the test runs with.
  iotest::put(t / "file", "x");
  EXPECT_FALSE(LogFile::start(t / "file/YOUR_LOGS"));
  LogCapture cap;
  Log::info("still delivered");
  EXPECT_TRUE(cap.contains("still delivered"));
}

}  // namespace
