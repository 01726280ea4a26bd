#pragma once
/// Messages by name: an operation name plus an optional argument, delivered to the components of
/// one object that declare that operation.
#include <string>
#include <variant>

#include "platform/core/Identity.h"
#include "platform/core/Math.h"

namespace eng {

class GameObject;
using MsgArg = std::variant<std::monostate, float, int, bool, Vec2, Vec3, std::string, Ref<GameObject>>;

namespace detail {
/// Converts a message argument to what a handler takes; false when it cannot.
template <class A>
bool convertArg(const MsgArg& in, A& out) {
  if (auto p = std::get_if<A>(&in)) {
    out = *p;
    return true;
  }
  if constexpr (std::is_same_v<A, float>) {
    if (auto i = std::get_if<int>(&in)) { out = float(*i); return true; }
  } else if constexpr (std::is_same_v<A, int>) {
    if (auto f = std::get_if<float>(&in)) { out = int(*f); return true; }
  } else if constexpr (std::is_same_v<A, Vec2>) {
    if (auto v = std::get_if<Vec3>(&in)) { out = v->xy(); return true; }
  } else if constexpr (std::is_same_v<A, Vec3>) {
    if (auto v = std::get_if<Vec2>(&in)) { out = Vec3(*v); return true; }
  }
  return false;
}
}  // namespace detail

}  // namespace eng
