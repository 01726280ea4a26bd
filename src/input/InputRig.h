#pragma once
/// Puts the touch controls on a game scene's main camera in one call: the touch controller with
/// its toggles (snap, camera drag, magnifier), the trigger slider, the unfollow and activation
/// panels, the magnifier and its camera, the selection rectangle and group container templates,
/// the banner, the on-screen log with its button, the console window, the desktop help and its
/// "?" button.
#include "platform/core/Scene.h"

namespace eng {
class GameObject;
}

class CameraMovementForPhone;

/// Adds the controls under mainCamera (which gets a Camera if it has none) and its screen canvas
/// (its first child; made when missing). Returns the touch controller. Calling it again on a
/// camera that already has a controller returns that one and adds nothing.
CameraMovementForPhone& buildInputRig(eng::Scene& scene, eng::GameObject& mainCamera);
