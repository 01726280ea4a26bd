// Console commands of the weapons: throwing an item as a flick of the finger does, and the
// crumbling screen the hidden code screens start.
#include <cstdlib>
#include <string>

#include "platform/assets/Templates.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/gui/Canvas.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Plates.h"

using eng::Console;

namespace {

// Sets the velocity outright instead of adding to it: "throw NAME 10 5 90" gives 10 right, 5 up
// and 90 degrees a second.
std::string throwCmd(const Console::Args& a) {
  if (a.size() < 3) {
    Console::fail("throw NAME VX VY [SPIN]");
    return {};
  }
  eng::Scene* scene = eng::Scene::active();
  // No active scene, no such object and no body all end in the same error below.
  eng::GameObject* o = scene ? scene->findAddress(a[0]) : nullptr;
  auto* rb = o ? o->getComponent<eng::Rigidbody2D>() : nullptr;
  if (!rb) {
    Console::fail("throw: no object with a body named " + a[0]);
    return {};
  }
  float vx = 0, vy = 0, spin = 0;
  // Everything is parsed before the body is touched, so one bad number changes nothing.
  bool ok = Console::toFloat(a[1], vx) && Console::toFloat(a[2], vy) && (a.size() < 4 || Console::toFloat(a[3], spin));
  if (!ok) {
    Console::fail("throw: speeds must be numbers");
    return {};
  }
  rb->setVelocity({vx, vy});
  // Without SPIN this is 0, which also stops any rotation the body had.
  rb->setAngularVelocity(spin);
  return {};
}

// The screen's tiles: the ones laid already, else a fresh set on a canvas of their own over the interface.
Plates* screenPlates(eng::Scene& scene) {
  // Tiles that are being destroyed or are inactive do not count, so a new set is laid in their
  // place.
  for (Plates* p : scene.findObjectsOfType<Plates>())
    if (!p->gameObject().isDestroying() && p->gameObject().activeInHierarchy()) return p;
  eng::GameObject* tmpl = eng::Templates::find("TileCrumble");
  // Checked before the canvas is created, so a missing template leaves no empty canvas behind.
  if (!tmpl) return nullptr;
  eng::GameObject* c = scene.create("CrumbleCanvas");
  auto* canvas = c->addComponent<eng::Canvas>();
  canvas->sortingOrder = 90;
  // Lets clicks and touches through to the interface underneath.
  canvas->receivesPointer = false;
  auto* scaler = c->addComponent<eng::CanvasScaler>();
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  eng::GameObject* holder = scene.instantiate(*tmpl, c);
  return holder->getComponent<Plates>();
}

std::string crumbleCmd(const Console::Args& a) {
  eng::Scene* scene = eng::Scene::active();
  // No argument means the same as "drop"; any other word than the two prints the usage.
  bool hide = !a.empty() && a[0] == "hide";
  if (!scene || (!a.empty() && !hide && a[0] != "drop")) {
    Console::fail("crumble [drop|hide]");
    return {};
  }
  Plates* p = screenPlates(*scene);
  // Reached without a template and also when the template carries no Plates component.
  if (!p) {
    Console::fail("crumble: no tile template");
    return {};
  }
  if (!hide) p->DropPlates();
  else p->DisablePlates();
  return {};
}

void registerWeaponCommands() {
  Console::add("crumble", "[drop|hide]: the screen crumbles tile by tile (or its remaining tiles are hidden)", crumbleCmd);
  Console::add("throw", "NAME VX VY [SPIN]: gives an item's body a velocity (units/s, degrees/s), as a flick does",
               throwCmd);
}

// Initializing this constant runs the registration during static initialization, so no other code
// has to call it; the comma expression just supplies the value true.
[[maybe_unused]] const bool registered = (registerWeaponCommands(), true);

}  // namespace
