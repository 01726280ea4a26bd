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
  eng::GameObject* o = scene ? scene->findAddress(a[0]) : nullptr;
  auto* rb = o ? o->getComponent<eng::Rigidbody2D>() : nullptr;
  if (!rb) {
    Console::fail("throw: no object with a body named " + a[0]);
    return {};
  }
  float vx = 0, vy = 0, spin = 0;
  bool ok = Console::toFloat(a[1], vx) && Console::toFloat(a[2], vy) && (a.size() < 4 || Console::toFloat(a[3], spin));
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
