// Cost of placing a save: a file of N objects (crates, planks, barrels and 5 humans at 200)
// loaded through the save system (read, build every object under the group, restore limbs,
// joints and states) against the bare JSON parse of the same text. Printed last: one row per
// size with both times and their ratio.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Json.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "saves/SaveData.h"
#include "saves/SaveSystem.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

namespace {

/// Thread CPU time: the machine's other load does not count.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

struct Row {
  double parse = 0, load = 0;
  long parses = 0, loads = 0;
  size_t bytes = 0;
};
std::map<int, Row>& rows() {
  static std::map<int, Row> r;
  return r;
}

/// A scene with the game's templates and world settings, and the text of a save of n objects.
struct World {
  eng::Scene scene;
  eng::Engine engine{scene};
  SaveSystem* sys = nullptr;
  std::string text;
  std::filesystem::path data;

  explicit World(int n) {
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    GlobalSetting::resetShared();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    eng::PhysicsMaterials::load(*eng::parseJson(ss.str()));
    eng::Templates::loadDir(scene, eng::assetsDir() + "/templates");
    data = std::filesystem::temp_directory_path() / ("bench-saves-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    eng::DataFolder::setRoot(data);
    eng::GameObject* ws = scene.instantiate(*eng::Templates::find("WorldSettings"));
    ws->name = "WorldSettings";
    sys = GlobalSetting::saveSystem.get();
    const char* props[] = {"Crate", "Plank", "Barrel", "Brick", "MetalBox"};
    int humans = n >= 200 ? 5 : n / 40;
    std::vector<eng::Ref<eng::GameObject>> sel;
    for (int i = 0; i < n; ++i) {
      std::string name = i < humans ? (i % 2 ? "Human2" : "Human") : props[i % 5];
      eng::GameObject* t = eng::Templates::find(name);
      eng::GameObject* o = scene.instantiate(*t, eng::Vec3{float(i % 20) * 1.5f, 2 + float(i / 20) * 1.5f, 0}, 0);
      if (!o->activeSelf()) o->setActive(true);
      if (auto* p = o->getComponent<Properties>()) p->objectId = sys->indexOf(t);
      else if (auto* d = o->getComponent<SaveData>()) d->objectId = sys->indexOf(t);
      sel.emplace_back(o);
    }
    engine.frame(1.f / 60);
    text = saves::writeSave(sys->MakeSave(saves::kVersion, sel));
  }
  ~World() {
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Templates::reset();
    GlobalSetting::resetShared();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

void BM_BareJsonParse(benchmark::State& state) {
  World w(int(state.range(0)));
  Row& r = rows()[int(state.range(0))];
  r.bytes = w.text.size();
  for (auto _ : state) {
    double t0 = threadSeconds();
    auto j = eng::parseJson(w.text);
    benchmark::DoNotOptimize(j);
    r.parse += threadSeconds() - t0;
    ++r.parses;
  }
  state.counters["bytes"] = double(w.text.size());
}

void BM_LoadSave(benchmark::State& state) {
  World w(int(state.range(0)));
  Row& r = rows()[int(state.range(0))];
  for (auto _ : state) {
    double t0 = threadSeconds();
    auto save = saves::readSave(w.text);
    eng::GameObject* g = save.ok() ? w.sys->Place(save.value(), false, {0, 0, 0}, false, false) : nullptr;
    r.load += threadSeconds() - t0;
    ++r.loads;
    state.PauseTiming();
    if (!g) state.SkipWithError("the save did not load");
    else w.scene.destroy(g);
    w.scene.flushDestroy();
    // A frame passes between two loads, as in the game: the physics step empties the broad
    // phase's list of moved bodies, which would otherwise grow with every load.
    w.engine.frame(1.f / 60);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_BareJsonParse)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSave)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  eng::Log::setEcho(false);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\nthread CPU time per file\nobjects  file KB  bare JSON parse ms  load ms  ratio (goal <= 3 at 200)\n");
  for (auto& [n, r] : rows())
    if (r.parses && r.loads)
      std::printf("%7d  %7.0f  %18.2f  %7.2f  %5.2f\n", n, double(r.bytes) / 1024, 1e3 * r.parse / double(r.parses),
                  1e3 * r.load / double(r.loads), (r.load / double(r.loads)) / (r.parse / double(r.parses)));
  return 0;
}
