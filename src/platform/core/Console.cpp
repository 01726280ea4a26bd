/*
 * Holds the command table and runs text lines against it. run splits a line into words, looks up
 * the first and passes the rest to that command's function; runFile feeds it a script line by
 * line. Commands, history, failure count and quit flag sit in one state object built on first use,
 * so add also works during static initialisation.
 */
#include "platform/core/Console.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"

namespace eng {
namespace {
struct Cmd {
  std::string help;
  Console::Fn fn;
};
struct State {
  std::map<std::string, Cmd> cmds;
  int failures = 0;
  bool failedNow = false;
  bool quit = false;
  std::vector<std::string> history;
};
State& st() {
  static State s;
  return s;
}
}  // namespace

void Console::add(const std::string& name, const std::string& help, Fn fn) { st().cmds[name] = {help, std::move(fn)}; }
bool Console::has(const std::string& name) { return st().cmds.count(name) > 0; }

bool Console::toFloat(const std::string& word, float& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(word.c_str(), &end);
  // A leftover character, like the x in "3x", leaves *end non-zero. The limit sits just under the
  // largest float (about 3.4e38), so the cast cannot overflow: "1e99" is a valid double but is
  // refused here.
  if (!end || *end || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
  out = float(v);
  return true;
}

bool Console::toLong(const std::string& word, long& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(word.c_str(), &end, 10);
  if (!end || *end || errno == ERANGE) return false;
  out = v;
  return true;
}

bool Console::toInt(const std::string& word, int& out) {
  long v = 0;
  if (!toLong(word, v) || v < INT_MIN || v > INT_MAX) return false;
  out = int(v);
  return true;
}

Console::Args Console::split(const std::string& line) {
  Args out;
  std::string cur;
  bool quoted = false, any = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '"') {
      quoted = !quoted;
      // Quotes alone make a word, so "" gives an empty argument.
      any = true;
    } else if (!quoted && c == '#') {
      break;
    } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  // Ends the last word, which has no blank after it; an unclosed quote takes the rest of the line.
  if (any) out.push_back(cur);
  return out;
}

bool Console::run(const std::string& line) {
  Args words = split(line);
  if (words.empty()) return true;
  auto& s = st();
  // Recorded before the lookup, so unknown commands show up too.
  s.history.push_back(line);
  if (s.history.size() > 200) s.history.erase(s.history.begin());
  auto it = s.cmds.find(words[0]);
  if (it == s.cmds.end()) {
    fail("Unknown command: " + words[0]);
    return false;
  }
  Args args(words.begin() + 1, words.end());
  // Cleared just before the call, so an earlier line's failure does not count against this one.
  s.failedNow = false;
  std::string out = it->second.fn(args);
  if (!out.empty()) Log::info(out);
  return !s.failedNow;
}

bool Console::runFile(const std::string& path) {
  std::ifstream f(path);
  if (!f) {
    fail("Script not found: " + path);
    return false;
  }
  bool ok = true;
  std::string line;
  while (std::getline(f, line)) {
    // A failed line does not stop the script; a quit does, once its own line has finished.
    if (!run(line)) ok = false;
    if (st().quit) break;
  }
  return ok;
}

void Console::fail(const std::string& message) {
  auto& s = st();
  s.failedNow = true;
  ++s.failures;
  Log::error(message);
}
int Console::failures() { return st().failures; }
void Console::resetFailures() { st().failures = 0; }

std::string Console::helpText() {
  std::ostringstream o;
  for (auto& [n, c] : st().cmds) o << n << "  " << c.help << "\n";
  return o.str();
}
bool Console::quitRequested() { return st().quit; }
void Console::requestQuit() { st().quit = true; }
const std::vector<std::string>& Console::history() { return st().history; }

}  // namespace eng
