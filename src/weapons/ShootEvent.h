#pragma once
/// ShootEvent: the listeners a weapon calls at every shot or throw. A copy starts empty, so a
/// cloned weapon is heard only by the listeners of its own clone.
#include <functional>
#include <utility>
#include <vector>

class ShootEvent {
 public:
  ShootEvent() = default;
  ShootEvent(const ShootEvent&) {}
  ShootEvent& operator=(const ShootEvent&) { return *this; }

  /// Adds a listener; returns its id for unsubscribing.
  int subscribe(std::function<void()> fn) {
    list_.emplace_back(next_, std::move(fn));
    return next_++;
  }
  /// Removes a listener by id (an unknown id is ignored).
  void unsubscribe(int id) {
    for (size_t i = 0; i < list_.size(); ++i)
      if (list_[i].first == id) {
        list_.erase(list_.begin() + long(i));
        return;
      }
  }
  /// Calls every listener in the order they subscribed (on a copy: a listener may unsubscribe).
  void invoke() const {
    auto copy = list_;
    for (auto& [id, fn] : copy)
      if (fn) fn();
  }
  size_t size() const { return list_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> list_;
  int next_ = 1;
};
