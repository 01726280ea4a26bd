// Fuzz target of the mod reader of the current layout (libFuzzer): any bytes are read without a
// crash, undefined behaviour or unbounded memory, down to the pictures, colliders and glow
// rectangles inside; a file that reads writes back to text that reads the same. Built as a fuzzer
// when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program runs the seed corpus
// through the same function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mods/ModPacker.h"
#include "mods/ModRecords.h"
#include "platform/io/Png.h"

namespace fuzz {
int modCurrentReader(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto j = mods::parseModText(text);
  if (!j) return 0;
  (void)mods::isCurrentLayout(*j);
  auto mod = mods::readModObjectN(*j);
  if (!mod) return 0;
  (void)eng::decodePng(mod->icon);
  eng::Texture small(16, 16);
  for (const ModPart& p : mod->parts) {
    if (auto bytes = ModPacker::AsciiToBytes(p.mainTexture)) (void)eng::decodePng(*bytes);
    for (const std::string& c : p.collidersJson) (void)mods::readColliderData(c);
    (void)ModPacker::ArrayToMap(p.glowMap, small);
  }
  for (const ModHumanData& h : mod->modHuman)
    for (const std::string& t : h.secondTextures) (void)ModPacker::AsciiToBytes(t);
  std::string written = mods::writeMod(*mod);
  auto again = mods::readModObjectN(*mods::parseModText(written));
  if (!again.ok() || mods::writeMod(*again) != written) std::abort();
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::modCurrentReader(data, size);
}
#endif
