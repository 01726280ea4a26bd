/*
 * Drives a console window through frames: a submitted command waits for the next frame, log lines
 * are kept up to maxLines with the oldest dropped, and the backquote key flips visibility.
 */
#include "ui/ConsoleWindow.h"

#include "platform/core/Console.h"
#include "ui/UiFixture.h"

namespace {

using ConsoleWindowTest = uitest::UiFixture;

TEST_F(ConsoleWindowTest, TypedCommandsRunAtTheNextFrameAndTheLogIsKept) {
  auto* w = scene.create("Console")->addComponent<ConsoleWindow>();
  w->maxLines = 3;
  int runs = 0;
  eng::Console::add("console_window_probe", "", [&runs](const eng::Console::Args& a) {
    ++runs;
    return a.empty() ? std::string() : a[0];
  });
  w->submit("console_window_probe hello");
  EXPECT_EQ(runs, 0) << "not while the window is being drawn";
  frame();
  EXPECT_EQ(runs, 1);
  // Five lines into room for three: 0 and 1 drop out, along with whatever came before them,
  // leaving 2, 3 and 4.
  for (int i = 0; i < 5; ++i) eng::Log::info("line " + std::to_string(i));
  ASSERT_EQ(w->lines().size(), 3u);
  EXPECT_EQ(w->lines().back().second, "line 4");
  EXPECT_EQ(w->lines().front().second, "line 2");
}

TEST_F(ConsoleWindowTest, BackquoteShowsAndHidesIt) {
  auto* w = scene.create("Console")->addComponent<ConsoleWindow>();
  EXPECT_FALSE(w->visible);
  // Press and release each get their own frame, and visible has to flip once for the whole stroke.
  eng::Input::injectKey(eng::Key::Backquote, true);
  frame();
  eng::Input::injectKey(eng::Key::Backquote, false);
  frame();
  EXPECT_TRUE(w->visible);
  eng::Input::injectKey(eng::Key::Backquote, true);
  frame();
  eng::Input::injectKey(eng::Key::Backquote, false);
  frame();
  EXPECT_FALSE(w->visible);
}

}  // namespace
