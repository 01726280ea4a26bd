/*
 * Adds console commands that act on world objects by name and report bad input through
 * Console::fail. Most take the same path: the words are checked, object() finds the target,
 * component() wakes it and fetches the needed part, and a small function does the work. The two
 * frozen-object commands share a list of noted poses, so notefrozen has to run before
 * expect_frozen_still. Registration happens during static initialisation, through the constant at
 * the end.
 */
#include "world/WorldCommands.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/assets/Templates.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Console.h"
#include "platform/core/Idle.h"
#include "platform/core/Scene.h"
#include "world/AutoMass.h"
#include "world/Breakable.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

using eng::Console;

namespace {

// Default stream formatting keeps six significant digits and no trailing zeros: 20.5 prints as
// 20.5, where std::to_string would give 20.500000.
std::string fmt(float v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

// Finds the object named by the first word. No active scene, no words and no match all give null
// with the failure already reported, so callers just return.
eng::GameObject* object(const Console::Args& a, const char* usage) {
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* o = scene && !a.empty() ? scene->findAddress(a[0]) : nullptr;
  if (!o) Console::fail(std::string(usage) + ": no object " + (a.empty() ? std::string() : a[0]));
  return o;
}

// Adds the component lookup to object(). The object is woken before the lookup, so it wakes even
// if it turns out to have no T. Null means the failure has been reported.
template <class T>
T* component(const Console::Args& a, const char* usage) {
  eng::GameObject* o = object(a, usage);
  if (!o) return nullptr;
  eng::Idle::wake(*o);  // a command acts on it
  T* c = o->getComponent<T>();
  if (!c) Console::fail(std::string(usage) + ": " + a[0] + " has no " + T::staticType().name);
  return c;
}

// NAME VALUE commands on Properties.
void addPropertiesValue(const char* name, const char* help, void (*fn)(Properties&, float)) {
  // The lambda copies the pointers, not the text, so name must outlive the command; the callers
  // pass string literals.
  Console::add(name, help, [name, fn](const Console::Args& a) {
    float v;
    // The size test comes first because a[1] may not exist, and v has no value until toFloat
    // succeeds.
    if (a.size() < 2 || !Console::toFloat(a[1], v)) {
      Console::fail(std::string(name) + " NAME VALUE");
      return std::string();
    }
    if (auto* p = component<Properties>(a, name)) {
      fn(*p, v);
      // Read after fn has run, so the reply shows the resulting temperature, also for commands
      // that change something else.
      return a[0] + " " + fmt(p->temperature) + " C";
    }
    return std::string();
  });
}

// NAME commands on a component.
template <class T>
void addAction(const char* name, const char* help, void (*fn)(T&)) {
  // As above, name is kept as a pointer and must stay valid. The reply is empty whether or not the
  // component was found.
  Console::add(name, help, [name, fn](const Console::Args& a) {
    if (auto* c = component<T>(a, name)) fn(*c);
    return std::string();
  });
}

// Where the frozen objects were when `notefrozen` ran.
struct FrozenPose {
  // A reference that can come back empty, so an object that is gone by the time of the check is
  // passed over.
  eng::Ref<eng::GameObject> object;
  eng::Vec3 position;
  float rotation;
};
// A function-local static is built on first use and then lives on, which carries the poses from
// one command to the next.
std::vector<FrozenPose>& frozenPoses() {
  static std::vector<FrozenPose> v;
  return v;
}

// NAME N X Y COLS [frozen]: N copies in rows of COLS from (X, Y) upward, one unit and a bit apart.
std::string gridCommand(const Console::Args& a) {
  int n, cols;
  float x, y;
  // COLS must be at least 1 because it divides below. A sixth word other than "frozen" is refused,
  // so from here on a size above 5 means frozen.
  if (a.size() < 5 || !Console::toInt(a[1], n) || !Console::toFloat(a[2], x) || !Console::toFloat(a[3], y) ||
      !Console::toInt(a[4], cols) || n < 0 || n > 100000 || cols < 1 || (a.size() > 5 && a[5] != "frozen")) {
    Console::fail("grid NAME N X Y COLS [frozen]");
    return std::string();
  }
  eng::Scene* scene = eng::Scene::active();
  if (!scene) return std::string();
  const float gap = a.size() > 5 ? 1.05f : 1.0f;  // loose ones stack, frozen ones stand apart
  int made = 0;
  for (int i = 0; i < n; ++i) {
    // The remainder picks the column and the quotient the row: with COLS 3, copy 4 lands in column
    // 1 of row 1, which is (X + 1.05, Y + 1.05) when frozen.
    eng::GameObject* o = eng::Templates::spawn(*scene, a[0], {x + gap * float(i % cols), y + gap * float(i / cols)});
    // The same name would fail again, so the first miss ends the loop with a single failure
    // reported.
    if (!o) {
      Console::fail("grid: no template " + a[0]);
      break;
    }
    ++made;
    // A copy without Properties is still spawned and counted, but not frozen.
    if (a.size() > 5)
      if (auto* p = o->getComponent<Properties>()) p->Freeze();
  }
  return std::to_string(made) + " " + a[0];
}

// Counts noted objects whose position or rotation differs now. There is no tolerance in the
// rotation test, so the smallest turn counts; objects that no longer exist do not.
size_t movedFrozen() {
  size_t moved = 0;
  for (auto& f : frozenPoses())
    if (eng::GameObject* o = f.object.get())
      if (!(o->transform().position() == f.position) || o->transform().rotation() != f.rotation) ++moved;
  return moved;
}
}  // namespace

void registerWorldCommands() {
  Console::add("grid", "NAME N X Y COLS [frozen]: spawns N copies in rows of COLS (frozen ones stand apart)",
               gridCommand);
  Console::add("notefrozen", "notes where every frozen object is, for expect_frozen_still", [](const Console::Args&) {
    // Each run replaces the earlier notes. Without an active scene the list stays empty, which
    // expect_frozen_still then reports as a failure.
    frozenPoses().clear();
    if (eng::Scene* scene = eng::Scene::active())
      for (Properties* p : scene->findObjectsOfType<Properties>())
        if (p->freezed) frozenPoses().push_back({&p->gameObject(), p->transform().position(), p->transform().rotation()});
    return std::to_string(frozenPoses().size()) + " frozen";
  });
  Console::add("expect_frozen_still", "every object notefrozen saw is where it was", [](const Console::Args&) {
    // An empty list fails, so the check cannot pass just because nothing was frozen.
    if (frozenPoses().empty()) {
      Console::fail("expect_frozen_still failed: notefrozen saw no frozen object");
      return std::string();
    }
    size_t moved = movedFrozen();
    if (moved) Console::fail("expect_frozen_still failed: " + std::to_string(moved) + " frozen objects moved");
    return std::to_string(frozenPoses().size()) + " frozen, " + std::to_string(moved) + " moved";
  });
  Console::add("expect_awake", "NAME true|false: whether an object's body is awake", [](const Console::Args& a) {
    if (a.size() < 2 || (a[1] != "true" && a[1] != "false")) {
      Console::fail("expect_awake NAME true|false");
      return std::string();
    }
    if (auto* rb = component<eng::Rigidbody2D>(a, "expect_awake")) {
      bool want = a[1] == "true";
      // Reached only on a mismatch, so the actual state is the opposite of the wanted one.
      if (rb->isAwake() != want) Console::fail("expect_awake failed: " + a[0] + " is " + (want ? "asleep" : "awake"));
    }
    return std::string();
  });
  // These lambdas capture nothing, which lets them convert to the plain function pointer the
  // helper takes.
  addPropertiesValue("heat", "NAME DEGREES: raises (or lowers) an object's temperature",
                     [](Properties& p, float d) { p.temperature += d; });
  addPropertiesValue("temperature", "NAME DEGREES: sets an object's temperature",
                     [](Properties& p, float d) { p.temperature = d; });
  addPropertiesValue("char", "NAME AMOUNT: chars an object's surface (0 to 1 in all)",
                     [](Properties& p, float d) { p.Burn(d); });
  // The component type is spelled out because it cannot be deduced from a lambda.
  addAction<Properties>("ignite", "NAME: sets an object on fire", [](Properties& p) { p.Ignite(); });
  addAction<Properties>("extinguish", "NAME: puts out an object's fire", [](Properties& p) { p.Extinguish(); });
  addAction<Properties>("freeze", "NAME: freezes an object in place", [](Properties& p) { p.Freeze(); });
  addAction<Properties>("unfreeze", "NAME: lets a frozen object move", [](Properties& p) { p.Unfreeze(); });
  addAction<Properties>("cleardecals", "NAME: fades out an object's decals", [](Properties& p) { p.ClearDecals(); });
  addAction<Breakable>("break", "NAME: breaks a breakable object", [](Breakable& b) { b.Break(); });
  addAction<Breakable>("makebreakable", "NAME: makes an object breakable again with full health",
                       [](Breakable& b) { b.MakeBreakable(); });

  Console::add("hit", "NAME DAMAGE: damages a breakable object", [](const Console::Args& a) {
    float d;
    if (a.size() < 2 || !Console::toFloat(a[1], d)) {
      Console::fail("hit NAME DAMAGE");
      return std::string();
    }
    if (auto* b = component<Breakable>(a, "hit")) b->Hit(d);
    return std::string();
  });
  Console::add("ambient", "[DEGREES]: shows or sets the ambient temperature", [](const Console::Args& a) {
    float d;
    // With no words the setting is only shown. A word that is no number fails before the
    // assignment and leaves the temperature as it was.
    if (!a.empty()) {
      if (!Console::toFloat(a[0], d)) {
        Console::fail("ambient DEGREES");
        return std::string();
      }
      GlobalSetting::envorimentTemperature = d;
    }
    return "ambient " + fmt(GlobalSetting::envorimentTemperature) + " C";
  });
  Console::add("lowpass", "shows the effects low-pass cut-off (it follows the camera's zoom)", [](const Console::Args&) {
    return "EffectsLowpass " + fmt(eng::AudioMixer::main().effectsLowpass()) + " Hz";
  });
  Console::add("mass", "NAME: recomputes an object's mass from its colliders", [](const Console::Args& a) {
    if (auto* m = component<AutoMass>(a, "mass")) {
      // Recomputed first, so the reply carries the new mass.
      m->CalculateMass();
      return a[0] + " mass " + fmt(m->mass);
    }
    return std::string();
  });
  Console::add("decal", "NAME SET X Y [SCALE]: paints a decal of a set on an object at a world point",
               [](const Console::Args& a) {
                 int set = 0;
                 float x, y, s = 1;
                 // SCALE is optional and s keeps its 1 when absent; a fifth word that is present
                 // must be a number.
                 if (a.size() < 4 || !Console::toInt(a[1], set) || !Console::toFloat(a[2], x) || !Console::toFloat(a[3], y) ||
                     (a.size() > 4 && !Console::toFloat(a[4], s))) {
                   Console::fail("decal NAME SET X Y [SCALE]");
                   return std::string();
                 }
                 DecalManager* dm = GlobalSetting::decalManager.get();
                 // Uses object() and not component(), as no particular component is needed; this
                 // path does not wake the object. Both lookups finish before returning, so a
                 // missing manager and a missing object are each reported in one run.
                 eng::GameObject* o = object(a, "decal");
                 if (!dm) Console::fail("decal: the scene has no decal manager");
                 if (!dm || !o) return std::string();
                 // Painting nothing is a plain reply here, not a failure. The one scale serves all
                 // three axes.
                 if (!dm->AddDecal(o, set, {x, y}, {s, s, s}, eng::Color::white())) return std::string("no decal painted");
                 return "decals in the world: " + std::to_string(dm->decalsList.size());
               });
  Console::add("killdecals", "destroys every decal of the world", [](const Console::Args&) {
    // Unlike decal, a scene without a manager is no failure: there is nothing to destroy.
    if (DecalManager* dm = GlobalSetting::decalManager.get()) dm->KillDecals();
    return std::string();
  });
}

namespace {
// Initialising this constant runs the registration, so no other code has to call it at start-up.
[[maybe_unused]] const bool registered = (registerWorldCommands(), true);
}
