#pragma once
/// Named physics materials: friction and bounciness looked up by name. The first character of a
/// name is the game's material code ("8G_Metal" is metal, code '8').
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Json.h"

namespace eng {

struct PhysicsMaterial {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0.f;
  /// The game's material code: the first character of the name ('\0' for an unnamed material).
  char materialCode() const { return name.empty() ? '\0' : name[0]; }
};

/// The registry colliders read their material from (by name, when their fixtures are made).
class PhysicsMaterials {
 public:
  /// Adds a material, or replaces the values of the one with that name; order of first addition is kept.
  static const PhysicsMaterial& add(const PhysicsMaterial& m);
  /// The material of that name, or null. The pointer stays valid until reset().
  static const PhysicsMaterial* find(std::string_view name);
  /// Every material in the order they were first added.
  static std::vector<const PhysicsMaterial*> all();
  /// Reads [{"name": "8G_Metal", "friction": 0.4, "bounciness": 0}, ...]; entries without a name
  /// are reported and skipped. Returns the number added.
  static int load(const Json& list, std::vector<std::string>* problems = nullptr);
  /// Forgets every material (tests, a reload).
  static void reset();
  /// Friction and bounciness of a collider that names no material.
  static const PhysicsMaterial& fallback();
};

}  // namespace eng
