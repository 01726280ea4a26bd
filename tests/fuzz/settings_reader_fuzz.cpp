// Fuzz target of the settings file reader (libFuzzer): any bytes are read without a crash or
// undefined behaviour, and whatever is taken from a file lies in the controls' ranges.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "saves/SettingsData.h"

namespace fuzz {
int settingsReader(const std::uint8_t* data, std::size_t size) {
  auto f = SettingsData::readSettings(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!f.ok()) return 0;
  SettingsData s;
  s.fromFile(f.value());
  for (float v : {s.UIVolume, s.AmbientVolume, s.EffectsVolume})
    if (!(v >= 0 && v <= 100)) std::abort();
  if (!(s.slowMotionScale > 0 && s.UIScale >= 0 && s.UIScale < 170 && std::isfinite(s.ZoomSensitivity)) ||
      s.KillCount < 0)
    std::abort();
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::settingsReader(data, size);
}
#endif
