#pragma once
/// The console: commands registered by any subsystem, run from the in-game window or a script
/// (one command per line, '#' starts a comment, "double quotes" group words).
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Console {
 public:
  using Args = std::vector<std::string>;
  /// A command gets its words after the name and returns text to show (may be empty).
  /// It reports a failure with Console::fail.
  using Fn = std::function<std::string(const Args&)>;

  /// Registers (or replaces) a command.
  static void add(const std::string& name, const std::string& help, Fn fn);
  static bool has(const std::string& name);
  /// Runs one line; false when the command is unknown or failed.
  static bool run(const std::string& line);
  /// Runs every line of a file; false when the file is missing or any line failed.
  static bool runFile(const std::string& path);
  /// Marks the running command as failed with a message (logged as an error).
  static void fail(const std::string& message);
  /// Failures since start (scripts end the program with a failing code when non-zero).
  static int failures();
  static void resetFailures();
  /// Splits a line into words, honouring double quotes.
  static Args split(const std::string& line);
  /// A word as a finite number; false (out untouched) for anything else: "", "3x", "nan", "1e99".
  static bool toFloat(const std::string& word, float& out);
  /// A word as a whole number that fits the type; false (out untouched) otherwise.
  static bool toInt(const std::string& word, int& out);
  static bool toLong(const std::string& word, long& out);
  /// "name  help" lines for every command.
  static std::string helpText();
  /// Set by "quit": the app stops after the current command.
  static bool quitRequested();
  static void requestQuit();
  /// Lines run so far (the in-game window shows history).
  static const std::vector<std::string>& history();
};

}  // namespace eng
