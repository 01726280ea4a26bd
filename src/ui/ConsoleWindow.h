#pragma once
/// The in-game console: a window (backquote shows and hides it) with the recent log and a line
/// that runs console commands. Commands typed there run at the next frame, outside drawing, so a
/// command that runs frames (`frames 60`) behaves as it does in a script.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

class ConsoleWindow : public eng::Component {
  COMPONENT(ConsoleWindow, eng::Component)
 public:
  ConsoleWindow() = default;
  ConsoleWindow(const ConsoleWindow& o) : Component(o), visible(o.visible), maxLines(o.maxLines) {}
  bool visible = false;
  /// Log lines kept for the window.
  int maxLines = 400;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("ToggleConsole", &ConsoleWindow::Toggle); }
  void onEnable();
  void onDisable();
  void onFrame();

  /// Shows or hides the window.
  void Toggle();
  /// Queues a command line as if typed (run at the next frame).
  void submit(const std::string& line);
  /// The lines the window shows, oldest first.
  const std::deque<std::pair<eng::LogType, std::string>>& lines() const { return lines_; }

 private:
  void draw();
  std::deque<std::pair<eng::LogType, std::string>> lines_;
  std::vector<std::string> pending_;
  int subscription_ = 0, window_ = 0;
  bool scrollDown_ = false, focusInput_ = false, capturing_ = false;
  char buffer_[256] = {};
};
