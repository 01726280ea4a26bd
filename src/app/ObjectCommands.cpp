// Console commands that tests drive objects with: addressing, transforms, layers and tags, body
// velocities, operations by name, nested fields and references, counts, list lengths and texts,
// the time scale and the world's shared state.
#include "app/ObjectCommands.h"

#include <cmath>

#include "platform/core/Console.h"
#include "platform/core/ObjectJson.h"
#include "platform/core/Record.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"

namespace app {

using eng::Console;
using eng::GameObject;
using eng::Json;

namespace {

eng::Scene* activeScene() { return eng::Scene::active(); }

/// The object an address names, or a failure of the command.
GameObject* addressed(const Console::Args& a, size_t i, const std::string& cmd) {
  // The index is checked before a[i] is read, so a missing word fails like an unknown address,
  // only with an empty name in the message. Callers test the result for null and stop there.
  eng::Scene* s = activeScene();
  GameObject* o = s && i < a.size() ? s->findAddress(a[i]) : nullptr;
  if (!o) Console::fail(cmd + ": no object " + (i < a.size() ? a[i] : std::string()));
  return o;
}

// Reads count words starting at index from into out, which must have room for them. It returns
// false when there are too few words or one is not a number; out may then be partly filled, so
// callers use it only after true. Words past the range are ignored.
bool numbers(const Console::Args& a, size_t from, size_t count, float* out) {
  if (a.size() < from + count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!Console::toFloat(a[from + i], out[i])) return false;
  return true;
}

/// Writes references as "@ID", which the console's reader takes back: a nested field is patched
/// into its current value and read again whole.
struct AddressWriter : eng::FieldWriter {
  // The instance id keeps a reference on the same object when several share a name; an empty
  // reference becomes JSON null.
  Json objectRef(const GameObject* obj) override {
    return obj ? Json("@" + std::to_string(obj->instanceId())) : Json(nullptr);
  }
};

/// Reads values typed at the console: object references are addresses ("@ID", "Name[N]", a name
/// or a path), component references add ":Type".
struct AddressReader : eng::FieldReader {
  explicit AddressReader(eng::Scene& s) : scene(s) {}
  // The assignment comes after the report, so an address that finds nothing fails the command and
  // also hands the field a null reference.
  void resolveObject(eng::Ref<GameObject>& target, const std::string& path) override {
    GameObject* o = scene.findAddress(path);
    if (!o) problem("no object " + path);
    target = o;
  }
  // An unknown object, an unknown type and an object without that component all end in the same
  // message, and assign then receives null.
  void resolveComponent(std::function<void(eng::Component*)> assign, const std::string& path,
                        const std::string& typeName) override {
    GameObject* o = scene.findAddress(path);
    const eng::TypeInfo* t = eng::TypeRegistry::find(typeName);
    eng::Component* c = o && t ? o->getComponent(*t) : nullptr;
    if (!c) problem("no " + typeName + " on " + path);
    assign(c);
  }
  void problem(const std::string& message) override {
    ok = false;
    Console::fail("set: " + message);
  }
  eng::Scene& scene;
  bool ok = true;
};

/// One step into a dumped value: a member name or a list index.
Json* stepInto(Json& v, const std::string& part) {
  // The result points into v, so a caller can write through it. Nothing is ever added: an index
  // has to be a whole number from 0 to size minus 1, and a member has to exist already. The
  // contains test matters because operator[] would insert a missing member.
  if (v.is_array()) {
    int i = 0;
    if (!Console::toInt(part, i) || i < 0 || size_t(i) >= v.size()) return nullptr;
    return &v[size_t(i)];
  }
  if (v.is_object() && v.contains(part)) return &v[part];
  return nullptr;
}

// Splits at every dot and keeps empty parts: "T.list.2" gives T, list and 2, "a..b" has an empty
// part in the middle, and an empty string gives one empty part. The loop runs up to i == s.size()
// so that the text after the last dot is pushed too.
std::vector<std::string> splitDots(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == '.') {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

/// The dump's value at PATH (members and list indices joined by dots, the first part a member of
/// the object or a component type).
const Json* valueAt(const Json& dump, const std::string& path) {
  std::vector<std::string> parts = splitDots(path);
  if (parts.empty()) return nullptr;
  // The result points into dump, so it is valid only while the caller keeps that dump alive.
  const Json* cur = nullptr;
  size_t i = 0;
  // The object's own members come first, so a member hides a component type of the same name. With
  // several components of one type, the first in the dump is taken.
  if (dump.contains(parts[0])) {
    cur = &dump[parts[0]];
    i = 1;
  } else if (dump.contains("components")) {
    for (auto& c : dump["components"])
      if (c.value("type", "") == parts[0]) {
        cur = &c;
        i = 1;
        break;
      }
  }
  // With "T.list.2", where T is a component type, i starts at 1, and the loop steps into list and
  // then into element 2. A step that fails makes cur null, which ends the loop and is returned.
  // The cast is there because stepInto takes a mutable value for setField; nothing is written
  // here.
  for (; cur && i < parts.size(); ++i) cur = stepInto(const_cast<Json&>(*cur), parts[i]);
  return cur;
}

// An unknown operator gives false, so a mistyped one makes the check fail instead of passing
// unnoticed.
bool compareNumber(float x, const std::string& op, float w) {
  if (op == "==") return x == w;
  if (op == "!=") return x != w;
  if (op == "<") return x < w;
  if (op == ">") return x > w;
  if (op == "<=") return x <= w;
  if (op == ">=") return x >= w;
  // The tolerance is 1% of the wanted value but at least 0.01. Wanting 50 accepts about 49.5 to
  // 50.5; wanting 0.2 accepts about 0.19 to 0.21, where 1% alone would allow only 0.002.
  if (op == "~=") return std::fabs(x - w) <= std::max(0.01f * std::fabs(w), 0.01f);
  return false;
}

/// The words from i on, joined by single spaces.
std::string rest(const Console::Args& a, size_t i) {
  // Gives an empty string when i is past the last word, which expect_text uses to compare with an
  // empty text.
  std::string s;
  for (; i < a.size(); ++i) s += (s.empty() ? "" : " ") + a[i];
  return s;
}

/// An operation's argument typed at the console: a number, true or false, or text.
eng::MsgArg messageArg(const std::string& w) {
  // The number test comes first, so a word such as 12 is sent as a float and cannot reach an
  // operation as text.
  float f = 0;
  if (Console::toFloat(w, f)) return f;
  if (w == "true") return true;
  if (w == "false") return false;
  return w;
}

Json refName(const GameObject* o) { return o ? Json(o->name) : Json(nullptr); }

/// The world's shared state as the console shows it (entries that have a plain value).
Json sharedState() {
  // Built afresh on each call, so it is a snapshot. The keys are the entry names that shared and
  // expect_shared accept; a new entry needs only a line here.
  Json j = Json::object();
  j["timeScale"] = eng::Time::timeScale();
  j["timeHeld"] = eng::Time::held();
  j["physicsSteps"] = eng::Time::stepCount();
  j["frames"] = eng::Time::frameCount();
  j["envorimentTemperature"] = GlobalSetting::envorimentTemperature;
  j["waterLevel"] = GlobalSetting::waterLevel;
  j["menuLerpTime"] = GlobalSetting::menuLerpTime;
  j["spawnedObjects"] = GlobalSetting::spawnedObjects;
  j["saveName"] = GlobalSetting::saveName;
  j["isFoolDay"] = GlobalSetting::isFoolDay;
  j["explosionLayerMask"] = GlobalSetting::explosionLayerMask;
  j["physicMaterials"] = GlobalSetting::physicMaterials.size();
  // The reference may be empty, so the camera is tested before its object is asked for; refName
  // then turns null into a JSON null, and the entry still exists.
  eng::Camera* cam = GlobalSetting::mainCamera.get();
  j["mainCamera"] = refName(cam ? &cam->gameObject() : nullptr);
  j["splashEffect"] = refName(GlobalSetting::splashEffect.get());
  j["fireEffect"] = refName(GlobalSetting::fireEffect.get());
  j["soundEmmiter"] = refName(GlobalSetting::soundEmmiter.get());
  return j;
}

// Sets a field by way of JSON. For "T.list.2" the current value of list is written out, element 2
// is replaced, and the whole list is read back into component T. For "T.size" the typed value is
// read straight into the field.
std::string setField(const Console::Args& a) {
  if (a.size() < 3) {
    Console::fail("set ADDRESS Component.field[.member|.index...] JSON");
    return {};
  }
  GameObject* o = addressed(a, 0, "set");
  if (!o) return {};
  std::vector<std::string> parts = splitDots(a[1]);
  // The first part is the component type and the second the field, so both are required.
  if (parts.size() < 2) {
    Console::fail("set: no field path in " + a[1]);
    return {};
  }
  const eng::TypeInfo* t = eng::TypeRegistry::find(parts[0]);
  eng::Component* c = t ? o->getComponent(*t) : nullptr;
  if (!c) {
    Console::fail("set: " + a[0] + " has no " + parts[0]);
    return {};
  }
  // The field's current value (a member or an element inside it when the path goes on).
  AddressWriter w;
  // Stays an empty object when the field is not declared. A longer path then fails in stepInto,
  // while a path of two parts goes on and is reported through unknown after the read.
  Json current = Json::object();
  bool found = false;
  // Visits the component's fields and writes out only the one whose name matches. It holds
  // references to locals of setField, so it must not outlive this call.
  struct One : eng::FieldVisitor {
    const std::string& want;
    eng::FieldWriter& w;
    Json& out;
    bool& found;
    One(const std::string& n, eng::FieldWriter& wr, Json& o, bool& f) : want(n), w(wr), out(o), found(f) {}
    void field(const char* name, void* ptr, const eng::FieldOps& ops) override {
      if (want != name) return;
      out = ops.write(ptr, w);
      found = true;
    }
  } one(parts[1], w, current, found);
  c->visit(one);
  Json* at = &current;
  // Starts at 2 because the type and the field name are already used up. The pointer leads into
  // current, so a write through it changes current itself.
  for (size_t i = 2; at && i < parts.size(); ++i) at = stepInto(*at, parts[i]);
  if (!at) {
    Console::fail("set: " + a[0] + " has no " + a[1]);
    return {};
  }
  // The words are JSON, except where the field holds text: a text field gets the words as they
  // stand ("0.4" stays the text 0.4; the console's quotes are gone by now). null still clears
  // a reference.
  std::string text = rest(a, 2);
  // Words that do not parse as JSON are taken as text, so an address such as @12 needs no quotes.
  auto typed = eng::parseJson(text);
  Json value = typed ? *typed : Json(text);
  if (found && at->is_string() && !value.is_string() && !value.is_null()) value = Json(text);
  Json patch = value;
  if (parts.size() > 2) {
    // A member of a record or an element of a list: the field's current value, patched.
    *at = value;
    patch = current;
  }
  // The active scene is not null here, since addressed has already found an object in it.
  AddressReader rd(*activeScene());
  Json obj = Json::object();
  obj[parts[1]] = patch;
  // Only one field is passed in, so the first unknown name is the one to report.
  std::vector<std::string> unknown;
  eng::readComponentFields(*c, obj, rd, &unknown);
  if (!unknown.empty()) Console::fail("set: no field " + unknown[0]);
  return {};
}

// Serves both call and operate; cmd is the name that was typed, so that failures show it.
std::string callOperation(const Console::Args& a, const std::string& cmd) {
  GameObject* o = addressed(a, 0, cmd);
  if (!o) return {};
  if (a.size() < 2) {
    Console::fail(cmd + " ADDRESS OPERATION [ARG]");
    return {};
  }
  // All words from the third on form one argument, so a text with spaces arrives whole. Without
  // them the operation gets an empty argument.
  eng::MsgArg arg = a.size() > 2 ? messageArg(rest(a, 2)) : eng::MsgArg{};
  int n = o->sendMessage(a[1], arg);
  // No taker counts as a failure, so a misspelt operation does not pass silently in a test.
  if (n == 0) Console::fail(cmd + ": nothing on " + a[0] + " takes " + a[1]);
  return std::to_string(n) + " component(s) took " + a[1];
}

}  // namespace

// Each handler returns the text of its answer and reports errors through Console::fail. Apart from
// set, the commands that take an address resolve it before they look at the other words, so a
// wrong address is reported first.
void registerObjectCommands() {
  Console::add("setpos", "ADDRESS X Y: puts an object at a world point (an address is a name, A/B, Name[N] or @ID)",
               [](const Console::Args& a) {
                 float v[2];
                 GameObject* o = addressed(a, 0, "setpos");
                 if (!o) return std::string();
                 if (!numbers(a, 1, 2, v)) Console::fail("setpos ADDRESS X Y");
                 else o->transform().setPosition(eng::Vec2{v[0], v[1]});
                 return std::string();
               });
  Console::add("setrot", "ADDRESS DEGREES: turns an object to a world angle", [](const Console::Args& a) {
    float v[1];
    GameObject* o = addressed(a, 0, "setrot");
    if (!o) return std::string();
    if (!numbers(a, 1, 1, v)) Console::fail("setrot ADDRESS DEGREES");
    else o->transform().setRotation(v[0]);
    return std::string();
  });
  Console::add("setscale", "ADDRESS SX [SY]: sets an object's local scale", [](const Console::Args& a) {
    float v[2];
    GameObject* o = addressed(a, 0, "setscale");
    if (!o) return std::string();
    // SY is read into v[1] only when a third word is there, and both numbers are checked before
    // the scale changes.
    if (!numbers(a, 1, 1, v) || (a.size() > 2 && !numbers(a, 2, 1, v + 1))) {
      Console::fail("setscale ADDRESS SX [SY]");
      return std::string();
    }
    // A single factor applies to both axes: 2 gives 2 by 2, while 2 3 gives 2 by 3. The z scale is
    // kept.
    float sy = a.size() > 2 ? v[1] : v[0];
    o->transform().setLocalScale({v[0], sy, o->transform().localScale().z});
    return std::string();
  });
  Console::add("setlayer", "ADDRESS LAYER: moves an object to a layer (0 to 31)", [](const Console::Args& a) {
    int l = 0;
    GameObject* o = addressed(a, 0, "setlayer");
    if (!o) return std::string();
    // The tests run in this order so that a[1] exists before it is parsed and l is compared only
    // after a successful parse.
    if (a.size() < 2 || !Console::toInt(a[1], l) || l < 0 || l > 31) Console::fail("setlayer ADDRESS 0..31");
    else o->setLayer(l);
    return std::string();
  });
  Console::add("settag", "ADDRESS TAG: sets an object's tag", [](const Console::Args& a) {
    GameObject* o = addressed(a, 0, "settag");
    if (!o) return std::string();
    if (a.size() < 2) Console::fail("settag ADDRESS TAG");
    else o->tag = a[1];
    return std::string();
  });
  Console::add("velocity", "ADDRESS VX VY [DEG_PER_S]: gives a live body a velocity", [](const Console::Args& a) {
    float v[3] = {0, 0, 0};
    GameObject* o = addressed(a, 0, "velocity");
    if (!o) return std::string();
    auto* rb = o->getComponent<eng::Rigidbody2D>();
    if (!rb) {
      Console::fail("velocity: " + a[0] + " has no body");
      return std::string();
    }
    // All numbers are checked before the body is touched, so a bad spin value leaves the linear
    // velocity alone too.
    if (!numbers(a, 1, 2, v) || (a.size() > 3 && !numbers(a, 3, 1, v + 2))) {
      Console::fail("velocity ADDRESS VX VY [DEG_PER_S]");
      return std::string();
    }
    rb->setVelocity({v[0], v[1]});
    // Without the fourth word the body keeps the spin it has.
    if (a.size() > 3) rb->setAngularVelocity(v[2]);
    return std::string();
  });
  // "operate" is the older name scenarios of the devices use (keypad keys one..zero, the Morse
  // key's OnDown and OnUp).
  for (const char* name : {"call", "operate"})
    Console::add(name, "ADDRESS OPERATION [ARG]: sends an operation by name to an object's components (ARG: a number, true, false or text)",
                 [cmd = std::string(name)](const Console::Args& a) { return callOperation(a, cmd); });
  Console::add("set", "ADDRESS Component.field[.member|.index...] JSON: sets a declared field, a member of a record or an element of a list; references are addresses (\"@ID\", \"Name[N]\", \"A/B\"; components add \":Type\")",
               setField);
  Console::add("count", "NAME [OP N]: the number of active objects of that name (with OP N: checks it)",
               [](const Console::Args& a) {
                 eng::Scene* s = activeScene();
                 if (a.empty() || !s) {
                   Console::fail("count NAME [OP N]");
                   return std::string();
                 }
                 size_t n = s->findAll(a[0]).size();
                 float want = 0;
                 // The check needs both OP and N. The count is returned either way, also after a
                 // failed check.
                 if (a.size() >= 3) {
                   if (!Console::toFloat(a[2], want)) Console::fail("count NAME OP N");
                   else if (!compareNumber(float(n), a[1], want))
                     Console::fail("count failed: " + std::to_string(n) + " " + a[0] + ", wanted " + a[1] + " " + a[2]);
                 }
                 return std::to_string(n);
               });
  Console::add("expect_len", "ADDRESS PATH OP N: checks the length of a list (or text) in an object's dump",
               [](const Console::Args& a) {
                 GameObject* o = addressed(a, 0, "expect_len");
                 float want = 0;
                 if (!o) return std::string();
                 if (a.size() < 4 || !Console::toFloat(a[3], want)) {
                   Console::fail("expect_len ADDRESS PATH OP N");
                   return std::string();
                 }
                 // The dump is kept in a local because v points into it.
                 Json d = eng::dumpObject(*o);
                 const Json* v = valueAt(d, a[1]);
                 if (!v || !(v->is_array() || v->is_object() || v->is_string())) {
                   Console::fail("expect_len: " + a[0] + " has no list " + a[1]);
                   return std::string();
                 }
                 // The length of a text is in bytes, so a character outside ASCII counts more than
                 // once in UTF-8. For an object it is the number of members.
                 size_t n = v->is_string() ? v->get_ref<const std::string&>().size() : v->size();
                 if (!compareNumber(float(n), a[2], want))
                   Console::fail("expect_len failed: " + a[0] + " " + a[1] + " has " + std::to_string(n) + ", wanted " +
                                 a[2] + " " + a[3]);
                 return std::string();
               });
  Console::add("expect_text", "ADDRESS PATH OP TEXT: checks a text in an object's dump (OP: == != has)",
               [](const Console::Args& a) {
                 GameObject* o = addressed(a, 0, "expect_text");
                 if (!o) return std::string();
                 if (a.size() < 3) {
                   Console::fail("expect_text ADDRESS PATH OP TEXT");
                   return std::string();
                 }
                 Json d = eng::dumpObject(*o);
                 const Json* v = valueAt(d, a[1]);
                 if (!v || !v->is_string()) {
                   Console::fail("expect_text: " + a[0] + " has no text " + a[1]);
                   return std::string();
                 }
                 const std::string& s = v->get_ref<const std::string&>();
                 std::string want = rest(a, 3);
                 // The comparison is exact, including case. An operator other than these three
                 // gives false and so fails the check.
                 bool ok = a[2] == "==" ? s == want : a[2] == "!=" ? s != want : a[2] == "has" ? s.find(want) != std::string::npos : false;
                 if (!ok) Console::fail("expect_text failed: " + a[0] + " " + a[1] + " is \"" + s + "\", wanted " + a[2] + " \"" + want + "\"");
                 return std::string();
               });
  Console::add("shared", "[NAME]: the world's shared state (time scale, temperature, water level, spawns...) or one entry of it",
               [](const Console::Args& a) {
                 Json j = sharedState();
                 if (a.empty()) return eng::dumpCompact(j);
                 if (!j.contains(a[0])) {
                   Console::fail("shared: no entry " + a[0]);
                   return std::string();
                 }
                 return eng::dumpCompact(j[a[0]]);
               });
  Console::add("expect_shared", "NAME OP VALUE: checks an entry of the world's shared state (OP: == != < > <= >= ~=)",
               [](const Console::Args& a) {
                 if (a.size() < 3) {
                   Console::fail("expect_shared NAME OP VALUE");
                   return std::string();
                 }
                 Json j = sharedState();
                 // Tested before j[a[0]], which would otherwise add a null entry and compare
                 // against that.
                 if (!j.contains(a[0])) {
                   Console::fail("expect_shared: no entry " + a[0]);
                   return std::string();
                 }
                 const Json& v = j[a[0]];
                 float want = 0;
                 bool ok;
                 // Numbers and booleans are compared as floats, with true as 1 and false as 0, so
                 // a true entry passes both "== true" and "== 1". A float holds whole numbers
                 // exactly only up to 16777216; larger counts are compared rounded.
                 if (v.is_number() || v.is_boolean()) {
                   float x = v.is_boolean() ? (v.get<bool>() ? 1.f : 0.f) : v.get<float>();
                   if (a[2] == "true" || a[2] == "false") want = a[2] == "true" ? 1.f : 0.f;
                   else if (!Console::toFloat(a[2], want)) {
                     Console::fail("expect_shared: " + a[2] + " is not a number");
                     return std::string();
                   }
                   ok = compareNumber(x, a[1], want);
                 } else {
                   // An entry that is not a text is compared by its compact JSON, so an empty
                   // reference matches the word null. Only == and != work on this path; another
                   // operator fails the check.
                   std::string s = v.is_string() ? v.get<std::string>() : eng::dumpCompact(v);
                   std::string w = rest(a, 2);
                   ok = a[1] == "==" ? s == w : a[1] == "!=" ? s != w : false;
                 }
                 if (!ok) Console::fail("expect_shared failed: " + a[0] + " is " + eng::dumpCompact(v) + ", wanted " + a[1] + " " + rest(a, 2));
                 return std::string();
               });
}

}  // namespace app
