/*
 * Turns controller JSON into an AnimatorController and keeps the loaded ones by name for every
 * caller to share. Parsing resolves names to indices as it goes (curve to binding, state to clip,
 * condition to parameter, transition to state), so parameters and clips must be read before the
 * layers. An entry that makes no sense is reported and left out; only a document that is no object
 * or yields no layer gives no controller. Template fields come in through FieldTraits, which
 * either asks the registry for a name or parses an inline object.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"

namespace eng {

// The names are indexed by the enum's value, so they must keep the order of AnimProperty; the
// empty first entry stands in for Field, which prints component and field instead.
std::string AnimBinding::describe() const {
  static const char* names[] = {"", "position.x", "position.y", "position.z", "rotation", "scale.x", "scale.y", "scale.z"};
  return path + ":" + (property == AnimProperty::Field ? component + "." + field : names[int(property)]);
}

// Relies on keys sorted by time, as Parser::curve leaves them. The two end checks guarantee that
// the search below finds a key with another one before it.
float AnimCurve::sample(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // First key later than t. Of several keys at the same time the last one becomes lo, so two keys
  // at 0.5 with values 1 and 5 make a jump: the curve runs up to 1 and reads 5 from 0.5 on.
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  auto lo = hi - 1;
  float span = hi->time - lo->time;
  if (span <= 0) return hi->value;
  // With keys [0, 10] and [0.5, 40], t = 0.2 is 0.4 of the way: 10 + 30 * 0.4 = 22.
  return lo->value + (hi->value - lo->value) * ((t - lo->time) / span);
}

// For length 1, t = 2.25 gives 0.25 when looping and 1 when not; at exactly t = 1 a looping clip
// is back at 0. The length check comes first because fmod by zero would give NaN. Negative times
// count as 0.
float AnimClip::localTime(float t) const {
  if (length <= 0) return 0;
  if (loop) return std::fmod(std::max(t, 0.f), length);
  return std::clamp(t, 0.f, length);
}

// The index found here is what AnimCondition::param stores, so the order of parameters must not
// change once conditions have been parsed.
int AnimatorController::findParameter(const std::string& n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return int(i);
  return -1;
}

// The -1 for an unknown name is also AnimState's value for "plays nothing", so the result can go
// straight into a state.
int AnimatorController::findClip(const std::string& n) const {
  for (size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == n) return int(i);
  return -1;
}

namespace {

// Fills c piece by piece and appends a message to problems for what it rejects. Both are
// references to the caller's objects, which must outlive the parser.
struct Parser {
  AnimatorController& c;
  std::vector<std::string>& problems;

  void problem(const std::string& s) { problems.push_back(s); }

  // A missing key, a value of the wrong type and a j that is no object all give the default
  // without a message; callers that need the value must check for it. str does the same with an
  // empty string.
  static float num(const Json& j, const char* key, float def) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<float>() : def;
  }
  static std::string str(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
  }

  bool paramType(const std::string& s, AnimParamType& t) {
    static const std::map<std::string, AnimParamType> m = {{"bool", AnimParamType::Bool},
                                                           {"float", AnimParamType::Float},
                                                           {"int", AnimParamType::Int},
                                                           {"trigger", AnimParamType::Trigger}};
    auto it = m.find(s);
    if (it == m.end()) return false;
    t = it->second;
    return true;
  }

  // Every type is stored as a float, a bool as 1 or 0. def is null when the JSON gives no default,
  // which leaves the value at 0.
  void addParam(const std::string& name, const std::string& type, const Json* def) {
    AnimParamDef p;
    p.name = name;
    if (name.empty() || !paramType(type, p.type)) return problem("parameter " + name + ": unknown type " + type);
    if (c.findParameter(name) >= 0) return problem("parameter " + name + " declared twice");
    if (def && def->is_boolean()) p.defaultValue = def->get<bool>() ? 1.f : 0.f;
    else if (def && def->is_number()) p.defaultValue = def->get<float>();
    // A trigger starts unset whatever the JSON says; otherwise it could fire a transition on the
    // first check.
    if (p.type == AnimParamType::Trigger) p.defaultValue = 0;
    c.parameters.push_back(p);
  }

  void parameters(const Json& j) {
    if (j.is_object()) {
      // The short form has no room for defaults. A type that is not a string is passed on as
      // empty, so addParam reports it as unknown.
      for (auto& [n, t] : j.items()) addParam(n, t.is_string() ? t.get<std::string>() : "", nullptr);
    } else if (j.is_array()) {
      for (auto& p : j) {
        const Json* def = p.is_object() && p.contains("default") ? &p["default"] : nullptr;
        addParam(str(p, "name"), str(p, "type"), def);
      }
    } else if (!j.is_null()) {
      problem("parameters must be an object or a list");
    }
  }

  // Gives equal bindings one index, so two clips that both turn JawL share an entry. "." and ""
  // mean the same object and are stored as "", or they would count as two different targets.
  // Entries are only appended, so indices handed out earlier stay valid.
  int binding(const AnimBinding& b) {
    std::string path = b.path == "." ? "" : b.path;
    for (size_t i = 0; i < c.bindings.size(); ++i) {
      auto& o = c.bindings[i];
      if (o.path == path && o.property == b.property && o.component == b.component && o.field == b.field) return int(i);
    }
    c.bindings.push_back(b);
    c.bindings.back().path = path;
    return int(c.bindings.size() - 1);
  }

  bool property(const std::string& s, AnimProperty& p) {
    static const std::map<std::string, AnimProperty> m = {
        {"position.x", AnimProperty::PositionX}, {"position.y", AnimProperty::PositionY},
        {"position.z", AnimProperty::PositionZ}, {"rotation", AnimProperty::Rotation},
        {"rotation.z", AnimProperty::Rotation},  {"scale.x", AnimProperty::ScaleX},
        {"scale.y", AnimProperty::ScaleY},       {"scale.z", AnimProperty::ScaleZ}};
    auto it = m.find(s);
    if (it == m.end()) return false;
    p = it->second;
    return true;
  }

  // Accepts [time, value] or {"time", "value"}. The finite check matters because a JSON number
  // such as 1e39 is beyond a float's range, and an infinity would spread through the interpolation
  // in sample. out may have been written even when the result is false.
  static bool key(const Json& k, AnimKey& out) {
    if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
      out = {k[0].get<float>(), k[1].get<float>()};
      return std::isfinite(out.time) && std::isfinite(out.value);
    }
    if (k.is_object() && k.contains("time") && k.contains("value") && k["time"].is_number() && k["value"].is_number()) {
      out = {k["time"].get<float>(), k["value"].get<float>()};
      return std::isfinite(out.time) && std::isfinite(out.value);
    }
    return false;
  }

  // Adds one curve to the clip, or nothing if its target or all its keys are bad. lastTime is
  // raised to the last key's time so that clip can derive a default length.
  void curve(AnimClip& clip, const Json& j, float& lastTime) {
    AnimBinding b;
    b.path = str(j, "path");
    std::string where = "clip " + clip.name + ": curve " + b.path;
    // A field wins over a property when both are given. The split is at the first dot:
    // "HumanController.restRotation" gives component HumanController and field restRotation.
    if (std::string f = str(j, "field"); !f.empty()) {
      size_t dot = f.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == f.size())
        return problem(where + ": field must read Component.field, not " + f);
      b.component = f.substr(0, dot);
      b.field = f.substr(dot + 1);
    } else if (!property(str(j, "property"), b.property)) {
      return problem(where + ": needs a field or a known property");
    }
    AnimCurve cv;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) return problem(where + ": no keys");
    for (auto& k : j["keys"]) {
      AnimKey key{};
      if (!Parser::key(k, key)) {
        problem(where + ": bad key");
        continue;
      }
      cv.keys.push_back(key);
    }
    if (cv.keys.empty()) return;
    // sample needs this order, and so does the next line, which takes the last key as the latest.
    // Being stable, the sort keeps keys of equal time in file order, which decides the direction
    // of a jump.
    std::stable_sort(cv.keys.begin(), cv.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    lastTime = std::max(lastTime, cv.keys.back().time);
    // Registered only once the keys have passed, so a rejected curve leaves no unused binding
    // behind.
    cv.binding = binding(b);
    clip.curves.push_back(std::move(cv));
  }

  // The integer test must come before the general number test, which is true of integers too: 1 is
  // sent as an int, 1.0 as a float. Null, lists and objects give an empty argument.
  static MsgArg arg(const Json& j) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer()) return int(j.get<int64_t>());
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return {};
  }

  void clip(const std::string& name, const Json& j) {
    if (!j.is_object()) return problem("clip " + name + " is not an object");
    if (c.findClip(name) >= 0) return problem("clip " + name + " declared twice");
    AnimClip cl;
    cl.name = name;
    cl.loop = j.contains("loop") && j["loop"].is_boolean() && j["loop"].get<bool>();
    float last = 0;
    if (j.contains("curves") && j["curves"].is_array())
      for (auto& cv : j["curves"]) curve(cl, cv, last);
    if (j.contains("events") && j["events"].is_array())
      for (auto& e : j["events"]) {
        AnimEvent ev;
        // A missing time reads as -1 and so fails the same check as a negative one.
        ev.time = num(e, "time", -1);
        ev.function = str(e, "function");
        if (ev.time < 0 || ev.function.empty()) {
          problem("clip " + name + ": an event needs a time and a function");
          continue;
        }
        if (e.contains("arg")) ev.arg = arg(e["arg"]);
        last = std::max(last, ev.time);
        cl.events.push_back(std::move(ev));
      }
    std::stable_sort(cl.events.begin(), cl.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // Needs curves and events read first: keys ending at 0.5 and an event at 0.8 give a default
    // length of 0.8. An explicit length is taken even if it is shorter, and a negative one becomes
    // 0.
    cl.length = std::max(num(j, "length", last), 0.f);
    c.clips.push_back(std::move(cl));
  }

  static int stateIndex(const AnimLayer& l, const std::string& n) {
    for (size_t i = 0; i < l.states.size(); ++i)
      if (l.states[i].name == n) return int(i);
    return -1;
  }

  // The empty string stands for a condition without a mode, which str reads as "".
  bool condMode(const std::string& s, CondMode& m) {
    static const std::map<std::string, CondMode> mm = {{"", CondMode::If},          {"if", CondMode::If},
                                                       {"ifNot", CondMode::IfNot},   {"greater", CondMode::Greater},
                                                       {"less", CondMode::Less},     {"equals", CondMode::Equals},
                                                       {"notEqual", CondMode::NotEqual}};
    auto it = mm.find(s);
    if (it == mm.end()) return false;
    m = it->second;
    return true;
  }

  // Returns false after reporting, and the caller then drops the whole transition. The parameter
  // must already be declared, since its type decides which modes are allowed.
  bool condition(const Json& j, AnimCondition& out, const std::string& where) {
    std::string pname = str(j, "param");
    out.param = c.findParameter(pname);
    if (out.param < 0) return problem(where + ": unknown parameter " + pname), false;
    if (!condMode(str(j, "mode"), out.mode)) return problem(where + ": unknown mode " + str(j, "mode")), false;
    out.threshold = num(j, "value", 0);
    AnimParamType t = c.parameters[size_t(out.param)].type;
    bool numeric = t == AnimParamType::Float || t == AnimParamType::Int;
    bool ok = true;
    // "if" takes a bool or trigger, "ifNot" only a bool, "greater" and "less" a float or int,
    // "equals" and "notEqual" only an int.
    switch (out.mode) {
      case CondMode::If: ok = !numeric; break;
      case CondMode::IfNot: ok = t == AnimParamType::Bool; break;
      case CondMode::Greater:
      case CondMode::Less: ok = numeric; break;
      case CondMode::Equals:
      case CondMode::NotEqual: ok = t == AnimParamType::Int; break;
    }
    if (!ok) problem(where + ": mode does not suit parameter " + pname);
    return ok;
  }

  // States are read before the default state and the transitions, because both are stored as
  // indices into l.states. The layer joins the controller only at the end, so one without states
  // leaves no trace but its message.
  void layer(const Json& j, const std::string& fallbackName) {
    AnimLayer l;
    l.name = str(j, "name").empty() ? fallbackName : str(j, "name");
    if (j.contains("states") && j["states"].is_array())
      for (auto& s : j["states"]) {
        AnimState st;
        st.name = s.is_string() ? s.get<std::string>() : str(s, "name");
        // Names are how transitions find states, so the first of two equal names is kept. A
        // skipped state takes up no index.
        if (st.name.empty() || stateIndex(l, st.name) >= 0) {
          problem("layer " + l.name + ": a state without a name or named twice");
          continue;
        }
        st.speed = num(s, "speed", 1);
        // Three cases: a clip name is looked up and reported if unknown; null leaves -1, so the
        // state plays nothing; without the key, or for a state written as a plain string, the clip
        // of the same name is used, and having none is no problem.
        if (s.is_object() && s.contains("clip")) {
          if (s["clip"].is_string()) {
            st.clip = c.findClip(s["clip"].get<std::string>());
            if (st.clip < 0) problem("state " + st.name + ": unknown clip " + s["clip"].get<std::string>());
          }
        } else {
          st.clip = c.findClip(st.name);
        }
        l.states.push_back(st);
      }
    if (l.states.empty()) return problem("layer " + l.name + " has no states");
    std::string def = str(j, "defaultState");
    l.defaultState = def.empty() ? 0 : stateIndex(l, def);
    if (l.defaultState < 0) {
      problem("layer " + l.name + ": unknown default state " + def);
      l.defaultState = 0;
    }
    if (j.contains("transitions") && j["transitions"].is_array())
      for (auto& t : j["transitions"]) {
        AnimTransition tr;
        std::string from = str(t, "from"), to = str(t, "to");
        std::string where = "transition " + from + " -> " + to;
        tr.from = from == "*" ? -1 : stateIndex(l, from);
        tr.to = stateIndex(l, to);
        // An unknown "from" and "*" both give -1, so the text has to tell them apart; otherwise a
        // misspelt state would turn into an any-state transition.
        if ((tr.from < 0 && from != "*") || tr.to < 0) {
          problem(where + ": unknown state");
          continue;
        }
        bool ok = true;
        if (t.contains("conditions") && t["conditions"].is_array())
          for (auto& cj : t["conditions"]) {
            AnimCondition cond;
            if (condition(cj, cond, where)) tr.conditions.push_back(cond);
            else ok = false;  // dropping one condition would let the transition fire when it should not
          }
        if (t.contains("exitTime") && t["exitTime"].is_number()) {
          tr.hasExitTime = true;
          tr.exitTime = t["exitTime"].get<float>();
        }
        tr.duration = std::max(num(t, "duration", 0), 0.f);
        // Checked only here, after the loop, so that every bad condition of the transition is
        // reported and not just the first.
        if (!ok) continue;
        // With neither, nothing would hold the transition back and it would fire as soon as it was
        // checked.
        if (tr.conditions.empty() && !tr.hasExitTime) {
          problem(where + ": needs a condition or an exit time");
          continue;
        }
        l.transitions.push_back(std::move(tr));
      }
    c.layers.push_back(std::move(l));
  }
};

}  // namespace

ControllerLoad parseAnimatorController(const std::string& name, const Json& j) {
  ControllerLoad out;
  if (!j.is_object()) {
    out.error = name + ": an animator controller is a JSON object";
    return out;
  }
  auto c = std::make_shared<AnimatorController>();
  c->name = name;
  // Kept so that an inline controller can be written back to a template as it was read.
  c->source = j;
  Parser p{*c, out.problems};
  // The order is fixed: conditions look up parameters and states look up clips while the layers
  // are parsed.
  if (j.contains("parameters")) p.parameters(j["parameters"]);
  if (j.contains("clips") && j["clips"].is_object())
    for (auto& [n, cj] : j["clips"].items()) p.clip(n, cj);
  if (j.contains("layers") && j["layers"].is_array()) {
    int i = 0;
    // The counter moves on for rejected layers too, so a default name such as "Layer 2" matches
    // the position in the file.
    for (auto& l : j["layers"]) p.layer(l, "Layer " + std::to_string(i++));
  } else if (j.contains("states")) {
    // The single-layer form keeps its states at the top level, so the whole document is read as
    // the layer.
    p.layer(j, "Base");
  }
  if (c->layers.empty()) {
    out.error = name + ": no layer with states";
    return out;
  }
  for (auto& pr : out.problems) pr = name + ": " + pr;
  out.controller = c;
  return out;
}

// ---- registry ----

namespace {
// What get has found and what it has failed to load. A failed name is remembered so that the file
// is not read, nor the warning logged, on each request.
struct Registry {
  std::string dir;
  std::map<std::string, AnimatorControllerPtr> loaded;
  std::set<std::string> failed;
};
Registry& reg() {
  static Registry r;
  return r;
}
}  // namespace

AnimatorControllerPtr AnimatorControllers::get(const std::string& name) {
  auto& r = reg();
  if (auto it = r.loaded.find(name); it != r.loaded.end()) return it->second;
  if (r.failed.count(name)) return nullptr;
  // Names come from template files: keep them inside the folder.
  bool safe = normaliseRelative(name).has_value();
  std::string path = (r.dir.empty() ? assetsDir() + "/anim" : r.dir) + "/" + name + ".json";
  // A name that does not pass the check never reaches readFile; it takes the same way out as a
  // missing file.
  auto text = safe ? readFile(path, kMaxAssetBytes) : Result<std::string>(fail("unsafe name"));
  if (!text.ok()) {
    r.failed.insert(name);
    Log::warn("No animator controller named " + name);
    return nullptr;
  }
  auto j = parseJson(*text);
  ControllerLoad l = j ? parseAnimatorController(name, *j) : ControllerLoad{nullptr, {}, name + ": not JSON"};
  for (auto& p : l.problems) Log::warn("Animator controller " + p);
  if (!l.controller) {
    r.failed.insert(name);
    Log::warn("Animator controller " + l.error);
    return nullptr;
  }
  r.loaded[name] = l.controller;
  return l.controller;
}

// Replaces a controller already held under that name; whoever holds the old pointer keeps the old
// one. The failure mark is cleared so that a name is never in both collections.
void AnimatorControllers::add(AnimatorControllerPtr c) {
  if (!c) return;
  reg().failed.erase(c->name);
  reg().loaded[c->name] = std::move(c);
}

void AnimatorControllers::setDirectory(const std::string& dir) {
  // Must come before dir is set, because reset replaces the whole registry, the folder included.
  reset();
  reg().dir = dir;
}

void AnimatorControllers::reset() { reg() = Registry{}; }

// An inline controller is written out as its JSON, since its name cannot be looked up; a named one
// is written as the name alone.
Json FieldTraits<AnimatorControllerPtr>::write(const AnimatorControllerPtr& c, FieldWriter&) {
  if (!c) return nullptr;
  return c->inlined ? c->source : Json(c->name);
}

// False means only that the JSON has the wrong type. An unknown name or a broken inline object is
// reported through r and still counts as read.
bool FieldTraits<AnimatorControllerPtr>::read(AnimatorControllerPtr& c, const Json& j, FieldReader& r) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    c = nullptr;
    return true;
  }
  if (j.is_string()) {
    c = AnimatorControllers::get(j.get<std::string>());
    if (!c) r.problem("unknown animator controller " + j.get<std::string>());
    return true;
  }
  if (!j.is_object()) return false;
  ControllerLoad l = parseAnimatorController("inline", j);
  for (auto& p : l.problems) r.problem(p);
  if (!l.controller) {
    r.problem(l.error);
    return true;
  }
  // The parser made this object non-const and nobody else holds it yet, so it may still be changed
  // here. It does not enter the registry, so each inline object gets a controller of its own.
  auto made = std::const_pointer_cast<AnimatorController>(l.controller);
  made->inlined = true;
  c = made;
  return true;
}

}  // namespace eng
