/*
 * Registers the built-in console commands: stepping time, dumping the scene, placing and
 * destroying objects, and the expect checks that scenarios use. Each is a lambda whose returned
 * string is its output and which reports trouble through Console::fail; App::run turns failures
 * into the exit code. For expect, an object is dumped to JSON, lookupPath walks to the value and
 * compare tests it; expect_count uses the same compare. Many lambdas hold the App by reference, so
 * it must outlive any use of them.
 */
#include <climits>
#include <deque>

#include <sstream>

#include "app/App.h"
#include "app/ObjectCommands.h"
#include "platform/assets/Templates.h"
#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectJson.h"
#include "platform/gui/Gui.h"
#include "platform/io/Files.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/time/Time.h"
#include "world/Properties.h"
#include "world/SlowMotion.h"

namespace app {
namespace {

using eng::Console;
using eng::Json;

// Shared by the log subscriber, which appends, and expect_log, which searches. A deque lets the
// oldest line be dropped from the front cheaply.
std::deque<std::string>& recentLog() {
  static std::deque<std::string> lines;
  return lines;
}

/// Finds a value in an object's dump: "worldPosition.0", "layer", "Rigidbody2D.mass", "Camera.size".
const Json* lookupPath(const Json& obj, const std::string& path) {
  // "Rigidbody2D.mass" splits in two; if the object has no field Rigidbody2D, the component of
  // that type is taken and mass is looked up in it. "worldPosition.0" takes the field, then
  // element 0 of its array.
  std::vector<std::string> parts;
  std::stringstream ss(path);
  for (std::string p; std::getline(ss, p, '.');) parts.push_back(p);
  if (parts.empty()) return nullptr;
  const Json* cur = nullptr;
  size_t i = 0;
  // The object's own fields are tried first, so a field hides a component type of the same name.
  if (obj.contains(parts[0])) {
    cur = &obj[parts[0]];
    i = 1;
  } else {
    // Stops at the first component of the type; a second one of the same type cannot be reached by
    // path.
    for (auto& c : obj["components"])
      if (c["type"] == parts[0]) {
        cur = &c;
        i = 1;
        break;
      }
  }
  if (!cur) return nullptr;
  for (; i < parts.size(); ++i) {
    if (cur->is_array()) {
      long idx;
      // An index that is not a number, is negative or lies past the end gives null, which expect
      // reports as a missing path.
      if (!Console::toLong(parts[i], idx) || idx < 0 || size_t(idx) >= cur->size()) return nullptr;
      cur = &(*cur)[size_t(idx)];
    } else if (cur->is_object() && cur->contains(parts[i])) {
      cur = &(*cur)[parts[i]];
    } else {
      return nullptr;
    }
  }
  return cur;
}

bool compare(const Json& v, const std::string& op, const std::string& want, std::string& shown) {
  // Filled before any return, so a failed check can always print the value it found.
  shown = eng::dumpCompact(v);
  if (v.is_number()) {
    float w;
    // A number checked against text that is not a number fails under every operator, != included.
    if (!Console::toFloat(want, w)) return false;
    float x = v.get<float>();
    if (op == "==") return x == w;
    if (op == "!=") return x != w;
    if (op == "<") return x < w;
    if (op == ">") return x > w;
    if (op == "<=") return x <= w;
    if (op == ">=") return x >= w;
    // The tolerance is 1% of the wanted value but at least 0.01. Wanting 50 allows 0.5, so 50.4
    // passes; wanting 0.2 would allow only 0.002, so 0.01 applies and 0.205 passes.
    if (op == "~=") return std::fabs(x - w) <= std::max(0.01f * std::fabs(w), 0.01f);
    return false;
  }
  // Strings are compared without their JSON quotes, other values by their compact text, so a
  // boolean matches the word true. Ordering operators have no meaning here and fail.
  std::string s = v.is_string() ? v.get<std::string>() : eng::dumpCompact(v);
  if (op == "==") return s == want;
  if (op == "!=") return s != want;
  return false;
}

}  // namespace

void registerCoreCommands(App& app) {
  eng::Log::subscribe([](eng::LogType, const std::string& line) {
    auto& l = recentLog();
    l.push_back(line);
    // Bounds the memory of a long run; expect_log can therefore see only the latest 5000 lines.
    if (l.size() > 5000) l.pop_front();
  });

  Console::add("help", "lists the commands", [](const Console::Args&) { return Console::helpText(); });
  Console::add("echo", "TEXT: writes a log line", [](const Console::Args& a) {
    std::string s;
    for (auto& w : a) s += (s.empty() ? "" : " ") + w;
    return s;
  });
  Console::add("quit", "ends the program", [](const Console::Args&) {
    Console::requestQuit();
    return std::string();
  });
  Console::add("step", "N: runs N physics steps (then one frame of no time)", [&app](const Console::Args& a) {
    int n = 1;
    // Without an argument n stays 1. The size test comes first so that a[0] is read only when it
    // exists.
    if (!a.empty() && (!Console::toInt(a[0], n) || n < 0)) {
      Console::fail("step takes a whole number from 0 to " + std::to_string(INT_MAX));
      return std::string();
    }
    app.engine().steps(n);
    return std::string();
  });
  Console::add("frames", "N: runs N frames of 1/60 s (drawn when there is a window)", [&app](const Console::Args& a) {
    long n = 1;
    if (!a.empty() && (!Console::toLong(a[0], n) || n < 0)) {
      Console::fail("frames takes a whole number");
      return std::string();
    }
    // 1/60 s each however long the window takes to draw one, so a scenario steps the world the
    // same number of times headless and in a window.
    for (long i = 0; i < n && !Console::quitRequested(); ++i) app.runFrame(App::FrameTime::Fixed);
    return std::string();
  });
  Console::add("timescale", "[X]: shows or sets the time scale (0 to 100)", [&app](const Console::Args& a) {
    float v;
    if (a.empty()) return std::to_string(eng::Time::timeScale());
    // Written as a negated range because comparisons with NaN are false: this form refuses NaN,
    // while v < 0 || v > max would let it through.
    if (!Console::toFloat(a[0], v) || !(v >= 0 && v <= eng::Time::maxTimeScale)) {
      Console::fail("timescale takes a number from 0 to " + std::to_string(int(eng::Time::maxTimeScale)));
      return std::string();
    }
    // The world's speed control owns the time scale where there is one; it takes the new scale
    // at once instead of easing back to its old target.
    if (auto* slow = app.scene().findObjectOfType<SlowMotion>())
      slow->setNow(v);
    else
      eng::Time::setTimeScale(v);
    return std::string();
  });
  Console::add("dump", "[FILE] [all]: the scene as JSON (to a file or the log)", [&app](const Console::Args& a) {
    bool all = false;
    std::string file;
    // The word all sets the flag and any other word becomes the file name, in either order; with
    // several names the last one counts.
    for (auto& w : a) (w == "all" ? all = true : (file = w, false));
    Json j = eng::dumpScene(app.scene(), all);
    std::string text = eng::dumpText(j, 1);
    if (file.empty()) return text;
    // Atomic: a run stopped while writing leaves the last good dump, never a part of one.
    if (auto st = eng::writeFileAtomic(file, text); !st.ok()) Console::fail("dump: cannot write " + file + ": " + st.message());
    return std::string();
  });
  Console::add("bodies", "counts the physics bodies by type, and the awake ones", [&app](const Console::Args&) {
    return app.scene().service<eng::PhysicsWorld>().describeBodies();
  });
  Console::add("press", "NAME: presses the interface control of that object name", [&app](const Console::Args& a) {
    // An empty argument list short-circuits to the failure, so a[0] is never read from it.
    if (a.empty() || !eng::Gui::pressByName(app.scene(), a[0]))
      Console::fail("press: no control named " + (a.empty() ? std::string() : a[0]));
    return std::string();
  });
  Console::add("ui", "[json]: the interface tree", [&app](const Console::Args& a) {
    return eng::Gui::dumpTree(app.scene(), !a.empty() && a[0] == "json");
  });
  Console::add("templates", "lists the templates", [](const Console::Args&) {
    std::string s;
    for (auto& n : eng::Templates::names()) s += n + "\n";
    return s;
  });
  Console::add("spawn", "NAME X Y [ROT]: places a copy of a template, or a catalogue item, at a world point", [&app](const Console::Args& a) {
    float x, y, r = 0;
    // The count is checked before the numbers are read. A fourth argument is optional, but if
    // given it must be a number; otherwise r stays 0.
    if (a.size() < 3 || !Console::toFloat(a[1], x) || !Console::toFloat(a[2], y) || (a.size() > 3 && !Console::toFloat(a[3], r))) {
      Console::fail("spawn NAME X Y [ROT]");
      return std::string();
    }
    // A template name places a plain copy; a catalogue button's name goes through the spawn menu.
    if (eng::Templates::find(a[0])) {
      // Colliders are sized the way the spawner sizes a placed item, before anything weighs them.
      if (eng::GameObject* o = eng::Templates::spawn(app.scene(), a[0], {x, y}, r))
        for (Properties* p : o->getComponentsInChildren<Properties>(true)) p->ResizeColliders();
    }
    else if (Console::has("spawnitem")) Console::run("spawnitem \"" + a[0] + "\" " + a[1] + " " + a[2]);
    else Console::fail("spawn: no template named " + a[0]);
    return std::string();
  });
  Console::add("destroy", "NAME: destroys the first active object of that name", [&app](const Console::Args& a) {
    // A missing name and an unknown one both end as null, so one failure message serves both.
    eng::GameObject* o = a.empty() ? nullptr : app.scene().findAddress(a[0]);
    if (!o) Console::fail("destroy: no object " + (a.empty() ? std::string() : a[0]));
    else app.scene().destroy(o);
    return std::string();
  });
  Console::add("screenshot", "FILE: writes the next drawn frame to a PNG", [&app](const Console::Args& a) {
    if (a.empty()) {
      Console::fail("screenshot FILE");
      return std::string();
    }
    app.requestScreenshot(a[0]);
    // Runs a frame at once, so the picture is taken before the next command. This also moves the
    // world on by 1/60 s; without a window runFrame logs a warning and drops the request.
    app.runFrame(App::FrameTime::Fixed);
    return std::string();
  });
  Console::add("expect", "NAME PATH OP VALUE: checks a value of an object's dump (OP: == != < > <= >= ~=)",
               [&app](const Console::Args& a) {
                 if (a.size() < 4) {
                   Console::fail("expect NAME PATH OP VALUE");
                   return std::string();
                 }
                 eng::GameObject* o = app.scene().findAddress(a[0]);
                 if (!o) {
                   Console::fail("expect: no object " + a[0]);
                   return std::string();
                 }
                 // Dumped anew for each check, so the value is the one current at this point of
                 // the script.
                 Json d = eng::dumpObject(*o);
                 const Json* v = lookupPath(d, a[1]);
                 std::string shown;
                 if (!v) Console::fail("expect: " + a[0] + " has no " + a[1]);
                 else if (!compare(*v, a[2], a[3], shown))
                   Console::fail("expect failed: " + a[0] + " " + a[1] + " is " + shown + ", wanted " + a[2] + " " + a[3]);
                 return std::string();
               });
  Console::add("expect_exists", "NAME: an active object of that name exists", [&app](const Console::Args& a) {
    if (a.empty() || !app.scene().findAddress(a[0])) Console::fail("expect_exists failed: " + (a.empty() ? "" : a[0]));
    return std::string();
  });
  Console::add("expect_missing", "NAME: no active object of that name exists", [&app](const Console::Args& a) {
    // A call without a name fails too, so a forgotten argument cannot pass as a missing object.
    if (a.empty() || app.scene().findAddress(a[0])) Console::fail("expect_missing failed: " + (a.empty() ? "" : a[0]));
    return std::string();
  });
  Console::add("expect_log", "TEXT: a log line containing TEXT was written", [](const Console::Args& a) {
    // Words are joined by single spaces, so a phrase can be given without quotes.
    std::string want;
    for (auto& w : a) want += (want.empty() ? "" : " ") + w;
    // Lines that begin with expect_log are skipped, otherwise a logged copy of the check or its
    // own failure message could satisfy it.
    for (auto& l : recentLog())
      if (l.find(want) != std::string::npos && l.rfind("expect_log", 0) != 0) return std::string();
    Console::fail("expect_log failed: no line with \"" + want + "\"");
    return std::string();
  });
  Console::add("expect_count", "TAG OP N: the number of active objects with a tag", [&app](const Console::Args& a) {
    if (a.size() < 3) {
      Console::fail("expect_count TAG OP N");
      return std::string();
    }
    // Wrapped as a JSON number so that compare takes its numeric branch: with three objects
    // tagged, ">= 2" tests 3 >= 2 and passes.
    Json n = Json(float(app.scene().findAllWithTag(a[0]).size()));
    std::string shown;
    if (!compare(n, a[1], a[2], shown)) Console::fail("expect_count failed: " + a[0] + " is " + shown);
    return std::string();
  });
  registerObjectCommands();
}

}  // namespace app
