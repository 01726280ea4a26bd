// Console commands about the drawing:
//   stats        what the last drawn frame took: renderers, quads, batches before and after the
//                atlas, draw calls, uploads, atlas pages, and the time of each drawing phase
//   atlas on|off draws small pictures from the shared atlas (on, the default) or one picture per
//                call (off), to compare the two
//   batching on|off  moves and joins batches where no pixel can change (on, the default), or
//                draws them in the order built
// Headless runs draw nothing, so stats then reports that no frame was drawn.
#include <cstdio>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderService.h"

namespace app {
namespace {

using eng::Console;

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

eng::RenderService* renderService() {
  eng::Scene* s = eng::Scene::active();
  return s ? &s->service<eng::RenderService>() : nullptr;
}

std::string stats(const Console::Args&) {
  eng::RenderService* rs = renderService();
  if (!rs) {
    Console::fail("no scene");
    return {};
  }
  const eng::RenderCounters& k = rs->counters();
  if (k.frames == 0) return "no frame drawn yet (headless runs draw nothing)";
  std::string out;
  out += "frames drawn " + std::to_string(k.frames) + ", cameras " + std::to_string(k.cameras) + "\n";
  out += "sprites " + std::to_string(k.sprites) + ", quads " + std::to_string(k.quads) + "\n";
  out += "batches " + std::to_string(k.batchesBuilt) + " built, " + std::to_string(k.batchesPacked) +
         " after the atlas, " + std::to_string(k.batches) + " drawn (atlas " + (rs->useAtlas() ? "on" : "off") + ", " +
         std::to_string(k.atlasPages) + " pages, " + std::to_string(k.atlasPictures) + " pictures; batching " +
         (rs->planBatches() ? "on" : "off") + ", " + std::to_string(k.maskGroups) + " masked groups in " +
         std::to_string(k.maskRefs) + " stencil marks)\n";
  out += "draw calls " + std::to_string(k.gpuDrawCalls) + " (" + std::to_string(k.batches) + " batches, " +
         std::to_string(k.gpuDrawCalls - k.batches) + " passes)\n";
  out += "uploads " + std::to_string(k.textureUploads) + " (" + std::to_string(k.uploadedPixels) + " pixels)\n";
  out += "phases ms: collect " + fixed(k.collectMs, 3) + ", sort and quads " + fixed(k.emitMs, 3) + ", atlas " +
         fixed(k.packMs, 3) + ", batching " + fixed(k.planMs, 3) + ", draw " + fixed(k.drawMs, 3);
  return out;
}

std::string atlas(const Console::Args& a) {
  eng::RenderService* rs = renderService();
  if (!rs) {
    Console::fail("no scene");
    return {};
  }
  if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) {
    Console::fail("usage: atlas on|off");
    return {};
  }
  rs->setUseAtlas(a[0] == "on");
  return std::string("atlas ") + (rs->useAtlas() ? "on" : "off");
}

std::string batching(const Console::Args& a) {
  eng::RenderService* rs = renderService();
  if (!rs) {
    Console::fail("no scene");
    return {};
  }
  if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) {
    Console::fail("usage: batching on|off");
    return {};
  }
  rs->setPlanBatches(a[0] == "on");
  return std::string("batching ") + (rs->planBatches() ? "on" : "off");
}

void registerStatsCommands() {
  Console::add("stats", "the drawing of the last frame: sprites, batches, draw calls, uploads, phase times", stats);
  Console::add("atlas", "on|off: draws small pictures from the shared atlas, or one picture per call", atlas);
  Console::add("batching", "on|off: moves and joins batches where no pixel can change, or draws them as packed",
               batching);
}

[[maybe_unused]] const bool registered = (registerStatsCommands(), true);

}  // namespace
}  // namespace app
