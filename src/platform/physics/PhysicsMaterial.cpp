/*
 * Keeps one program-wide list of materials, searched by name from front to back. load checks JSON
 * entries and hands the good ones to add, which overwrites in place when the name is known, so
 * pointers from find stay good and show the new values until reset clears the list.
 */
#include "platform/physics/PhysicsMaterial.h"

#include <cmath>

namespace eng {
namespace {
std::deque<PhysicsMaterial>& store() {
  static std::deque<PhysicsMaterial> s;  // a deque keeps element addresses on push_back
  return s;
}
}  // namespace

const PhysicsMaterial& PhysicsMaterials::add(const PhysicsMaterial& m) {
  for (auto& e : store())
    if (e.name == m.name) {
      e = m;
      return e;
    }
  store().push_back(m);
  return store().back();
}

const PhysicsMaterial* PhysicsMaterials::find(std::string_view name) {
  if (name.empty()) return nullptr;
  for (auto& e : store())
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<const PhysicsMaterial*> PhysicsMaterials::all() {
  std::vector<const PhysicsMaterial*> out;
  for (auto& e : store()) out.push_back(&e);
  return out;
}

int PhysicsMaterials::load(const Json& list, std::vector<std::string>* problems) {
  auto report = [&](const std::string& p) {
    if (problems) problems->push_back(p);
  };
  if (!list.is_array()) {
    report("physics materials: not a list");
    return 0;
  }
  int n = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    PhysicsMaterial m;
    m.name = readString(e, "name");
    if (m.name.empty()) {
      report("physics material " + std::to_string(i) + ": no name");
      continue;
    }
    m.friction = readFloat(e, "friction", m.friction);
    m.bounciness = readFloat(e, "bounciness", m.bounciness);
    // Written as a negated >= so that NaN is refused too.
    if (!(m.friction >= 0) || !(m.bounciness >= 0)) {
      report("physics material " + m.name + ": negative friction or bounciness");
      continue;
    }
    add(m);
    // Counts replaced materials as well as new ones.
    ++n;
  }
  return n;
}

void PhysicsMaterials::reset() { store().clear(); }

// Lives outside the store, so reset leaves it alone and find does not return it.
const PhysicsMaterial& PhysicsMaterials::fallback() {
  static const PhysicsMaterial m{"", 0.4f, 0.f};
  return m;
}

}  // namespace eng
