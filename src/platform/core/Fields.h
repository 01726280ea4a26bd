#pragma once
/// Declared fields: each component lists its fields once in visit(); that one list drives template
/// loading from JSON, reference remapping when cloning, the console dump and inspectors.
///
/// A field type T is supported when FieldTraits<T> has:
///   static Json write(const T&, FieldWriter&);
///   static bool read(T&, const Json&, FieldReader&);   // false: the value was unusable, T unchanged
///   static void remap(T&, const CloneMap&);            // optional; redirects references into a clone
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/core/Identity.h"
#include "platform/core/Math.h"
#include "platform/io/Json.h"

namespace eng {

class GameObject;
class Component;

/// Original identity (slot key) -> its copy, filled while cloning a tree.
class CloneMap {
 public:
  void add(const Identity& from, Identity& to) { map_[key(from)] = &to; }
  /// The copy of an original, or null when the original is outside the cloned tree.
  Identity* find(const Identity* from) const {
    if (!from) return nullptr;
    auto it = map_.find(key(*from));
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  static uint64_t key(const Identity& i) { return i.instanceId(); }
  std::unordered_map<uint64_t, Identity*> map_;
};

/// Context for reading fields from a template or scene file.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Queues a reference to be resolved once the whole tree exists. The target must stay put.
  virtual void resolveObject(Ref<GameObject>& target, const std::string& path) = 0;
  /// Same for a component reference: path may end in ":TypeName".
  virtual void resolveComponent(std::function<void(Component*)> assign, const std::string& path,
                                const std::string& typeName) = 0;
  /// Reports a problem with a value (file and field are added by the reader).
  virtual void problem(const std::string& message) = 0;
};

/// Context for writing fields (dump, inspectors).
class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  /// How an object reference is written: by default its name and instance id.
  virtual Json objectRef(const GameObject* obj);
};

template <class T, class Enable = void>
struct FieldTraits;

struct FieldOps {
  const char* typeName;
  Json (*write)(const void*, FieldWriter&);
  bool (*read)(void*, const Json&, FieldReader&);
  void (*remap)(void*, const CloneMap&);
};

template <class T>
concept HasRemap = requires(T& t, const CloneMap& m) { FieldTraits<T>::remap(t, m); };

template <class T>
const FieldOps& fieldOps() {
  static const FieldOps ops{
      typeid(T).name(),
      [](const void* p, FieldWriter& w) -> Json { return FieldTraits<T>::write(*static_cast<const T*>(p), w); },
      [](void* p, const Json& j, FieldReader& r) -> bool { return FieldTraits<T>::read(*static_cast<T*>(p), j, r); },
      [](void* p, const CloneMap& m) {
        if constexpr (HasRemap<T>) FieldTraits<T>::remap(*static_cast<T*>(p), m);
      }};
  return ops;
}

/// Walks a component's declared fields.
class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void field(const char* name, void* ptr, const FieldOps& ops) = 0;
  template <class T>
  void operator()(const char* name, T& value) {
    ++touches_;
    field(name, &value, fieldOps<T>());
  }
  /// Counts the times a declared field was handed to a visitor or written through a kept pointer:
  /// state that mirrors fields needs checking again only after it moved.
  static uint64_t touches() { return touches_; }
  /// Code that writes a field of a type with TypeInfo::mirrorsFields through a pointer kept from
  /// an earlier visit says so here.
  static void noteWrite() { ++touches_; }

 private:
  inline static uint64_t touches_ = 0;
};

// ---- built-in field types ----

namespace detail {
/// A whole number that T holds exactly: integers in T's range, or a finite number with a fraction
/// (truncated toward zero) whose whole part is in range. Nothing else reads (no wrap-around).
template <class T>
bool readWhole(T& v, const Json& j) {
  if (j.is_number_unsigned()) {
    std::uint64_t u = j.get<std::uint64_t>();
    if (u > std::uint64_t(std::numeric_limits<T>::max())) return false;
    v = static_cast<T>(u);
    return true;
  }
  if (j.is_number_integer()) {
    std::int64_t i = j.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      if (i < 0 || std::uint64_t(i) > std::uint64_t(std::numeric_limits<T>::max())) return false;
    } else {
      if (i < std::int64_t(std::numeric_limits<T>::lowest()) || i > std::int64_t(std::numeric_limits<T>::max())) return false;
    }
    v = static_cast<T>(i);
    return true;
  }
  if (!j.is_number_float()) return false;
  double d = std::trunc(static_cast<double>(j.get<float>()));
  // The upper bound is exclusive: T's max rounds up to a power of two as a double.
  if (!(d >= double(std::numeric_limits<T>::lowest()) && d < double(std::numeric_limits<T>::max()) + 1.0)) return false;
  v = static_cast<T>(d);
  return true;
}

