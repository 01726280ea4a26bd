#pragma once
/// Console helpers over the interface: list it, find controls by object name, press them.
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/io/Json.h"

namespace eng {

class Gui {
 public:
  /// The interface tree, canvases in drawing order: one indented line per object with its
  /// controls, screen rectangle (x, y, w, h in pixels) and state; an inactive object is listed
  /// once, marked, without its children. With json, the same as a JSON array of canvases.
  static std::string dumpTree(Scene& scene, bool json = false);
  static Json treeJson(Scene& scene);
  /// The first active interface object of that name (canvases in drawing order, depth-first).
  static GameObject* findByName(Scene& scene, std::string_view name);
  /// Presses the control of that object: a button clicks, a toggle flips, a drop-down opens or
  /// closes, a text field takes focus. False when there is no such active object, it has no
  /// control, or the control is not interactable.
  static bool pressByName(Scene& scene, std::string_view name);
  /// The screen point at the centre of that object's rectangle (to tap it for real).
  static bool screenCenterOf(Scene& scene, std::string_view name, Vec2& out);
};

}  // namespace eng
