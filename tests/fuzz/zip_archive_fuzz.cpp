// Fuzz target of the archive reader (libFuzzer): any bytes as a zip archive are listed and
// unpacked without a crash, undefined behaviour or unbounded memory; nothing is ever written
// outside the folder unpacked into, and no more than the caps allow comes out.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "platform/io/Zip.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {
// One work folder per process: the archive, and the folder it is unpacked into.
const fs::path& workFolder() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("sandbox-zip-fuzz-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(d, ec);
    fs::create_directories(d / "out", ec);
    return d;
  }();
  return dir;
}

std::uint64_t bytesUnder(const fs::path& dir) {
  std::uint64_t n = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) n += it->file_size(ec);
  return n;
}
}  // namespace

int zipArchive(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = workFolder();
  fs::path archive = dir / "in.zip", out = dir / "out";
  {
    std::ofstream f(archive, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!f) return 0;
  }
  eng::UnzipOptions opt;
  opt.limits.maxEntries = 64;
  opt.limits.maxEntryBytes = 1 << 20;
  opt.limits.maxTotalBytes = 4 << 20;
  if (auto listed = eng::listZip(archive, opt.limits.maxEntries))
    for (const eng::ZipEntry& e : listed.value()) (void)eng::normaliseRelative(e.name);
  opt.dryRun = true;
  eng::UnzipReport plan = eng::unzipTo(archive, out, opt);
  opt.dryRun = false;
  eng::UnzipReport done = eng::unzipTo(archive, out, opt);
  // Only the archive and the unpacking folder may exist in the work folder.
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string n = e.path().filename().string();
    if (n != "in.zip" && n != "out") std::abort();
  }
  if (bytesUnder(out) > opt.limits.maxTotalBytes) std::abort();
  if (done.written.size() > plan.written.size() + plan.clashes.size()) std::abort();
  for (const std::string& rel : done.written)
    if (!eng::isSafeRelative(rel)) std::abort();
  fs::remove_all(out, ec);
  fs::create_directories(out, ec);
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::zipArchive(data, size); }
#endif
