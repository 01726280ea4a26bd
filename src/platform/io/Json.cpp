/*
 * Parses JSON text under size and depth caps, prints it, and reads typed values out of it. Reading
 * is layered: findMember looks up a key, the as… converters turn one value into a C++ type or
 * nullopt, and the read… functions join the two and fall back to the caller's default. Number and
 * string lists share one template that skips elements its converter rejects, while a byte array is
 * taken whole or not at all. Lookups return pointers into the Json they were given, so that object
 * must outlive them and stay unchanged while they are in use.
 */
#include "platform/io/Json.h"

#include <cmath>
#include <limits>

namespace eng {

std::string dumpCompact(const Json& j) {
  // The replace handler keeps the dump from throwing on a string that is not UTF-8.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An indent of 0 still breaks lines between members; a negative one gives the compact form.
std::string dumpText(const Json& j, int indent) { return j.dump(indent, ' ', false, Json::error_handler_t::replace); }

Result<Json> parseJsonLimited(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    return fail("JSON text too large (" + std::to_string(text.size()) + " bytes, limit " +
                std::to_string(limits.maxBytes) + ")");
  // Depth is counted over the raw text, outside strings, so no nesting reaches the parser (or
  // the recursive dump and copy later) deeper than the cap.
  int depth = 0;
  // A backslash marks the next character as escaped, so in "a\"[" the inner quote does not end the
  // string and the bracket is not counted.
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // With maxDepth 64, the 64th open bracket passes and the 65th is refused.
      if (++depth > limits.maxDepth) return fail("JSON nested deeper than " + std::to_string(limits.maxDepth));
    } else if (c == ']' || c == '}') {
      // Stray closers can take the count below zero, but the parser stops at the first unmatched
      // one, so the undercount lets no deep nesting through.
      --depth;
    }
  }
  // The final false turns exceptions off; a syntax error then comes back as a discarded value,
  // tested next.
  Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) return fail("Not valid JSON");
  return j;
}

const Json* findMember(const Json& j, std::string_view key) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(std::string(key));
  return it == j.end() ? nullptr : &*it;
}

const Json* readObject(const Json& j, std::string_view key) {
  const Json* m = findMember(j, key);
  return m && m->is_object() ? m : nullptr;
}

const Json* readArray(const Json& j, std::string_view key) {
  const Json* m = findMember(j, key);
  return m && m->is_array() ? m : nullptr;
}

std::optional<float> asFloat(const Json& v) {
  // The integer test is true for signed and unsigned values alike, so the signedness picks the
  // getter. Any 64-bit integer is within a float's range; only precision is lost, as when 16777217
  // becomes 16777216.
  if (v.is_number_integer()) return v.is_number_unsigned() ? static_cast<float>(v.get<std::uint64_t>())
                                                            : static_cast<float>(v.get<std::int64_t>());
  if (!v.is_number_float()) return std::nullopt;
  float f = v.get<float>();
  if (!std::isfinite(f)) return std::nullopt;
  return f;
}

