// Cost of the drawing: N humans standing on the Flatgrass map with 10 N props of every kind of
// the Props tab above them, all in one camera's view. Each iteration builds the camera's draw
// list once by walking the whole scene (as before) and once from the registered drawables, as
// the game does (the sort and the quads included), and packs it into the texture
// atlas and lets the batch planner move and join what it can, as the game does every frame before
// the GL renderer draws it. The summary table shows both sides for each size: the draw calls of one
// call per picture (every limb has its own damage picture) and of the list as drawn, and their
// ratio (with the atlas alone in between), with the CPU time of building, packing and planning.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Templates.h"
#include "platform/audio/AudioService.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/BatchPlanner.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/TextureAtlas.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace {

constexpr float kH = 1.f / 60.f;
const char* const kProps[] = {"Crate",      "Plank",     "Barrel",   "WingPlank",  "MetalBox",      "Pipe",
                              "MetalBarrel", "Hammer",    "GlassPane", "Bottle",    "BottleOfWater", "Plate",
                              "Mug",        "TeaCup",    "Watermelon", "Apple",     "Tyre",          "Ball",
                              "ConcreteBlock", "Brick",  "Campfire", "HotPlate",   "Snowball",      "IceBlock",
                              "Book",       "Helmet",    "KevlarVest"};

/// Why the packed list still starts a new batch where it does: counts by the first state that differs.
std::map<std::string, int>& splits() {
  static std::map<std::string, int> m;
  return m;
}
void countSplits(const eng::DrawList& l) {
  splits().clear();
  for (size_t i = 1; i < l.batches.size(); ++i) {
    const eng::DrawState &a = l.batches[i - 1].state, &b = l.batches[i].state;
    std::string why = i == l.uiBatch                    ? "the interface layer"
                      : a.stencil != b.stencil || a.stencilRef != b.stencilRef ? "mask (stencil)"
                      : a.blend != b.blend              ? "blend"
                      : a.aux != b.aux                  ? "glow map"
                      : a.texture != b.texture          ? "picture not in a page"
                      : a.shader != b.shader            ? "shader"
                                                        : "other";
    if (why == "picture not in a page") {
      const eng::Texture* t = eng::TextureAtlas::fits(*(b.texture ? b.texture : a.texture)) ? a.texture : b.texture;
      if (t) why += " (" + t->name + " " + std::to_string(t->width()) + "x" + std::to_string(t->height()) + ")";
    }
    ++splits()[why];
  }
}

struct Result {
  int sprites = 0, quads = 0, before = 0, packed = 0, after = 0, pages = 0, pictures = 0, groups = 0, refs = 0;
  double walkUs = 0, buildUs = 0, packUs = 0, planUs = 0;
  long iterations = 0;
};
std::map<int, Result>& results() {
  static std::map<int, Result> r;
  return r;
}

/// The map, n humans in a row and 10 n props of every kind in rows above them; a camera over all.
struct World {
  eng::Scene scene;
  eng::Engine engine{scene};
  eng::Camera* cam = nullptr;
  explicit World(int n) {
    bench::startGameScene(scene, 5);
    float span = 0.9f * float(n - 1);
    for (int i = 0; i < n; ++i) eng::Templates::spawn(scene, "Human", {-span / 2 + 0.9f * float(i), 0.9f});
    int props = 10 * n, perRow = 50;
    for (int i = 0; i < props; ++i) {
      const char* kind = kProps[size_t(i) % (sizeof kProps / sizeof *kProps)];
      eng::Templates::spawn(scene, kind, {-24.5f + float(i % perRow), 4.f + 1.2f * float(i / perRow)});
    }
    auto* co = scene.create("Bench Camera");
    cam = co->addComponent<eng::Camera>();
    cam->orthographicSize = 16;
    co->transform().setPosition(eng::Vec3{0, 9, -10});
    for (int i = 0; i < 30; ++i) engine.frame(kH);  // everything started, props falling into place
  }
};

void BM_Draw(benchmark::State& state) {
  int n = int(state.range(0));
  World w(n);
  eng::TextureAtlas atlas;
  eng::DrawList list;
  Result r;
  eng::DrawList walked;
  for (auto _ : state) {
    double w0 = bench::threadSeconds();
    eng::RenderModel::buildByWalk(w.scene, *w.cam, 1280, 720, walked);
    r.walkUs += 1e6 * (bench::threadSeconds() - w0);
    double t0 = bench::threadSeconds();
    eng::RenderModel::build(w.scene, *w.cam, 1280, 720, list);
    double t1 = bench::threadSeconds();
    r.before = list.drawCalls();
    atlas.pack(list);
    double t2 = bench::threadSeconds();
    r.packed = list.drawCalls();
    eng::BatchPlanner::Result pr = eng::BatchPlanner::plan(list);
    double t3 = bench::threadSeconds();
    r.after = list.drawCalls();
    r.groups = pr.maskGroups;
    r.refs = pr.maskRefs;
    r.buildUs += 1e6 * (t1 - t0);
    r.packUs += 1e6 * (t2 - t1);
    r.planUs += 1e6 * (t3 - t2);
    ++r.iterations;
    benchmark::DoNotOptimize(list.batches.data());
  }
  countSplits(list);
  r.sprites = int(list.drawOrder.size());
  r.quads = int(list.indices.size() / 6);
  r.pages = atlas.pageCount();
  r.pictures = atlas.pictureCount();
  state.counters["sprites"] = r.sprites;
  state.counters["calls_before"] = r.before;
  state.counters["calls_atlas"] = r.packed;
  state.counters["calls_after"] = r.after;
  results()[n] = r;
}
BENCHMARK(BM_Draw)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!bench::runAll(argc, argv)) return 1;
  for (auto& [n, r] : results())
    std::printf("%d humans: %d sprites, %d quads; atlas %d pages, %d pictures; %d masked groups in %d stencil marks\n",
                n, r.sprites, r.quads, r.pages, r.pictures, r.groups, r.refs);
  std::printf("where the list as drawn of the largest case still splits:\n");
  for (auto& [why, k] : splits()) std::printf("  %4d  %s\n", k, why.c_str());
  bench::SummaryTable table({"case", "sprites", "calls before (one per picture)", "atlas alone",
                             "calls after (atlas, batching)", "ratio", "build us walking the scene",
                             "build us from the registry", "pack us", "batching us"});
  for (auto& [n, r] : results()) {
    double it = double(std::max(1L, r.iterations));
    table.row({std::to_string(n) + " humans + " + std::to_string(10 * n) + " props", std::to_string(r.sprites),
               std::to_string(r.before), std::to_string(r.packed), std::to_string(r.after),
               bench::num(r.after > 0 ? double(r.before) / double(r.after) : 0, 1), bench::num(r.walkUs / it),
               bench::num(r.buildUs / it),
               bench::num(r.packUs / it), bench::num(r.planUs / it)});
  }
  table.print();
  return 0;
}
