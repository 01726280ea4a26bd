#pragma once
/// The log file: one file per run in the log folder ("<data>/YOUR_LOGS"), receiving every line of
/// eng::Log with a time stamp, written through at once so a crash keeps everything logged before it.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "platform/io/Result.h"

namespace eng {

struct LogFileOptions {
  std::size_t keepFiles = 10;              // log files kept in the folder, this run's included
  std::uint64_t maxBytes = 4ull << 20;     // appending stops when a file reaches this size
};

class LogFile {
 public:
  /// Creates the folder if needed, opens "log-<date>_<time>.txt" in it, removes the oldest log
  /// files beyond keepFiles and subscribes to eng::Log. Replaces a log file already started.
  static Status start(const std::filesystem::path& folder, const LogFileOptions& options = {});
  /// Unsubscribes and closes the file (at exit the system closes it; every line is already written).
  static void stop();
  /// The file of this run; empty when none is open.
  static std::filesystem::path currentPath();
};

}  // namespace eng
