#pragma once
/// The game's JSON type: members keep their order and floats are single precision, so every
/// float written reads back to the same value and is printed in its shortest form.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace eng {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, float>;

/// Parses text without exceptions; nullopt when it is not JSON.
inline std::optional<Json> parseJson(const std::string& text) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) return std::nullopt;
  return j;
}

}  // namespace eng
