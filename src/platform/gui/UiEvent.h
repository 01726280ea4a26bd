#pragma once
/// Listener lists of interface controls.
///
/// Callbacks<A...> holds code listeners (std::function). They belong to the object they were added
/// to: a copy (cloning a template) starts with none, because a listener usually captures the
/// component that added it, and the clone's own components add theirs again.
/// UiEvent<A...> adds persistent calls set in templates: {target object, operation name, optional
/// fixed argument}; they are copied with the object and their target is remapped into the clone.
/// A persistent call without a fixed argument passes the event's value (bool, int, float, string).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"

namespace eng {

template <class... A>
class Callbacks {
 public:
  using Fn = std::function<void(A...)>;
  Callbacks() = default;
  Callbacks(const Callbacks&) {}
  Callbacks& operator=(const Callbacks&) {
    list_.clear();
    return *this;
  }
  /// Adds a listener; returns an id for removeListener.
  int addListener(Fn f) {
    list_.emplace_back(++next_, std::move(f));
    return next_;
  }
  void removeListener(int id) { std::erase_if(list_, [id](auto& p) { return p.first == id; }); }
  void removeAllListeners() { list_.clear(); }
  size_t listenerCount() const { return list_.size(); }
  /// Calls every listener in the order added; listeners may add or remove listeners meanwhile.
  void invoke(A... a) const {
    auto copy = list_;
    for (auto& [id, f] : copy)
      if (f) f(a...);
  }

 private:
  std::vector<std::pair<int, Fn>> list_;
  int next_ = 0;
};

/// A call set in a template: send `message` to the components of `target`.
struct PersistentCall {
  Ref<GameObject> target;
  std::string message;
  /// Fixed argument; none passes the event's value.
  MsgArg argument;
  /// Sends the message with the fixed argument or, when there is none, with dynamic.
  void send(const MsgArg& dynamic) const;
};

namespace detail {
inline MsgArg toMsgArg() { return {}; }
template <class T>
MsgArg toMsgArg(const T& v) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                std::is_same_v<T, std::string> || std::is_same_v<T, Vec2>)
    return MsgArg(v);
  else
    return {};
}
}  // namespace detail

template <class... A>
class UiEvent : public Callbacks<A...> {
 public:
  /// Listeners first, then the persistent calls.
  void invoke(A... a) const {
    Callbacks<A...>::invoke(a...);
    MsgArg dyn = detail::toMsgArg(a...);
    auto calls = persistent;
    for (auto& c : calls) c.send(dyn);
  }
  std::vector<PersistentCall> persistent;
};

/// JSON form: {"target": "Path/To/Object", "message": "ApplySave", "argument": 3}.
template <>
struct FieldTraits<PersistentCall> {
  static Json write(const PersistentCall& c, FieldWriter& w);
  static bool read(PersistentCall& c, const Json& j, FieldReader& rd);
  static void remap(PersistentCall& c, const CloneMap& m) { FieldTraits<Ref<GameObject>>::remap(c.target, m); }
};

}  // namespace eng
