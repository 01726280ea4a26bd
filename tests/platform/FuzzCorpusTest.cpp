// The seed corpora of the engine's fuzz targets (our own small assets and broken ones) run
// through the targets' own entry points in every test run, under the sanitizers of the debug
// build; the fuzzers themselves run longer (see the README).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/Log.h"

namespace fuzz {
int jsonReaders(const std::uint8_t* data, std::size_t size);
int pngReader(const std::uint8_t* data, std::size_t size);
int soundDecoders(const std::uint8_t* data, std::size_t size);
int unzipReader(const std::uint8_t* data, std::size_t size);
int templateSpawn(const std::uint8_t* data, std::size_t size);
int consoleLines(const std::uint8_t* data, std::size_t size);
}  // namespace fuzz

namespace {
using Target = int (*)(const std::uint8_t*, std::size_t);

int runCorpus(const char* name, Target target) {
  std::filesystem::path dir = std::filesystem::path(SANDBOX_SOURCE_DIR) / "tests/fuzz/corpus" / name;
  EXPECT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream f(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0) << e.path();
    ++n;
  }
  return n;
}
}  // namespace

TEST(FuzzCorpus, ReadersTakeEverySeedFile) {
  struct Corpus {
    const char* name;
    Target target;
  };
  for (const Corpus& c : {Corpus{"json", fuzz::jsonReaders}, Corpus{"png", fuzz::pngReader},
                          Corpus{"sound", fuzz::soundDecoders}, Corpus{"unzip", fuzz::unzipReader}})
    EXPECT_GE(runCorpus(c.name, c.target), 4) << c.name;
}

// The game-level targets start the real program headless, once per process.
TEST(FuzzCorpus, TemplatesSpawnAndStepFromEverySeedFile) {
  eng::LogCapture log;
  EXPECT_GE(runCorpus("template", fuzz::templateSpawn), 10);
  EXPECT_TRUE(log.contains("Template failed: fuzz.json: JSON nested deeper than 256") ||
              log.contains("children nested deeper than")) << "the deep seeds are refused";
  EXPECT_TRUE(log.contains("is copied into itself while being created")) << "buttons that copy themselves stop";
}

TEST(FuzzCorpus, ConsoleLinesFromEverySeedFile) { EXPECT_GE(runCorpus("console", fuzz::consoleLines), 4); }
