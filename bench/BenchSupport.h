// What every benchmark here shares: the thread's CPU clock (other processes on the machine do not
// count), the Google Benchmark run with the game's log kept quiet, and the plain summary table each
// benchmark prints last, one row per size.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/io/Json.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace bench {

/// Seconds of CPU time this thread has used.
inline double threadSeconds() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + 1e-9 * double(ts.tv_nsec);
}

/// Runs the registered benchmarks with the log's echo off. False when the arguments were not
/// understood (the caller exits with 1).
inline bool runAll(int& argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
  eng::Log::setEcho(false);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return true;
}

/// Starts scene as the game starts one: the clock and the scheduler put back, the random seed, the
/// services the game makes up front, the physics materials and templates of the assets, the map.
inline void startGameScene(eng::Scene& scene, uint32_t seed) {
  eng::Time::reset();
  eng::Scheduler::instance().clear();
  eng::Random::seed(seed);
  scene.service<eng::PhysicsWorld>();
  scene.service<eng::AnimatorService>();
  scene.service<eng::AudioService>();
  eng::Templates::reset();
  eng::PhysicsMaterials::reset();
  std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
  std::stringstream ss;
  ss << f.rdbuf();
  if (auto j = eng::parseJson(ss.str())) eng::PhysicsMaterials::load(*j);
  eng::Templates::loadDir(scene, eng::assetsDir() + "/templates");
  eng::Templates::spawn(scene, "Map_Flatgrass", {0, 0});
}

/// A number printed with the given decimals.
inline std::string num(double v, int decimals = 1) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

/// The summary table: a header row and right-aligned columns as wide as their widest cell.
class SummaryTable {
 public:
  explicit SummaryTable(std::vector<std::string> headers) : headers_(std::move(headers)) {}

  void row(std::vector<std::string> cells) {
    cells.resize(headers_.size());
    rows_.push_back(std::move(cells));
  }

  void print(std::FILE* out = stdout) const {
    std::vector<size_t> width(headers_.size());
    for (size_t c = 0; c < headers_.size(); ++c) {
      width[c] = headers_[c].size();
      for (const auto& r : rows_) width[c] = std::max(width[c], r[c].size());
    }
    auto line = [&](const std::vector<std::string>& cells) {
      for (size_t c = 0; c < cells.size(); ++c)
        std::fprintf(out, "%s%*s", c ? "  " : "", int(width[c]), cells[c].c_str());
      std::fprintf(out, "\n");
    };
    std::fprintf(out, "\n");
    line(headers_);
    for (const auto& r : rows_) line(r);
  }

 private:
  std::vector<std::string> headers_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace bench
