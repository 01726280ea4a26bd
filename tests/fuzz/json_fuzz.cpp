// Fuzz target of the JSON readers (libFuzzer): the size- and depth-capped parser, the plain one
// the template files go through, the lenient member readers and the game's dump. Any bytes are
// read without a crash or undefined behaviour, and what is dumped parses again.
// Built as a fuzzer when FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION is defined; the test program
// runs the seed corpus through the same function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/io/Json.h"

namespace fuzz {
namespace {
void readMembers(const eng::Json& j, int depth) {
  if (depth > 8 || !j.is_object()) return;
  int n = 0;
  for (auto it = j.begin(); it != j.end() && n < 64; ++it, ++n) {
    const std::string& k = it.key();
    (void)eng::readFloat(j, k, 0);
    (void)eng::readInt(j, k, 0);
    (void)eng::readInt64(j, k, 0);
    (void)eng::readBool(j, k, false);
    (void)eng::readString(j, k);
    (void)eng::readVec2(j, k);
    (void)eng::readFloatArray(j, k, 16);
    (void)eng::readIntArray(j, k, 16);
    (void)eng::readStringArray(j, k, 16);
    (void)eng::readByteArray(j, k, 64);
    readMembers(it.value(), depth + 1);
  }
}
}  // namespace

int jsonReaders(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto limited = eng::parseJsonLimited(text);
  if (limited.ok()) {
    readMembers(*limited, 0);
    // The dump replaces bad UTF-8 and writes non-finite numbers as null: it always reads back.
    std::string dumped = eng::dumpCompact(*limited);
    auto again = eng::parseJsonLimited(dumped);
    if (!again.ok() || eng::dumpCompact(*again) != dumped) std::abort();
  }
  auto plain = eng::parseJson(std::string(text));
  if (plain) (void)eng::dumpCompact(*plain);
  return 0;
}
}  // namespace fuzz

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return fuzz::jsonReaders(data, size); }
#endif
