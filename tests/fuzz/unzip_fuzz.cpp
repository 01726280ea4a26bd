// Fuzz target of the zip reader (libFuzzer): the bytes are an archive that is listed and unpacked
// into a fresh folder under small caps. Nothing is written outside that folder, no entry is
// written larger than the cap, and the report accounts for every file that appeared.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/Zip.h"

namespace fuzz {
int unzipReader(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("sandbox-unzip-fuzz-" + std::to_string(getpid()));
  const fs::path archive = root / "in.zip";
  const fs::path out = root / "out";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(out, ec);
  {
    std::ofstream f(archive, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  (void)eng::listZip(archive, 64);
  eng::UnzipOptions opt;
  opt.limits.maxEntries = 64;
  opt.limits.maxEntryBytes = 1u << 20;
  opt.limits.maxTotalBytes = 4u << 20;
  eng::UnzipReport rep = eng::unzipTo(archive, out, opt);
  // Only the archive and the output folder may exist under the root afterwards.
  for (auto& e : fs::directory_iterator(root, ec))
    if (e.path() != archive && e.path() != out) std::abort();
  std::size_t files = 0;
  std::uint64_t total = 0;
  for (auto it = fs::recursive_directory_iterator(out, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink()) std::abort();
    if (!it->is_regular_file()) continue;
    std::uint64_t n = it->file_size();
    if (n > opt.limits.maxEntryBytes) std::abort();
    total += n;
    ++files;
  }
  if (total > opt.limits.maxTotalBytes || files > rep.written.size()) std::abort();
  fs::remove_all(root, ec);
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::unzipReader(data, size); }
#endif
