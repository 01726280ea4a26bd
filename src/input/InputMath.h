#pragma once
/// The arithmetic of the touch controller, kept apart from the scene so it reads against the rules
/// it follows: grid snapping, finger angles, pinch zoom, the camera's bounds, the double-tap meter,
/// the magnifier's placement and the selection rectangle's corner.
#include "platform/core/Math.h"

namespace input {

/// n / scale, where n is the integer nearest to v * scale and a tie goes to the even one
/// (1.125 -> 1.0 and 1.375 -> 1.5 at scale 4).
float snapValue(float v, float scale);
/// snapValue on both axes.
eng::Vec2 snapPoint(eng::Vec2 p, float scale);

/// The angle of a vector in degrees: atan2(y, x) * 57.29578.
float angleOf(eng::Vec2 v);

/// The orthographic size after a pinch: d0 and d1 are the finger spacing one frame earlier and now.
float pinchZoom(float size, float d0, float d1, float sensitivity, float minZoom, float maxZoom);
/// The camera's z for a size: -10 fully zoomed in (minZoom), -20 fully out (maxZoom).
float zoomDepth(float size, float minZoom, float maxZoom);

/// The camera's position kept to [-size, maxPos] on each axis (the lower bound wins when the range
/// is empty).
eng::Vec2 clampCamera(eng::Vec2 p, float size, eng::Vec2 maxPos);

/// The double-tap meter: falls by 20 per second, never below 0.
float decayTapRate(float tapRate, float realDt);
/// What a pick does to the meter: +10 when the same object was handled last, 10 when another one
/// was, unchanged when none was.
float pickTapRate(float tapRate, bool hadLast, bool sameAsLast);

/// true when p lies in the box spanned by a and b, edges included.
bool isInRange(eng::Vec2 a, eng::Vec2 b, eng::Vec2 p);

/// The selection rectangle's pivot for a pointer at p, started at s: the corner at the start
/// point stays put.
eng::Vec2 selectPivot(eng::Vec2 s, eng::Vec2 p);
/// The selection rectangle's size: the pointer's offset from the start in viewport units times the
/// canvas size, in absolute value, divided by the drawing scale.
eng::Vec2 selectSize(eng::Vec2 startScreen, eng::Vec2 pointerScreen, eng::Vec2 screen, eng::Vec2 canvas, float scale);

/// Where the magnifier goes, as an anchored position in a frame of frameSize whose anchor is its
/// centre: a quarter of the screen above the touch, or, when that crosses the frame's top edge,
/// 15 % of the screen width to the right of it; then kept wholly inside the frame.
/// touchLocal is the touch in the frame's local space (centre origin); sizes are in frame units.
eng::Vec2 magnifierPosition(eng::Vec2 touchLocal, eng::Vec2 screenInFrame, eng::Vec2 frameSize,
                            eng::Vec2 previewSize);

}  // namespace input
