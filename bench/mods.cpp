// A scene start with N mod files in the mods folder (object mods, human mods and older-layout
// files in the proportions 8 : 1 : 1, copies of the shipped examples): the time until the last one
// is registered and the longest frame while the loader spreads its work, against building the same
// files in one go. A frame must never take more than 50 ms. Printed last: one row per size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BenchSupport.h"
#include "mods/ModExamples.h"
#include "mods/ModLoader.h"
#include "mods/ModPacker.h"
#include "mods/ModRecords.h"
#include "mods/ModRig.h"
#include "platform/assets/Templates.h"
#include "platform/core/Engine.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/GuiService.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"
#include "spawn/SpawnButtonsList.h"
#include "world/GlobalSetting.h"

namespace {

using Clock = std::chrono::steady_clock;

// One table line per file count, filled by both benchmarks. The two Ms totals are sums that main
// divides by runs or oneGoRuns; longestFrameMs is a maximum over the runs; frames and registered
// hold the values of the latest run.
struct Row {
  double spreadMs = 0, longestFrameMs = 0, oneGoMs = 0;
  int frames = 0, runs = 0, oneGoRuns = 0, registered = 0;
};
// Keyed by file count. A std::map keeps references valid when other keys are added, so a benchmark
// can hold its Row& through its loop, and main gets the sizes in ascending order.
std::map<int, Row>& rows() {
  static std::map<int, Row> r;
  return r;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// A data folder holding n mod files, and a scene with the game's templates and materials.
struct World {
  // Declared before the engine, which is constructed from it; members are destroyed in reverse, so
  // the engine goes first.
  eng::Scene scene;
  eng::Engine engine{scene};
  std::filesystem::path data;
  std::vector<std::string> materials;

  explicit World(int n) {
    // These statics outlive a World, and each benchmark size builds a new one in the same process,
    // so they are reset before anything is loaded.
    eng::Time::reset();
    eng::Scheduler::instance().clear();
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    eng::Templates::reset();
    eng::PhysicsMaterials::reset();
    std::ifstream f(eng::assetsDir() + "/materials/physics_materials.json");
    std::stringstream ss;
    ss << f.rdbuf();
    eng::PhysicsMaterials::load(*eng::parseJson(ss.str()));
    scene.service<eng::PhysicsWorld>();
    scene.service<eng::GuiService>();
    eng::Templates::loadDir(scene, eng::assetsDir() + "/templates");
    GlobalSetting::physicMaterials = {"1A_Cloth", "2J_Ceramic", "3H_Flesh", "4K_Fruit", "5F_Glass", "6G_Armor",
                                      "7A_Kevlar", "8G_Metal", "9L_Paper", "AA_Rubber", "CE_WeaponWood", "DE_Wood",
                                      "FI_Concrete", "Flesh", "Cloth", "Ground", "5F_Ice"};
    *SpawnButtonsList::spawnButtonList = {SpawnButtonList{"Props", {Category{"Wood", {}}}},
                                          SpawnButtonList{"Humans", {Category{"Humans", {}}}},
                                          SpawnButtonList{"Misc", {Category{"Other", {}}}}};
    // The process id keeps two runs at the same time in separate folders; remove_all then clears
    // what an earlier process with the same id may have left.
    data = std::filesystem::temp_directory_path() / ("bench-mods-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "Mods");
    eng::DataFolder::setRoot(data);
    auto read = [](const char* name) {
      return *eng::readFile(mods::shippedModsFolder() / name, 1u << 26);
    };
    std::string object = read("GlowBox.vyxmod"), human = read("Greenskin.vyxmod"), older = read("OldBarrel.vyxmod");
    for (int i = 0; i < n; ++i) {
      // The last digit picks the kind: 3 is a human mod, 7 an older one, the other eight are
      // object mods. With n = 10 that gives 8, 1 and 1 files, with n = 100 it gives 80, 10 and 10.
      const std::string& text = i % 10 == 3 ? human : i % 10 == 7 ? older : object;
      char name[32];
      // Three padded digits keep name order equal to number order up to 999: mod007 comes before
      // mod010.
      std::snprintf(name, sizeof name, "mod%03d.vyxmod", i);
      (void)eng::writeFileAtomic(data / "Mods" / name, text);
    }
  }
  ~World() {
    // The objects go while the templates and shared lists still exist; the scene member itself is
    // destroyed after this body.
    scene.clear();
    eng::Scheduler::instance().clear();
    eng::Templates::reset();
    GlobalSetting::resetShared();
    SpawnButtonsList::resetShared();
    // With an error code the removal reports failure instead of throwing; an exception leaving a
    // destructor would end the process.
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

/// The scene start: the loader on a main camera, frames until the pass is over.
void BM_SceneStartLoadsMods(benchmark::State& state) {
  const int n = int(state.range(0));
  // Built once outside the loop, so writing the files is not timed and every iteration loads the
  // same folder.
  World w(n);
  Row& r = rows()[n];
  for (auto _ : state) {
    // The list is static; without this, registered would also count the previous iteration's mods.
    SpawnButtonsList::modedObjects.clear();
    eng::GameObject* cam = w.scene.create("Main Camera");
    cam->addComponent<eng::Camera>();
    eng::GameObject* canvas = w.scene.create("Canvas", cam);
    canvas->addComponent<eng::Canvas>();
    ModLoader& loader = mods::buildModLoader(w.scene, *cam, *canvas);
    // Started after the loader is built, so spreadMs covers the frames but not the set-up above,
    // which the library's own timer does include.
    auto start = Clock::now();
    double longest = 0;
    int frames = 0;
    // At least one frame runs before loading() is asked, and the cap of 100000 frames ends the
    // loop if it stays true.
    do {
      auto f0 = Clock::now();
      // 1/60 s is the time step handed to the game; the loop itself does not wait between frames.
      w.engine.frame(1.f / 60);
      longest = std::max(longest, ms(Clock::now() - f0));
      ++frames;
    } while (loader.loading() && frames < 100000);
    r.spreadMs += ms(Clock::now() - start);
    r.longestFrameMs = std::max(r.longestFrameMs, longest);
    r.frames = frames;
    r.registered = int(SpawnButtonsList::modedObjects.size());
    ++r.runs;
    state.PauseTiming();
    // The canvas was created under the camera and goes with it; the templates holder is destroyed
    // separately. The flush finishes this before the next iteration creates a new camera.
    w.scene.destroy(cam);
    w.scene.destroy(&ModLoader::templatesHolder(w.scene));
    w.scene.flushDestroy();
    state.ResumeTiming();
  }
  state.counters["longest_frame_ms"] = r.longestFrameMs;
}

/// The same files read and built one after the other in one call, with no frames between.
void BM_BuildAllInOneGo(benchmark::State& state) {
  const int n = int(state.range(0));
  World w(n);
  Row& r = rows()[n];
  // Looked up before the clock starts; the templates were loaded by World's constructor.
  eng::GameObject* objTpl = eng::Templates::find(mods::kObjectTemplate);
  eng::GameObject* humanTpl = eng::Templates::find(mods::kHumanTemplate);
  for (auto _ : state) {
    auto start = Clock::now();
    eng::GameObject* holder = w.scene.create("Holder");
    // Clones made under an inactive holder stay inactive, so the time is that of building the
    // mods, not of running them.
    holder->setActive(false);
    auto listing = eng::listFolder(w.data / "Mods");
    for (const eng::FolderEntry& f : listing.value()) {
      auto text = eng::readTextFile(f.path, eng::kMaxModBytes);
      auto j = mods::parseModText(*text);
      // The layout decides the reader and the steps: a current file goes through applyMod, an
      // older one through separate icon, texture, property and collider calls.
      if (mods::isCurrentLayout(*j)) {
        auto mod = mods::readModObjectN(*j);
        // A modType of 1 takes the human template, any other value the object template.
        eng::GameObject* c = w.scene.instantiate(mod->modType == 1 ? *humanTpl : *objTpl, holder);
        (void)ModPacker::applyMod(*mod, *c, GlobalSetting::physicMaterials, f.name);
      } else {
        auto mod = mods::readModObject(*j);
        eng::GameObject* c = w.scene.instantiate(*objTpl, holder);
        (void)ModPacker::makeIcon(mod->icon, mod->iconWidth, mod->iconHeight);
        (void)ModPacker::applyOldTexture(*mod, *c);
        (void)ModPacker::applyOldProperties(*mod, *c);
        (void)ModPacker::applyOldColliders(*mod, *c, GlobalSetting::physicMaterials);
      }
    }
    // Covers listing the folder, reading, parsing, cloning and applying, but not the teardown
    // below.
    r.oneGoMs += ms(Clock::now() - start);
    ++r.oneGoRuns;
    state.PauseTiming();
    w.scene.destroy(holder);
    w.scene.flushDestroy();
    state.ResumeTiming();
  }
}

// A fixed iteration count means one call per size with three passes, so no trial runs are added to
// the shared rows.
BENCHMARK(BM_SceneStartLoadsMods)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BuildAllInOneGo)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::runAll(argc, argv)) return 1;
  // "to last registered" is the work of the frames alone; a game at 60 frames a second takes
  // frames / 60 seconds for the pass.
  bench::SummaryTable t({"mod files", "registered", "frames", "at 60 fps s", "to last registered ms",
                         "longest frame ms", "frame budget ms", "all in one go ms", "spread / one go"});
  for (auto& [n, r] : rows()) {
    // A size needs both measurements, for instance when a filter ran just one benchmark; this also
    // keeps the divisions below from dividing by zero.
    if (!r.runs || !r.oneGoRuns) continue;
    // Averages per pass: 600 ms summed over 3 runs gives 200 ms. The last column divides the two,
    // so 2.00 means spreading took twice the work of one go.
    double spread = r.spreadMs / r.runs, oneGo = r.oneGoMs / r.oneGoRuns;
    // 120 frames would show as 2.00 s at 60 fps. The 50 is printed as the limit to read beside the
    // longest frame; nothing here compares them.
    t.row({std::to_string(n), std::to_string(r.registered), std::to_string(r.frames), bench::num(r.frames / 60.0, 2),
           bench::num(spread),
           bench::num(r.longestFrameMs, 2), "50", bench::num(oneGo), bench::num(spread / oneGo, 2)});
  }
  t.print();
  return 0;
}
