// Cost of placing a save: a file of N objects (crates, planks, barrels and 5 humans at 200)
// loaded through the save system (read, build every object under the group, restore limbs,
// joints and states) against the bare JSON parse of the same text, both timed in one loop on the
// same file. Printed last: one row per size with the median times of both sides and their ratio.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BenchSupport.h"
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

using bench::threadSeconds;

/// Per-file times of each side; the table shows their medians, which the machine's other load
/// disturbs least.
struct Row {
  std::vector<double> parse, load;
  size_t bytes = 0;
};
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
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

// Both sides in the same loop, one after the other on the same file, so that both see the same
// machine: the bare parse of the text, then the load of it (read, build, restore).
void BM_ParseThenLoad(benchmark::State& state) {
  World w(int(state.range(0)));
  Row& r = rows()[int(state.range(0))];
  r.bytes = w.text.size();
  for (auto _ : state) {
    double t0 = threadSeconds();
    {
      auto j = eng::parseJson(w.text);
      benchmark::DoNotOptimize(j);
      r.parse.push_back(threadSeconds() - t0);
    }
    t0 = threadSeconds();
    auto save = saves::readSave(w.text);
    eng::GameObject* g = save.ok() ? w.sys->Place(save.value(), false, {0, 0, 0}, false, false) : nullptr;
    r.load.push_back(threadSeconds() - t0);
    state.PauseTiming();
    if (!g) state.SkipWithError("the save did not load");
    else w.scene.destroy(g);
    w.scene.flushDestroy();
    // A frame passes between two loads, as in the game: the physics step empties the broad
    // phase's list of moved bodies, which would otherwise grow with every load.
    w.engine.frame(1.f / 60);
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(w.text.size());
}

BENCHMARK(BM_ParseThenLoad)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::runAll(argc, argv)) return 1;
  std::printf("\nthread CPU time per file, medians; ratio: median of load / parse per iteration (goal: at most 3 at 200 objects)\n");
  bench::SummaryTable table({"objects", "file KB", "bare JSON parse ms", "load ms", "ratio"});
  for (auto& [n, r] : rows()) {
    if (r.parse.empty() || r.load.empty()) continue;
    // The ratio of each iteration's two times, which ran next to each other, then its median.
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(r.parse.size(), r.load.size()); ++i)
      if (r.parse[i] > 0) ratios.push_back(r.load[i] / r.parse[i]);
    table.row({std::to_string(n), bench::num(double(r.bytes) / 1024, 0), bench::num(1e3 * median(r.parse), 2),
               bench::num(1e3 * median(r.load), 2), bench::num(median(ratios), 2)});
  }
  table.print();
  return 0;
}
