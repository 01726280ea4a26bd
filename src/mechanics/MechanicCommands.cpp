// Console commands of the devices: wiring them and switching them by name.
#include <string>

#include "mechanics/Mechanic.h"
#include "mechanics/Wiring.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"

using eng::Console;

namespace {

Mechanic* device(const std::string& name, const char* cmd) {
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene ? scene->find(name) : nullptr;
  if (!o) {
    Console::fail(std::string(cmd) + ": no object " + name);
    return nullptr;
  }
  Mechanic* m = Mechanic::findOn(*o);
  if (!m) Console::fail(std::string(cmd) + ": " + name + " is not a device");
  return m;
}

std::string wireCmd(const Console::Args& a) {
  if (a.size() < 2) {
    Console::fail("wire FROM TO");
    return {};
  }
  Mechanic* from = device(a[0], "wire");
  Mechanic* to = from ? device(a[1], "wire") : nullptr;
  if (!to) return {};
  if (!mechanics::wire(*from, *to)) Console::fail("wire: " + a[0] + " cannot drive " + a[1] + " (same device or already wired)");
  return {};
}

std::string unwireCmd(const Console::Args& a) {
  if (a.size() < 2) {
    Console::fail("unwire FROM TO");
    return {};
  }
  Mechanic* from = device(a[0], "unwire");
  Mechanic* to = from ? device(a[1], "unwire") : nullptr;
  if (to && !mechanics::unwire(*from, *to)) Console::fail("unwire: no wire from " + a[0] + " to " + a[1]);
  return {};
}

std::string activateCmd(const Console::Args& a) {
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene && !a.empty() ? scene->find(a[0]) : nullptr;
  if (!o) Console::fail("activate: no object " + (a.empty() ? std::string() : a[0]));
  else if (o->sendMessage("Active") == 0) Console::fail("activate: " + a[0] + " does not answer Active");
  return {};
}

void registerMechanicCommands() {
  Console::add("wire", "FROM TO: an activation wire from one device to another (object names)", wireCmd);
  Console::add("unwire", "FROM TO: removes the wire from one device to another", unwireCmd);
  Console::add("activate", "NAME: sends Active to an object, as a tap on it does", activateCmd);
}

[[maybe_unused]] const bool registered = (registerMechanicCommands(), true);

}  // namespace
