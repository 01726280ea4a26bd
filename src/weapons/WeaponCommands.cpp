// Console commands of the weapons: throwing an item as a flick of the finger does.
#include <cstdlib>
#include <string>

#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"

using eng::Console;

namespace {

std::string throwCmd(const Console::Args& a) {
  if (a.size() < 3) {
    Console::fail("throw NAME VX VY [SPIN]");
    return {};
  }
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene ? scene->find(a[0]) : nullptr;
  auto* rb = o ? o->getComponent<eng::Rigidbody2D>() : nullptr;
  if (!rb) {
    Console::fail("throw: no object with a body named " + a[0]);
    return {};
  }
  char* end = nullptr;
  float vx = std::strtof(a[1].c_str(), &end);
  bool ok = end && *end == 0;
  float vy = std::strtof(a[2].c_str(), &end);
  ok = ok && end && *end == 0;
  float spin = 0;
  if (a.size() > 3) {
    spin = std::strtof(a[3].c_str(), &end);
    ok = ok && end && *end == 0;
  }
  if (!ok) {
    Console::fail("throw: speeds must be numbers");
    return {};
  }
  rb->setVelocity({vx, vy});
  rb->setAngularVelocity(spin);
  return {};
}

void registerWeaponCommands() {
  Console::add("throw", "NAME VX VY [SPIN]: gives an item's body a velocity (units/s, degrees/s), as a flick does",
               throwCmd);
}

[[maybe_unused]] const bool registered = (registerWeaponCommands(), true);

}  // namespace
