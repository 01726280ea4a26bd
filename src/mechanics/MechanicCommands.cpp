// Console commands of the devices: wiring them and switching them by name.
#include <string>

#include "mechanics/Mechanic.h"
#include "mechanics/MotorWheel.h"
#include "mechanics/Wiring.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

using eng::Console;

namespace {

// Resolves a console name to a device, which may sit on a descendant of the named object. It
// reports its own failure under the command's name, so callers just return on null.
Mechanic* device(const std::string& name, const char* cmd) {
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene ? scene->findAddress(name) : nullptr;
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
  // The second name is looked up only when the first was found, so a failed command gives one
  // message, not two.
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
  // A null device has been reported by the lookup already; only a missing wire is left to report
  // here.
  if (to && !mechanics::unwire(*from, *to)) Console::fail("unwire: no wire from " + a[0] + " to " + a[1]);
  return {};
}

// Sends the message to the named object itself without looking for a device, so anything that
// answers Active can be triggered, timers and rotation locks included. A result of 0 from
// sendMessage is taken to mean that nothing answered.
std::string activateCmd(const Console::Args& a) {
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene && !a.empty() ? scene->findAddress(a[0]) : nullptr;
  if (!o) Console::fail("activate: no object " + (a.empty() ? std::string() : a[0]));
  else if (o->sendMessage("Active") == 0) Console::fail("activate: " + a[0] + " does not answer Active");
  return {};
}

// Finds the object named by the first argument. On failure it prints the usage text, with the
// missing name added when one was given, and returns null, so callers need not report that again.
eng::GameObject* object(const Console::Args& a, const char* usage) {
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene && !a.empty() ? scene->findAddress(a[0]) : nullptr;
  if (!o) Console::fail(std::string(usage) + (a.empty() ? std::string() : ": no object " + a[0]));
  return o;
}

std::string brakeCmd(const Console::Args& a) {
  eng::GameObject* o = a.size() == 2 && (a[1] == "on" || a[1] == "off") ? object(a, "brake NAME on|off") : nullptr;
  if (!o) {
    if (a.size() != 2) Console::fail("brake NAME on|off");
    return {};
  }
  // Starts from the root of the hierarchy, so naming any part of a vehicle reaches the wheels of
  // the whole vehicle.
  if (!MotorWheel::setBrakes(o->transform().root().gameObject(), a[1] == "on"))
    Console::fail("brake: " + a[0] + " has no motor wheel");
  return {};
}

std::string watchCmd(const Console::Args& a) {
  eng::GameObject* o = object(a, "watch NAME [SIZE]");
  eng::Camera* cam = eng::Camera::main();
  if (!o || !cam) {
    // A missing object has been reported by the lookup; only the missing camera still needs a
    // message.
    if (o) Console::fail("watch: there is no main camera");
    return {};
  }
  cam->transform().setPosition(o->transform().position2());
  // The camera has moved by now, so a bad size leaves it centred on the object with its former
  // size. Zero and negative sizes are refused like text that is no number.
  if (a.size() > 1) {
    float size = 0;
    if (Console::toFloat(a[1], size) && size > 0) cam->orthographicSize = size;
    else Console::fail("watch: bad size " + a[1]);
  }
  return {};
}

void registerMechanicCommands() {
  Console::add("wire", "FROM TO: an activation wire from one device to another (object names)", wireCmd);
  Console::add("unwire", "FROM TO: removes the wire from one device to another", unwireCmd);
  Console::add("activate", "NAME: sends Active to an object, as a tap on it does", activateCmd);
  Console::add("brake", "NAME on|off: engages or releases the brakes of every motor wheel of an object's vehicle",
               brakeCmd);
  Console::add("watch", "NAME [SIZE]: centres the main camera on an object (and sets its size)", watchCmd);
}

// Initialising this constant is what runs the registration; the comma expression then yields true
// as its value.
[[maybe_unused]] const bool registered = (registerMechanicCommands(), true);

}  // namespace
