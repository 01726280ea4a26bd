// Console commands of the mod builder: typein (text typed into an input field, as the on-screen
// keyboard does, ending the edit) and colliders (the colliders on an object, with a check).
#include <string>

#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "platform/gui/InputField.h"
#include "platform/physics/Collider.h"

namespace modbuilder {
namespace {

using eng::Console;

// No active scene, no argument and an unknown address all end in the same failure and a null
// result, so callers only need to test the pointer.
eng::GameObject* addressed(const Console::Args& a, const std::string& cmd) {
  eng::Scene* s = eng::Scene::active();
  eng::GameObject* o = s && !a.empty() ? s->findAddress(a[0]) : nullptr;
  if (!o) Console::fail(cmd + ": no object " + (a.empty() ? std::string() : a[0]));
  return o;
}

std::string typeIn(const Console::Args& a) {
  if (a.size() < 2) {
    Console::fail("typein ADDRESS TEXT");
    return {};
  }
  eng::GameObject* o = addressed(a, "typein");
  if (!o) return {};
  auto* f = o->getComponent<eng::InputField>();
  if (!f) {
    Console::fail("typein: " + a[0] + " has no input field");
    return {};
  }
  // The console splits the text at spaces, so the words are joined again with single ones: the
  // arguments big, red and box are typed as "big red box".
  std::string text = a[1];
  for (size_t i = 2; i < a.size(); ++i) text += " " + a[i];
  // The field is emptied first so that the text replaces the old content. The end of the edit is
  // then raised by hand, and the result is read back from the field, not from the arguments.
  f->setText("");
  f->insert(text);
  f->onEndEdit.invoke(f->text());
  return f->text();
}

// A second argument turns the count into a check. A wrong number or one that cannot be read is
// reported as a failure.
std::string colliders(const Console::Args& a) {
  eng::GameObject* o = addressed(a, "colliders");
  if (!o) return {};
  int n = int(o->getComponents<eng::Collider>().size());
  if (a.size() > 1) {
    int want = 0;
    if (!Console::toInt(a[1], want)) Console::fail("colliders ADDRESS [N]");
    else if (n != want) Console::fail("colliders: " + a[0] + " has " + std::to_string(n) + ", not " + a[1]);
  }
  return std::to_string(n) + " collider(s)";
}

// Initialising this constant is what registers both commands; its value carries no information.
const bool registered = [] {
  Console::add("typein", "ADDRESS TEXT: types into an input field and ends the edit, as the keyboard does", typeIn);
  Console::add("colliders", "ADDRESS [N]: the number of colliders on an object (with N: checks it)", colliders);
  return true;
}();

}  // namespace
}  // namespace modbuilder
