// The archive reader's fuzz target run over its seed corpus and over a few truncations and byte
// changes of each seed, so the normal test run checks what the fuzzer checks (briefly: every
// unpacked file is synced to disk).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz {
int zipArchive(const std::uint8_t* data, std::size_t size);
}

namespace {
namespace fs = std::filesystem;

std::vector<std::string> seeds() {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(fs::path(SANDBOX_SOURCE_DIR) / "tests/fuzz/corpus/zip")) {
    std::ifstream f(e.path(), std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  }
  return out;
}

int run(const std::string& bytes) { return fuzz::zipArchive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()); }

TEST(ZipArchiveFuzzCorpus, SeedsTruncationsAndChangedBytesReadSafely) {
  auto all = seeds();
  ASSERT_GE(all.size(), 8u);
  for (const std::string& s : all) {
    EXPECT_EQ(run(s), 0);
    // Cut anywhere in the central directory and the entries' headers.
    for (std::size_t cut = 0; cut < s.size(); cut += 1 + s.size() / 4) EXPECT_EQ(run(s.substr(0, cut)), 0);
    // Changed bytes: names, sizes and offsets that lie.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 4 && !s.empty(); ++i) {
      std::string m = s;
      seed = seed * 1103515245u + 12345u;
      m[(seed >> 8) % m.size()] = char(seed >> 24);
      EXPECT_EQ(run(m), 0);
    }
  }
}

}  // namespace
