#pragma once
/// Making and removing activation wires between devices by code (the console, tests, loaders),
/// the same way the link tool makes them.
#include "mechanics/ActivationRope.h"
#include "mechanics/Mechanic.h"

namespace mechanics {

/// Name of the wire's template (a LineRenderer, an ActivationRope and the two end markers).
inline constexpr const char* kWireTemplate = "ActivationRope";

/// Wires `from` to drive `to`: appends `to` to `from.activationConnects`, makes the wire object as
/// a child of `from`'s object and, when that object has Properties, records the link there (kind
/// 13). Ends are points in each device's frame. Refuses (null) a device wired to itself, two
/// devices on one object, and a second wire in the same direction.
ActivationRope* wire(Mechanic& from, Mechanic& to, eng::Vec2 fromPoint = {}, eng::Vec2 toPoint = {});
/// The wire from `from` to `to`'s object, or null.
ActivationRope* findWire(Mechanic& from, Mechanic& to);
/// Destroys the wire from `from` to `to` (at the end of the phase); false when there is none.
bool unwire(Mechanic& from, Mechanic& to);

}  // namespace mechanics
