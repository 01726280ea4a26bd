#pragma once
/// Enum fields of the drawing components read from template JSON as their number or their name
/// ("shape": 4 or "shape": "Sprite"); they are written as numbers, like every other enum.
#include <string>

#include "platform/core/Fields.h"

namespace eng::detail {

/// Reads an index 0..n-1 given as a number or as one of the names.
inline bool readEnumIndex(int& out, const Json& j, const char* const* names, int n) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    if (v < 0 || v >= n) return false;
    out = v;
    return true;
  }
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  for (int i = 0; i < n; ++i)
    if (s == names[i]) {
      out = i;
      return true;
    }
  return false;
}

}  // namespace eng::detail

/// Declares the names of an enum's values, in order, for its field traits (use in namespace eng).
#define ENG_NAMED_ENUM_FIELD(E, ...)                                                            \
  template <>                                                                                   \
  struct FieldTraits<E> {                                                                       \
    static Json write(const E& v, FieldWriter&) { return static_cast<int>(v); }                 \
    static bool read(E& v, const Json& j, FieldReader&) {                                       \
      static const char* const names[] = {__VA_ARGS__};                                         \
      int i = 0;                                                                                \
      if (!detail::readEnumIndex(i, j, names, int(sizeof names / sizeof names[0]))) return false; \
      v = static_cast<E>(i);                                                                    \
      return true;                                                                              \
    }                                                                                           \
  };
