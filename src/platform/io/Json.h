#pragma once
/// The game's JSON type: members keep their order and floats are single precision, so every
/// float written reads back to the same value and is printed in its shortest form.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/io/Result.h"

namespace eng {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

/// Parses text without exceptions; nullopt when it is not JSON.
inline std::optional<Json> parseJson(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

// ---- writing and guarded reading ----

/// The game's file form: no spaces, members in insertion order, floats in their shortest form
/// that reads back to the same float, NaN and infinities as null, bad UTF-8 replaced.
std::string dumpCompact(const Json& j);
/// The same, indented by that many spaces per level (the console's and tools' readable form).
std::string dumpText(const Json& j, int indent);

/// Limits for JSON that comes from outside (saves, mods, archives, settings).
struct JsonLimits {
  std::size_t maxBytes = 32u << 20;
  int maxDepth = 64;
};

/// Parses outside text: refuses text over the size cap and nesting over the depth cap before the
/// parser sees it, then parses without exceptions.
Result<Json> parseJsonLimited(std::string_view text, const JsonLimits& limits = {});

// ---- lenient readers: missing or wrong-typed members give the default; nothing throws ----

/// The member of an object, or null when j is not an object or has no such member.
const Json* findMember(const Json& j, std::string_view key);
/// The member when it is an object, else null.
const Json* readObject(const Json& j, std::string_view key);
/// The member when it is an array, else null.
const Json* readArray(const Json& j, std::string_view key);

/// A finite number that fits a float; integers are converted.
std::optional<float> asFloat(const Json& v);
/// An integer, or a finite number with a fraction (truncated toward zero), that fits an int.
std::optional<int> asInt(const Json& v);
std::optional<std::int64_t> asInt64(const Json& v);
/// true/false, or a number (non-zero is true).
std::optional<bool> asBool(const Json& v);
/// [x, y] (extra elements ignored) or {"x":…, "y":…} with finite numbers.
std::optional<Vec2> asVec2(const Json& v);

float readFloat(const Json& j, std::string_view key, float def);
int readInt(const Json& j, std::string_view key, int def);
std::int64_t readInt64(const Json& j, std::string_view key, std::int64_t def);
bool readBool(const Json& j, std::string_view key, bool def);
std::string readString(const Json& j, std::string_view key, const std::string& def = {});
Vec2 readVec2(const Json& j, std::string_view key, Vec2 def = {});

/// The usable elements of an array member, at most maxCount of them; wrong-typed elements are
/// skipped. An absent or wrong-typed member gives an empty list.
std::vector<float> readFloatArray(const Json& j, std::string_view key, std::size_t maxCount);
std::vector<int> readIntArray(const Json& j, std::string_view key, std::size_t maxCount);
std::vector<std::string> readStringArray(const Json& j, std::string_view key, std::size_t maxCount);
/// A byte array stored as numbers 0..255; nullopt when the member is absent or not an array, has
/// more than maxCount elements, or any element is not such a number (bytes with a hole are no
/// longer the same data).
std::optional<std::vector<std::uint8_t>> readByteArray(const Json& j, std::string_view key, std::size_t maxCount);

/// A byte array written as a JSON array of numbers.
Json byteArrayJson(const std::vector<std::uint8_t>& bytes);

}  // namespace eng
