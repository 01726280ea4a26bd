// The mod readers' fuzz targets run their seed corpus (shipped mods, files the game wrote, and
// broken ones) in every test run; the fuzzers themselves run far longer (see the README).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {
int modCurrentReader(const std::uint8_t* data, std::size_t size);
int modOlderReader(const std::uint8_t* data, std::size_t size);
}  // namespace fuzz

namespace {

TEST(ModFuzzCorpus, EverySeedOfBothLayoutsReadsWithoutHarmThroughBothReaders) {
  int seeds = 0;
  for (const char* kind : {"mod_current", "mod_older"}) {
    std::filesystem::path dir = std::filesystem::path(SANDBOX_SOURCE_DIR) / "tests/fuzz/corpus" / kind;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    for (auto& e : std::filesystem::directory_iterator(dir)) {
      std::ifstream f(e.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
      auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
      SCOPED_TRACE(e.path().string());
      // Each reader must take the other layout's files too: a listing does not know the layout.
      EXPECT_EQ(fuzz::modCurrentReader(p, bytes.size()), 0);
      EXPECT_EQ(fuzz::modOlderReader(p, bytes.size()), 0);
      ++seeds;
    }
  }
  EXPECT_GE(seeds, 7);
}

}  // namespace
