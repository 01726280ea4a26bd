#pragma once
/// The on-screen log console: mirrors every log line into a short text (the last kChars
/// characters) and shows it over the game while doShow is set. The lines also go to this run's log
/// file (the io layer's LogFile, which the app starts); `filename` names that file.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

class ConsoleToGUI : public eng::Component {
  COMPONENT(ConsoleToGUI, eng::Component)
 public:
  ConsoleToGUI() = default;
  ConsoleToGUI(const ConsoleToGUI& o);
  std::string myLog = "*begin log";
  /// This run's log file; fixed at the first message (empty while no log file is open).
  std::string filename;
  bool doShow = false;
  int kChars = 700;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t) { t.message("Toggle", &ConsoleToGUI::Toggle); }
  void onEnable();
  void onDisable();
  void onFrame();

  /// Shows or hides the console (bound to an interface button).
  void Toggle();
  /// Takes one line of the log stream.
  void onLog(eng::LogType type, const std::string& message);
  /// Where the console is drawn on this screen: (10, 10) sized 1080 x 740 in a virtual 1200 x 800
  /// screen, measured from the top-left; returns x, y (from the top), w, h in pixels.
  static eng::Rect screenArea(int screenW, int screenH);

 private:
  void draw();
  int subscription_ = 0, window_ = 0;
};

/// Keeps the last n bytes of text, never starting inside a UTF-8 sequence.
std::string keepTail(const std::string& text, size_t n);
