#pragma once
/// Small helpers shared by the spawn menu's components: the pointer's points, a routine handle
/// that is not copied with its component, and the self-removal of placed saves' holders.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/time/Routine.h"

namespace spawn {

/// A routine id that a cloned component does not share (a copy starts with none).
struct RoutineSlot {
  eng::RoutineId id = 0;
  RoutineSlot() = default;
  RoutineSlot(const RoutineSlot&) {}
  RoutineSlot& operator=(const RoutineSlot&) { return *this; }
};

/// The pointer on the screen: the first touch, else the mouse.
eng::Vec2 pointerScreen();
/// The pointer's world point through the main camera (the screen point when there is none).
eng::Vec2 pointerWorld();
/// A screen point's world point through the main camera.
eng::Vec2 screenToWorld(eng::Vec2 screen);

/// The object `levels` parents above obj, or null.
eng::GameObject* ancestor(eng::GameObject& obj, int levels);

/// Moves every child of holder to the top level keeping its world pose, then destroys holder
/// (what a placed save's holder does to itself when it carries no self-destruct component).
void releaseChildren(eng::GameObject& holder);

/// Numbers the save icons' picture names, so a replaced save gets a picture of its own.
inline int saveIconSerial = 0;

/// Lower-case ASCII copy.
std::string lower(std::string s);

}  // namespace spawn
