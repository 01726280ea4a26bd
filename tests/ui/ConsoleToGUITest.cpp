/*
 * Exercises a console component that gathers log lines into one text: how a line is added, the
 * limit of 700 characters, the log file it names and the touch that hides it. Each test adds the
 * component to a new object in the fixture's scene, sends lines through eng::Log and reads the
 * component's public fields. No frame runs between a log call and its checks, so a line has to
 * arrive during the call itself.
 */
#include "ui/ConsoleToGUI.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/io/LogFile.h"
#include "ui/UiFixture.h"

namespace {

class ConsoleToGUITest : public uitest::UiFixture {
 protected:
  ConsoleToGUI* console() {
    auto* o = scene.create("Console");
    return o->addComponent<ConsoleToGUI>();
  }
};

TEST_F(ConsoleToGUITest, EachLineJoinsTheTextWithItsTypeInFront) {
  auto* c = console();
  EXPECT_EQ(c->myLog, "*begin log");
  eng::Log::info("first");
  // The type goes in front of the whole text and the message at its end, so types pile up newest
  // first while messages stay in order.
  EXPECT_EQ(c->myLog, "Log :: *begin log\nfirst");
  eng::Log::warn("second");
  EXPECT_EQ(c->myLog, "Warning :: Log :: *begin log\nfirst\nsecond");
  // Disabled, it hears nothing.
  c->setEnabled(false);
  eng::Log::info("third");
  EXPECT_EQ(c->myLog.find("third"), std::string::npos);
}

TEST_F(ConsoleToGUITest, KeepsTheLastSevenHundredCharacters) {
  auto* c = console();
  std::string all;
  for (int i = 0; i < 60; ++i) {
    std::string line = "line " + std::to_string(i) + " ..........";
    // Sixty such lines exceed 1000 characters even without their types, so the limit is reached
    // well before the loop ends and is checked after each line.
    eng::Log::info(line);
    EXPECT_LE(c->myLog.size(), 700u);
  }
  EXPECT_EQ(c->myLog.size(), 700u);
  EXPECT_TRUE(c->myLog.ends_with("\nline 59 .........."));
  // Exactly 700 stays whole; the 701st character pushes the first one out.
  EXPECT_EQ(keepTail(std::string(700, 'a'), 700), std::string(700, 'a'));
  EXPECT_EQ(keepTail("b" + std::string(700, 'a'), 700), std::string(700, 'a'));
  // A cut never leaves half a character.
  std::string s = "\xC3\xA9" + std::string(699, 'x');  // "é" then 699 letters: 701 bytes
  // Dropping only the first byte would leave the continuation byte \xA9 in front, so both bytes go
  // and the result is 699 long, one under the limit.
  EXPECT_EQ(keepTail(s, 700), std::string(699, 'x'));
}

TEST_F(ConsoleToGUITest, NamesTheRunsLogFileOrKeepsWorkingWithoutOne) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("console-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  ASSERT_TRUE(eng::LogFile::start(dir / "YOUR_LOGS").ok());
  auto* c = console();
  eng::Log::info("to the file");
  EXPECT_EQ(c->filename, eng::LogFile::currentPath().string());
  // Read back before stop(), so the line must already be in the file rather than waiting in a
  // buffer.
  std::ifstream f(c->filename);
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_NE(text.str().find("Log :: to the file"), std::string::npos);
  eng::LogFile::stop();

  // No file (a folder that cannot be made): the line still reaches the screen.
  std::ofstream(dir / "blocker") << "x";
  // A plain file stands where the parent folder would have to be, so start has to fail.
  EXPECT_FALSE(eng::LogFile::start(dir / "blocker" / "YOUR_LOGS").ok());
  auto* d = console();
  eng::Log::error("screen only");
  EXPECT_TRUE(d->filename.empty());
  EXPECT_TRUE(d->myLog.ends_with("\nscreen only"));
  fs::remove_all(dir);
}

TEST_F(ConsoleToGUITest, TwoFingersHideIt) {
  auto* c = console();
  c->Toggle();
  EXPECT_TRUE(c->doShow);
  eng::Input::injectTouch(0, eng::TouchPhase::Began, {100, 100});
  frame();
  EXPECT_TRUE(c->doShow) << "one finger leaves it";
  // The first finger was never lifted, so this frame sees two touches at once.
  eng::Input::injectTouch(1, eng::TouchPhase::Began, {300, 100});
  frame();
  EXPECT_FALSE(c->doShow);
}

TEST_F(ConsoleToGUITest, DrawnAreaScalesFromTheVirtualScreen) {
  eng::Rect r = ConsoleToGUI::screenArea(2400, 1600);
  EXPECT_EQ(r, (eng::Rect{20, 20, 2160, 1480}));
}

}  // namespace
