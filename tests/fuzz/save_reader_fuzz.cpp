// Fuzz target of the save file reader (libFuzzer): any bytes are read without a crash, undefined
// behaviour or unbounded memory; a file that reads writes back to text that reads the same.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/io/Png.h"
#include "saves/SaveRecords.h"

namespace fuzz {
int saveReader(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto save = saves::readSave(text);
  if (!save.ok()) return 0;
  (void)eng::decodePng(save->icon, saves::kMaxIconSide, saves::kMaxIconSide);
  for (const SaveObjectsContainer& e : save->saveObjectContainers)
    for (const SaveObjectChild& c : e.saveObjectChildren)
      for (const HumanData& h : c.humanData) (void)saves::AsciiToBytes(h.textureOPT);
  auto again = saves::readSave(saves::writeSave(*save));
  if (!again.ok() || saves::writeSave(*again) != saves::writeSave(*save)) std::abort();
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::saveReader(data, size); }
#endif
