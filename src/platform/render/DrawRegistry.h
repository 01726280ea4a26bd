#pragma once
/// The scene's drawable components: sprites, lines, emitters, masks, sorting groups and lights
/// join while active and enabled (onEnable) and leave when they stop (onDisable) or are gone.
/// The draw list is built from it instead of walking every object of the scene each frame.
/// It is kept beside the scene rather than as one of its services: components join from inside
/// the scene's phases (an emitter started by a contact), where a new service must not appear.
/// Members are weak handles, so those of a scene that is gone resolve to nothing and are dropped.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Identity.h"
#include "platform/core/Scene.h"

namespace eng {

class DrawRegistry {
 public:
  /// The registry of a scene (made on first use), or null when none was ever made.
  static DrawRegistry& of(const Scene& s);
  static DrawRegistry* find(const Scene& s);

  void add(Component& c);
  void remove(Component& c);
  /// The members, gone ones dropped (in no particular order).
  const std::vector<Ref<Component>>& members();
  size_t size() const { return members_.size(); }

  /// Joins / leaves the registry of c's scene (the components' onEnable and onDisable call them).
  static void join(Component& c);
  static void leave(Component& c);

 private:
  void removeAt(size_t i);
  std::vector<Ref<Component>> members_;
  std::unordered_map<uint64_t, size_t> at_;
};

}  // namespace eng
