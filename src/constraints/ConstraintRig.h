#pragma once
/// The constraint tool in a game scene: the default constraint body (the world's end of links into
/// empty space), the tool on the interface object "ConstraintButton" (the button shows the current
/// kind and opens the panel of kinds), and the joins to the world settings and the touch controller.
#include <string>

#include "platform/core/Scene.h"

class ConstraintController;

/// Names of the panel's kind buttons, by kind ("KindOff", "KindDelete", "KindRope" ...).
const char* constraintKindButtonName(int kind);
/// The kind's name as the panel shows it ("Rope", "Breakable rope" ...); "" outside 0 to 13.
const char* constraintKindName(int kind);

/// The address of the help page on links that the panel's Help button opens (a local page).
std::string linksHelpUrl();

/// Builds it under the main camera's screen canvas (its first child); returns the tool.
ConstraintController& buildConstraintRig(eng::Scene& scene, eng::GameObject& cam);
