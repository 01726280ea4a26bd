/*
 * Helpers for reading the pointer, converting screen to world positions, walking up and dissolving
 * object hierarchies, and lower-casing text.
 */
#include "spawn/SpawnUtil.h"

#include <cctype>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

namespace spawn {

eng::Vec2 pointerScreen() {
  if (eng::Input::touchCount() > 0) return eng::Input::getTouch(0).position;
  return eng::Input::mousePosition();
}

eng::Vec2 screenToWorld(eng::Vec2 screen) {
  eng::Camera* cam = GlobalSetting::camera();
  if (!cam) cam = eng::Camera::main();
  // With no camera at all, the screen position comes back unconverted.
  return cam ? cam->screenToWorld(screen) : screen;
}

eng::Vec2 pointerWorld() { return screenToWorld(pointerScreen()); }

// Zero levels gives obj itself, two its grandparent; going past the root gives null.
eng::GameObject* ancestor(eng::GameObject& obj, int levels) {
  eng::GameObject* o = &obj;
  for (int i = 0; i < levels && o; ++i) o = o->parent();
  return o;
}

void releaseChildren(eng::GameObject& holder) {
  // Collected first, because reparenting changes the child list being walked. Detaching before the
  // destroy keeps the children alive.
  std::vector<eng::Transform*> kids;
  for (auto& c : holder.children()) kids.push_back(&c->transform());
  for (auto* t : kids) t->setParent(nullptr, true);
  holder.scene().destroy(&holder);
}

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative char values other than EOF.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace spawn
