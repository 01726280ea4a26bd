// Fuzz target of console command lines (libFuzzer): the bytes are up to eight lines typed at the
// game's console, run in the real program (headless, the Empty scene with every template). Any
// line is refused with a message or does its work, never a crash or undefined behaviour. Lines
// that would end the program or write files (quit, dump, screenshot, savegroup) are left
// out, and step and frame counts are kept short so each input stays quick.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzApp.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"

namespace fuzz {
namespace {
bool allowed(const std::string& line) {
  eng::Console::Args w = eng::Console::split(line);
  if (w.empty()) return true;
  const std::string& c = w[0];
  // dump writes out the whole scene, tens of milliseconds each time: inputs that kept it made the
  // run crawl to a tenth of its speed.
  if (c == "quit" || c == "screenshot" || c == "savegroup" || c == "exec" || c == "dump") return false;
  if (c == "step" || c == "frames") {
    long n = 0;
    return w.size() < 2 || (eng::Console::toLong(w[1], n) && n <= 20);
  }
  return true;
}
}  // namespace

int consoleLines(const std::uint8_t* data, std::size_t size) {
  app::App& a = fuzzApp();
  static const std::size_t emptyRoots = a.scene().roots().size();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 0;
  std::size_t start = 0;
  while (start <= text.size() && lines < 8) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    start = end + 1;
    ++lines;
    if (allowed(line)) eng::Console::run(line);
  }
  a.scene().applyPendingLoad();
  a.runFrame();
  // A long run does not pile objects up: the scene starts again when it holds a few dozen more
  // than the empty one. (With a couple of hundred, each input that dumps the scene or steps it
  // took seconds, and the run crawled.)
  if (a.scene().roots().size() > emptyRoots + 40) {
    a.scene().loadScene("Empty");
    a.scene().applyPendingLoad();
  }
  eng::Console::resetFailures();
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::consoleLines(data, size); }
#endif
