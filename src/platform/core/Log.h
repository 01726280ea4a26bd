#pragma once
/// The game's log stream: typed lines delivered to subscribers (console mirror, log file, tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogType { Log, Warning, Error, Assert, Exception };

class Log {
 public:
  using Subscriber = std::function<void(LogType, const std::string&)>;
  /// Writes a plain line.
  static void info(std::string_view text) { write(LogType::Log, text); }
  /// Writes a warning line.
  static void warn(std::string_view text) { write(LogType::Warning, text); }
  /// Writes an error line.
  static void error(std::string_view text) { write(LogType::Error, text); }
  /// Delivers one line to every subscriber (and stderr when echo is on).
  static void write(LogType type, std::string_view text);
  /// Adds a subscriber; returns an id for unsubscribe.
  static int subscribe(Subscriber s);
  static void unsubscribe(int id);
  /// Echo to stderr (on by default; tests may silence it).
  static void setEcho(bool on);
  static const char* typeName(LogType t);
};

/// Collects log lines while alive; for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  /// True when any captured line contains the text.
  bool contains(std::string_view text) const;
  /// Number of captured lines that contain the text.
  int count(std::string_view text) const;
  std::vector<std::pair<LogType, std::string>> lines;

 private:
  int id_;
};

}  // namespace eng
