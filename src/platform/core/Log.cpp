/*
 * Writes each log line to stderr while echo is on, then hands it to the subscribers in order of
 * subscription. A line logged by a subscriber during delivery is echoed but not delivered.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <map>

namespace eng {
namespace {
struct LogState {
  std::map<int, Log::Subscriber> subs;
  int next = 1;
  bool echo = true;
  bool delivering = false;
};
LogState& state() {
  static LogState s;
  return s;
}
}  // namespace

void Log::write(LogType type, std::string_view text) {
  auto& s = state();
  // A string_view need not end in a null character, which the %s below relies on, so the text is
  // copied first.
  std::string line(text);
  if (s.echo) std::fprintf(stderr, "[%s] %s\n", typeName(type), line.c_str());
  if (s.delivering) return;  // a subscriber that logs must not recurse
  s.delivering = true;
  auto subs = s.subs;  // subscribers may unsubscribe while we deliver
  for (auto& [id, fn] : subs) fn(type, line);
  s.delivering = false;
}

int Log::subscribe(Subscriber sub) {
  auto& s = state();
  // Ids rise from 1 and are not reused, so the map's order is the order of subscription.
  int id = s.next++;
  s.subs[id] = std::move(sub);
  return id;
}

void Log::unsubscribe(int id) { state().subs.erase(id); }
void Log::setEcho(bool on) { state().echo = on; }

const char* Log::typeName(LogType t) {
  switch (t) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

LogCapture::LogCapture() {
  // The callback keeps this pointer, so the capture must stay at one address while subscribed.
  id_ = Log::subscribe([this](LogType t, const std::string& s) { lines.emplace_back(t, s); });
}
LogCapture::~LogCapture() { Log::unsubscribe(id_); }
bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }
int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines)
    if (l.second.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eng
