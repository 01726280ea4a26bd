// Fuzz target of the sound decoders (libFuzzer): WAV and Ogg Vorbis, told apart by their first
// bytes as the game does, and each decoder on its own. Any bytes give a clip or a reason; a clip
// holds whole frames of a sane channel count and rate.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus (WAV and OGG files) through the same function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/audio/AudioClip.h"

namespace fuzz {
namespace {
void check(const eng::ClipLoad& r) {
  if (!r.clip) {
    if (r.error.empty()) std::abort();  // a refusal always says why
    return;
  }
  const eng::AudioClip& c = *r.clip;
  if (c.channels <= 0 || c.rate <= 0 || c.samples.size() % std::size_t(c.channels) != 0) std::abort();
}
}  // namespace

int soundDecoders(const std::uint8_t* data, std::size_t size) {
  check(eng::decodeClip("fuzz", data, size));
  check(eng::decodeWav("fuzz", data, size));
  check(eng::decodeOgg("fuzz", data, size));
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::soundDecoders(data, size); }
#endif
