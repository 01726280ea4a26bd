// Console commands that play touches for scripts and tests. They enter where real input enters
// (eng::Input's raw queue), so the touch controller cannot tell them from fingers; the script's
// `frames N` then plays them out.
#include <cstdlib>
#include <string>

#include "input/InputCommands.h"
#include "input/CameraMovementForPhone.h"
#include "input/InputMath.h"
#include "input/InputRig.h"
#include "platform/core/Console.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

namespace input {
namespace {

using eng::Console;
using eng::Vec2;

/// A finger id: a whole number from 0 to 63.
bool toInt(const std::string& s, int& out) {
  int v = 0;
  // Parsing goes into a local first, so out keeps its earlier value when the text is rejected.
  if (!Console::toInt(s, v) || v < 0 || v >= 64) return false;
  out = v;
  return true;
}

bool phaseOf(const std::string& w, eng::TouchPhase& p) {
  if (w == "down") p = eng::TouchPhase::Began;
  else if (w == "move") p = eng::TouchPhase::Moved;
  else if (w == "up") p = eng::TouchPhase::Ended;
  else if (w == "cancel") p = eng::TouchPhase::Canceled;
  else return false;
  return true;
}

/// Reads "X Y" at args[i], i+1; in world units through the main camera when world.
bool point(const Console::Args& a, size_t i, bool world, Vec2& out, const std::string& usage) {
  float x, y;
  // The size is tested before a[i] and a[i + 1] are read, so callers may pass any index. For
  // touch, i is 2 and four arguments are needed.
  if (a.size() < i + 2 || !Console::toFloat(a[i], x) || !Console::toFloat(a[i + 1], y)) {
    Console::fail(usage);
    return false;
  }
  out = {x, y};
  if (!world) return true;
  eng::Camera* cam = GlobalSetting::camera();
  if (!cam) {
    // World points cannot be converted without a camera, so the command fails here instead of
    // using world numbers as pixels.
    Console::fail(usage + ": no main camera for world points");
    return false;
  }
  // From here on the point is in screen pixels, so the callers inject both kinds of point in the
  // same way.
  out = cam->worldToScreen(out);
  return true;
}

std::string touchCmd(const Console::Args& a, bool world) {
  std::string usage = std::string(world ? "touchw" : "touch") + " down|move|up|cancel ID X Y";
  eng::TouchPhase ph;
  int id;
  Vec2 p;
  // The size test comes first because a[0] and a[1] are read straight after it. The coordinates
  // are left to point, which reports its own failure.
  if (a.size() < 4 || !phaseOf(a[0], ph) || !toInt(a[1], id)) {
    Console::fail(usage);
    return {};
  }
  if (!point(a, 2, world, p, usage)) return {};
  // One command gives one phase of one finger. A gesture is made of several commands with the same
  // ID, and a second finger needs a different one.
  eng::Input::injectTouch(id, ph, p);
  return {};
}

std::string tapCmd(const Console::Args& a, bool world) {
  std::string usage = std::string(world ? "tapw" : "tap") + " X Y [ID]";
  Vec2 p;
  // point has already checked X and Y, so only the optional ID remains to be read.
  if (!point(a, 0, world, p, usage)) return {};
  int id = 0;
  if (a.size() > 2 && !toInt(a[2], id)) {
    Console::fail(usage);
    return {};
  }
  eng::Input::tap(p, id);
  return {};
}

std::string holdCmd(const Console::Args& a, bool world) {
  std::string usage = std::string(world ? "holdw" : "hold") + " X Y SECONDS [ID]";
  Vec2 p;
  float s;
  int id = 0;
  if (!point(a, 0, world, p, usage)) return {};
  // Zero seconds is accepted and a negative time is refused. The ID is parsed only when a fourth
  // argument exists; otherwise it stays 0.
  if (a.size() < 3 || !Console::toFloat(a[2], s) || s < 0 || (a.size() > 3 && !toInt(a[3], id))) {
    Console::fail(usage);
    return {};
  }
  eng::Input::hold(p, s, id);
  return {};
}

std::string dragCmd(const Console::Args& a, bool world) {
  std::string usage = std::string(world ? "dragw" : "drag") + " X0 Y0 X1 Y1 FRAMES [ID]";
  Vec2 from, to;
  int frames, id = 0;
  // Both ends are converted now, with the camera as it stands. If the view moves while the drag
  // plays, the finger still follows the screen line worked out here.
  if (!point(a, 0, world, from, usage) || !point(a, 2, world, to, usage)) return {};
  if (a.size() < 5 || !toInt(a[4], frames) || (a.size() > 5 && !toInt(a[5], id))) {
    Console::fail(usage);
    return {};
  }
  eng::Input::drag(from, to, frames, id);
  return {};
}

std::string keyCmd(const Console::Args& a) {
  std::string usage = "key NAME down|up|tap";
  // Without arguments the key is Unknown, which the next test rejects before a[1] is read.
  eng::Key k = a.empty() ? eng::Key::Unknown : eng::keyFromName(a[0]);
  if (k == eng::Key::Unknown || a.size() < 2 || (a[1] != "down" && a[1] != "up" && a[1] != "tap")) {
    Console::fail(usage);
    return {};
  }
  // "tap" passes both tests, so it injects a press and then a release; "down" and "up" each pass
  // only one. The press has to come first.
  if (a[1] != "up") eng::Input::injectKey(k, true);
  if (a[1] != "down") eng::Input::injectKey(k, false);
  return {};
}

std::string rigCmd(const Console::Args& a) {
  float x = 0, y = 0, size = 0;
  bool place = a.size() >= 2;
  // A size of 0 stands for "not given", so a SIZE that is given must be above zero.
  if ((place && (!Console::toFloat(a[0], x) || !Console::toFloat(a[1], y))) || (a.size() >= 3 && (!Console::toFloat(a[2], size) || size <= 0))) {
    Console::fail("input_rig [X Y [SIZE]]");
    return {};
  }
  eng::Scene* scene = eng::Scene::active();
  if (!scene) {
    Console::fail("input_rig: no scene");
    return {};
  }
  eng::Camera* cam = GlobalSetting::camera();
  eng::GameObject* obj = cam ? &cam->gameObject() : nullptr;
  if (!obj) {
    // The new object has no camera component yet; buildInputRig adds one.
    obj = scene->create("Main Camera");
    obj->tag = "MainCamera";
    obj->transform().setPosition(eng::Vec3{0, 0, -10});
  }
  // A camera that already has the touch controls is returned as it is, so repeating the command
  // only places the view again.
  CameraMovementForPhone& c = buildInputRig(*scene, *obj);
  if (eng::Camera* view = c.mainCamera.get()) {
    if (size > 0) view->orthographicSize = size;
    // The depth is derived from the size, so it is set again even when no position was given; x
    // and y then keep their values.
    float z = input::zoomDepth(view->orthographicSize, c.minZoom, c.maxZoom);
    eng::Vec3 p = obj->transform().position();
    obj->transform().setPosition(place ? eng::Vec3{x, y, z} : eng::Vec3{p.x, p.y, z});
  }
  return {};
}

}  // namespace

void registerInputCommands() {
  Console::add("input_rig",
               "[X Y [SIZE]]: puts the touch controls on the main camera (made when there is none), and "
               "places the view",
               [](const Console::Args& a) { return rigCmd(a); });
  Console::add("touch", "down|move|up|cancel ID X Y: a finger at a screen point (pixels, origin bottom-left)",
               [](const Console::Args& a) { return touchCmd(a, false); });
  Console::add("touchw", "down|move|up|cancel ID X Y: a finger at a world point (through the main camera)",
               [](const Console::Args& a) { return touchCmd(a, true); });
  Console::add("tap", "X Y [ID]: a finger down on the next frame and up on the one after (screen pixels)",
               [](const Console::Args& a) { return tapCmd(a, false); });
  Console::add("tapw", "X Y [ID]: tap at a world point", [](const Console::Args& a) { return tapCmd(a, true); });
  Console::add("hold", "X Y SECONDS [ID]: a finger held still for that many real seconds (screen pixels)",
               [](const Console::Args& a) { return holdCmd(a, false); });
  Console::add("holdw", "X Y SECONDS [ID]: hold at a world point", [](const Console::Args& a) { return holdCmd(a, true); });
  Console::add("drag", "X0 Y0 X1 Y1 FRAMES [ID]: a finger moving in equal steps over FRAMES frames (screen pixels)",
               [](const Console::Args& a) { return dragCmd(a, false); });
  Console::add("dragw", "X0 Y0 X1 Y1 FRAMES [ID]: drag between world points",
               [](const Console::Args& a) { return dragCmd(a, true); });
  Console::add("key", "NAME down|up|tap: a key as the keyboard would send it (\"left shift\", f1, \"`\")",
               [](const Console::Args& a) { return keyCmd(a); });
}

namespace {
// The comma expression runs the registration while statics are initialised and yields true.
// Nothing reads the variable, hence maybe_unused.
[[maybe_unused]] const bool registered = (registerInputCommands(), true);
}

}  // namespace input
