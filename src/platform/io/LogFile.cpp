/*
 * Appends each line received from eng::Log to a text file through a bare POSIX descriptor. start
 * opens a new file, fills the shared state, prunes old files and subscribes writeLine last; stop
 * works the other way round, unsubscribing before it closes. One mutex guards the descriptor, path
 * and counters, but not the subscription number, so calls to start and stop must not overlap.
 */
#include "platform/io/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

// An fd of -1 means no file is open and a subscription of 0 means none is held. Once full is set,
// nothing more is written until start resets it.
struct LogFileState {
  std::mutex mutex;
  int fd = -1;
  int subscription = 0;
  fs::path path;
  std::uint64_t written = 0, maxBytes = 0;
  bool full = false;

  // The caller holds the mutex. Clearing the path is what makes currentPath return empty
  // afterwards.
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    path.clear();
  }
};

// Never destroyed: a line logged by another static's destructor at exit must still find it.
LogFileState& state() {
  static LogFileState* s = new LogFileState;
  return *s;
}

std::tm localNow(long& millis) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  millis = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  // localtime_r fills the caller's struct, where localtime would use a buffer shared between
  // threads.
  localtime_r(&t, &tm);
  return tm;
}

// Also decides what pruneOld may delete: files with other names in the folder are left alone.
bool isLogFileName(const std::string& n) { return n.starts_with("log-") && n.ends_with(".txt"); }

// Names carry the date and time with digits first, so name order is age order.
void pruneOld(const fs::path& folder, std::size_t keep, const fs::path& current) {
  auto list = listFolder(folder);
  if (!list) return;
  std::vector<std::string> names;
  for (auto& e : *list)
    if (!e.isFolder && isLogFileName(e.name) && e.path != current) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  // The current file takes one of the kept places. With keep 10 and 12 older files, others is 9
  // and the three oldest go; keep 0 and keep 1 both leave just the current file. Adding others to
  // i in the loop avoids an unsigned subtraction that would wrap when there are few files.
  std::size_t others = keep > 0 ? keep - 1 : 0;
  for (std::size_t i = 0; i + others < names.size(); ++i) deleteFile(folder / names[i]);
}

void writeLine(LogType type, const std::string& text) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.fd < 0 || s.full) return;
  long ms = 0;
  std::tm tm = localNow(ms);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03ld ", tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  std::string line = stamp;
  line += Log::typeName(type);
  line += " :: ";
  line += text;
  line += '\n';
  // The line that would cross the limit is replaced by a notice, which is written even if it
  // passes the limit itself.
  if (s.written + line.size() > s.maxBytes) {
    line = std::string(stamp) + "Warning :: Log file size limit reached; later lines are not written\n";
    s.full = true;
  }
  // One write per line on an unbuffered descriptor: each line is in the file once this returns.
  // A failed write (disk full) is dropped; the line still reached the other subscribers.
  ssize_t n = ::write(s.fd, line.data(), line.size());
  if (n > 0) s.written += static_cast<std::uint64_t>(n);
}

}  // namespace

Status LogFile::start(const fs::path& folder, const LogFileOptions& options) {
  // Releases the earlier descriptor and subscription before they are overwritten. If a later step
  // fails, no log file is open.
  stop();
  if (Status st = createFolders(folder); !st) return st;
  long ms = 0;
  std::tm tm = localNow(ms);
  char base[64];
  std::snprintf(base, sizeof base, "log-%04d-%02d-%02d_%02d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  fs::path path;
  int fd = -1;
  // Two runs within one second get separate files.
  for (int n = 0; n < 100 && fd < 0; ++n) {
    path = folder / (std::string(base) + (n ? "-" + std::to_string(n) : "") + ".txt");
    // O_EXCL makes open fail with EEXIST on a taken name, so the loop goes on to the suffixes -1
    // to -99.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    // Another error, such as a missing permission, would only repeat for each name.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return fail("Cannot create log file in \"" + folder.string() + "\": " +
                          std::error_code(errno, std::generic_category()).message());
  {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.fd = fd;
    s.path = path;
    s.written = 0;
    s.maxBytes = options.maxBytes;
    s.full = false;
  }
  pruneOld(folder, options.keepFiles, path);
  // Comes last so that the first line delivered finds the descriptor and limits in place.
  state().subscription = Log::subscribe(writeLine);
  return Status::success();
}

void LogFile::stop() {
  auto& s = state();
  // Done without holding the mutex, because writeLine takes it too. A line arriving after the
  // close below sees fd -1 and returns.
  if (s.subscription) Log::unsubscribe(s.subscription);
  s.subscription = 0;
  std::lock_guard lock(s.mutex);
  s.close();
}

fs::path LogFile::currentPath() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.path;
}

}  // namespace eng