std::optional<std::int64_t> asInt64(const Json& v) {
  if (v.is_number_unsigned()) {
    std::uint64_t u = v.get<std::uint64_t>();
    // Casting a larger value would turn it negative: 9223372036854775808 is refused here.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (!v.is_number_float()) return std::nullopt;
  // Widening to double is exact, so the range test below compares the true value. The cast after
  // it drops the fraction: 2.75 gives 2 and -2.75 gives -2.
  double d = static_cast<double>(v.get<float>());
  // 2^63 is exactly representable; anything at or past it does not fit.
  if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

std::optional<int> asInt(const Json& v) {
  auto i = asInt64(v);
  // Out of range means no value, not a clamped one: 3000000000 gives nullopt, and readInt then
  // returns its default.
  if (!i || *i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*i);
}

std::optional<bool> asBool(const Json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer()) return v.is_number_unsigned() ? v.get<std::uint64_t>() != 0 : v.get<std::int64_t>() != 0;
  if (v.is_number_float()) {
    float f = v.get<float>();
    // NaN compares unequal to zero, so without this test it would count as true.
    if (std::isnan(f)) return std::nullopt;
    return f != 0.f;
  }
  return std::nullopt;
}

std::optional<Vec2> asVec2(const Json& v) {
  std::optional<float> x, y;
  // An array with fewer than two elements matches neither branch, so both parts stay unset and the
  // result is nullopt. One bad coordinate also rejects the pair.
  if (v.is_array() && v.size() >= 2) {
    x = asFloat(v[0]);
    y = asFloat(v[1]);
  } else if (v.is_object()) {
    if (const Json* m = findMember(v, "x")) x = asFloat(*m);
    if (const Json* m = findMember(v, "y")) y = asFloat(*m);
  }
  if (!x || !y) return std::nullopt;
  return Vec2{*x, *y};
}

float readFloat(const Json& j, std::string_view key, float def) {
  const Json* m = findMember(j, key);
  if (!m) return def;
  // A member that is present but unusable gives def as well. A NaN is dumped as null, so after a
  // save and load it reads as def.
  return asFloat(*m).value_or(def);
}
int readInt(const Json& j, std::string_view key, int def) {
  const Json* m = findMember(j, key);
  return m ? asInt(*m).value_or(def) : def;
}
std::int64_t readInt64(const Json& j, std::string_view key, std::int64_t def) {
  const Json* m = findMember(j, key);
  return m ? asInt64(*m).value_or(def) : def;
}
bool readBool(const Json& j, std::string_view key, bool def) {
  const Json* m = findMember(j, key);
  return m ? asBool(*m).value_or(def) : def;
}
std::string readString(const Json& j, std::string_view key, const std::string& def) {
  const Json* m = findMember(j, key);
  // Numbers are not turned into text: a member holding 5 gives def.
  return m && m->is_string() ? m->get<std::string>() : def;
}
Vec2 readVec2(const Json& j, std::string_view key, Vec2 def) {
  const Json* m = findMember(j, key);
  return m ? asVec2(*m).value_or(def) : def;
}

namespace {
// Collects the elements of an array member that conv accepts. The cap counts kept elements, not
// visited ones: with maxCount 2, ["a", 1, 2, 3] read as ints gives 1 and 2. Skipped elements close
// up, so an index in the result need not match the index in the JSON.
template <class T, class Conv>
std::vector<T> readList(const Json& j, std::string_view key, std::size_t maxCount, Conv conv) {
  std::vector<T> out;
  const Json* a = readArray(j, key);
  if (!a) return out;
  // Bounded by the real array size, so a generous maxCount reserves nothing extra.
  out.reserve(std::min(a->size(), maxCount));
  for (const Json& e : *a) {
    if (out.size() >= maxCount) break;
    if (auto v = conv(e)) out.push_back(*v);
  }
  return out;
}
}  // namespace

std::vector<float> readFloatArray(const Json& j, std::string_view key, std::size_t maxCount) {
  return readList<float>(j, key, maxCount, asFloat);
}
std::vector<int> readIntArray(const Json& j, std::string_view key, std::size_t maxCount) {
  return readList<int>(j, key, maxCount, asInt);
}
std::vector<std::string> readStringArray(const Json& j, std::string_view key, std::size_t maxCount) {
  return readList<std::string>(j, key, maxCount, [](const Json& e) -> std::optional<std::string> {
    if (!e.is_string()) return std::nullopt;
    return e.get<std::string>();
  });
}

std::optional<std::vector<std::uint8_t>> readByteArray(const Json& j, std::string_view key, std::size_t maxCount) {
  const Json* a = readArray(j, key);
  // Too many elements refuse the whole array, unlike readList, which cuts the list short.
  if (!a || a->size() > maxCount) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(a->size());
  for (const Json& e : *a) {
    // asInt64 would truncate 12.5 to 12, so numbers with a fraction part are turned away first.
    if (!e.is_number_integer()) return std::nullopt;
    auto v = asInt64(e);
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(*v));
  }
  return out;
}

Json byteArrayJson(const std::vector<std::uint8_t>& bytes) {
  Json a = Json::array();
  // Reserving needs the underlying vector, as the Json type offers no reserve itself.
  a.get_ref<Json::array_t&>().reserve(bytes.size());
  for (std::uint8_t b : bytes) a.push_back(static_cast<int>(b));
  return a;
}

}  // namespace eng
