#pragma once
/// Readable JSON forms for the physics layer's field types: enums as their names, optional values
/// as null (automatic) or the value.
#include <array>
#include <optional>
#include <string>

#include "platform/core/Fields.h"

namespace eng {

/// Writes an enum as its name and reads the name (or its number).
template <class E, size_t N>
struct NamedEnumTraits {
  static Json write(const E& v, const std::array<const char*, N>& names) {
    size_t i = static_cast<size_t>(v);
    return i < N ? Json(names[i]) : Json(static_cast<int>(v));
  }
  static bool read(E& v, const Json& j, const std::array<const char*, N>& names) {
    if (j.is_string()) {
      std::string s = j.get<std::string>();
      for (size_t i = 0; i < N; ++i)
        if (s == names[i]) {
          v = static_cast<E>(i);
          return true;
        }
      return false;
    }
    if (j.is_number_integer()) {
      int i = j.get<int>();
      if (i < 0 || i >= int(N)) return false;
      v = static_cast<E>(i);
      return true;
    }
    return false;
  }
};

/// null stands for "computed by the physics layer"; a value for one set by the game.
template <class T>
struct FieldTraits<std::optional<T>> {
  static Json write(const std::optional<T>& v, FieldWriter& w) {
    return v ? FieldTraits<T>::write(*v, w) : Json(nullptr);
  }
  static bool read(std::optional<T>& v, const Json& j, FieldReader& r) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    T t{};
    if (!FieldTraits<T>::read(t, j, r)) return false;
    v = t;
    return true;
  }
};

}  // namespace eng