/// Whether V is one of E's named enumerators (the compiler names it in the function's signature;
/// a value without a name is printed as a cast, "(E)5").
template <class E, E V>
constexpr bool enumNamed() {
  std::string_view f = __PRETTY_FUNCTION__;
  std::size_t at = f.rfind("V = ");
  if (at == std::string_view::npos || at + 4 >= f.size()) return false;
  char c = f[at + 4];
  return c != '(' && c != '-' && !(c >= '0' && c <= '9');
}
inline constexpr int kEnumProbeLow = -16, kEnumProbeHigh = 255;
/// The smallest and largest named enumerators of E between the probe bounds.
template <class E, int... I>
constexpr std::pair<int, int> enumBounds(std::integer_sequence<int, I...>) {
  constexpr bool named[] = {enumNamed<E, static_cast<E>(I + kEnumProbeLow)>()...};
  int lo = 1, hi = 0;
  for (int i = 0; i < int(sizeof...(I)); ++i)
    if (named[i]) {
      if (lo > hi) lo = i + kEnumProbeLow;
      hi = i + kEnumProbeLow;
    }
  return {lo, hi};
}
template <class E>
inline constexpr std::pair<int, int> kEnumBounds =
    enumBounds<E>(std::make_integer_sequence<int, kEnumProbeHigh - kEnumProbeLow + 1>());
}  // namespace detail

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static Json write(const T& v, FieldWriter&) { return v; }
  static bool read(T& v, const Json& j, FieldReader&) {
    if constexpr (std::is_integral_v<T>) {
      return detail::readWhole(v, j);
    } else {
      // Finite only: an infinity or NaN from a file would spread through every sum it meets.
      if (!j.is_number()) return false;
      T x = j.is_number_float() ? T(j.get<float>())
                                : j.is_number_unsigned() ? T(j.get<std::uint64_t>()) : T(j.get<std::int64_t>());
      if (!std::isfinite(x)) return false;
      v = x;
      return true;
    }
  }
};
template <>
struct FieldTraits<bool> {
  static Json write(const bool& v, FieldWriter&) { return v; }
  static bool read(bool& v, const Json& j, FieldReader&) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number()) v = j.get<double>() != 0;
    else return false;
    return true;
  }
};
/// Enums are written as numbers; a number that names none of the enum's values (between its
/// smallest and largest) is refused.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
  static Json write(const T& v, FieldWriter&) { return static_cast<int>(v); }
  static bool read(T& v, const Json& j, FieldReader&) {
    if (!j.is_number_integer()) return false;
    int i = 0;
    if (!detail::readWhole(i, j)) return false;
    constexpr auto bounds = detail::kEnumBounds<T>;
    if (bounds.first <= bounds.second && (i < bounds.first || i > bounds.second)) return false;
    v = static_cast<T>(i);
    return true;
  }
};
template <>
struct FieldTraits<std::string> {
  static Json write(const std::string& v, FieldWriter&) { return v; }
  static bool read(std::string& v, const Json& j, FieldReader&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
};
namespace detail {
/// N finite numbers from the start of an array of at least `least` elements, every element a
/// finite number; the rest of out is left as it is.
inline bool readFloats(const Json& j, std::size_t least, std::size_t most, float* out) {
  if (!j.is_array() || j.size() < least || j.size() > 16) return false;
  float tmp[16];
  for (std::size_t i = 0; i < j.size(); ++i) {
    auto f = asFloat(j[i]);
    if (!f) return false;
    tmp[i] = *f;
  }
  for (std::size_t i = 0; i < most && i < j.size(); ++i) out[i] = tmp[i];
  return true;
}
inline int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace detail
template <>
struct FieldTraits<Vec2> {
  static Json write(const Vec2& v, FieldWriter&) { return Json::array({v.x, v.y}); }
  static bool read(Vec2& v, const Json& j, FieldReader&) {
    float f[2];
    if (!detail::readFloats(j, 2, 2, f)) return false;
    v = {f[0], f[1]};
    return true;
  }
};
template <>
struct FieldTraits<Vec3> {
  static Json write(const Vec3& v, FieldWriter&) { return Json::array({v.x, v.y, v.z}); }
  static bool read(Vec3& v, const Json& j, FieldReader&) {
    float f[3] = {0, 0, 0};
    if (!detail::readFloats(j, 2, 3, f)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
};
template <>
struct FieldTraits<Color> {
  static Json write(const Color& c, FieldWriter&) { return Json::array({c.r, c.g, c.b, c.a}); }
  static bool read(Color& c, const Json& j, FieldReader&) {
    if (j.is_string()) {  // "#rrggbb" or "#rrggbbaa"
      const std::string& s = j.get_ref<const std::string&>();
      if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
      unsigned v[4] = {0, 0, 0, 255};
      for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = detail::hexDigit(s[1 + i * 2]), lo = detail::hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        v[i] = unsigned(hi * 16 + lo);
      }
      c = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
      return true;
    }
    float f[4] = {0, 0, 0, 1};
    if (!detail::readFloats(j, 3, 4, f)) return false;
    c = {f[0], f[1], f[2], f[3]};
    return true;
  }
};
template <>
struct FieldTraits<Rect> {
  static Json write(const Rect& r, FieldWriter&) { return Json::array({r.x, r.y, r.w, r.h}); }
  static bool read(Rect& r, const Json& j, FieldReader&) {
    float f[4];
    if (!j.is_array() || j.size() != 4 || !detail::readFloats(j, 4, 4, f)) return false;
    r = {f[0], f[1], f[2], f[3]};
    return true;
  }
};
template <class T>
struct FieldTraits<std::vector<T>> {
  static Json write(const std::vector<T>& v, FieldWriter& w) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::write(e, w));
    return a;
  }
  static bool read(std::vector<T>& v, const Json& j, FieldReader& r) {
    if (!j.is_array()) return false;
    v.clear();
    v.resize(j.size());  // sized first so elements stay put for late reference resolution
    for (size_t i = 0; i < j.size(); ++i)
      if (!FieldTraits<T>::read(v[i], j[i], r)) r.problem("bad element " + std::to_string(i));
    return true;
  }
  static void remap(std::vector<T>& v, const CloneMap& m) {
    if constexpr (HasRemap<T>)
      for (auto& e : v) FieldTraits<T>::remap(e, m);
  }
};
/// Lists of flags are written as JSON arrays of booleans; an element that is not a flag reads as
/// false and is reported.
template <>
struct FieldTraits<std::vector<bool>> {
  static Json write(const std::vector<bool>& v, FieldWriter&) {
    Json a = Json::array();
    for (bool b : v) a.push_back(b);
    return a;
  }
  static bool read(std::vector<bool>& v, const Json& j, FieldReader& r) {
    if (!j.is_array()) return false;
    v.assign(j.size(), false);
    for (size_t i = 0; i < j.size(); ++i) {
      bool b = false;
      if (FieldTraits<bool>::read(b, j[i], r)) v[i] = b;
      else r.problem("bad element " + std::to_string(i));
    }
    return true;
  }
};
template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
  static Json write(const std::array<T, N>& v, FieldWriter& w) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldTraits<T>::write(e, w));
    return a;
  }
  static bool read(std::array<T, N>& v, const Json& j, FieldReader& r) {
    if (!j.is_array()) return false;
    for (size_t i = 0; i < N && i < j.size(); ++i)
      if (!FieldTraits<T>::read(v[i], j[i], r)) r.problem("bad element " + std::to_string(i));
    return true;
  }
  static void remap(std::array<T, N>& v, const CloneMap& m) {
    if constexpr (HasRemap<T>)
      for (auto& e : v) FieldTraits<T>::remap(e, m);
  }
};

/// Object and component references: in files a path relative to the template root ("Head/Arm"),
/// "." for the root, "../X" or "./X" relative to the object holding the field, "$Name" for another template, "#Name" for a scene object by name; components
/// add ":Type" ("Head:HumanController"). null or "" is no reference.
const char* componentTypeName(const Component& c);
template <class T>
struct FieldTraits<Ref<T>> {
  static Json write(const Ref<T>& r, FieldWriter& w);
  static bool read(Ref<T>& ref, const Json& j, FieldReader& rd);
  static void remap(Ref<T>& r, const CloneMap& m) {
    if (T* p = r.get())
      if (Identity* c = m.find(p)) r = Ref<T>(dynamic_cast<T*>(c));
  }
};

}  // namespace eng
