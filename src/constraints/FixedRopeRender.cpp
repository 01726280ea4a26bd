/*
 * Draws a rod or weld as a two-point line and keeps the rest length that ConstraintRemover gives
 * to a distance joint.
 */
#include "constraints/FixedRopeRender.h"

#include "platform/time/Time.h"

using namespace eng;

void FixedRopeRender::visit(FieldVisitor& v) {
  Super::visit(v);
  v("linerenderer", linerenderer);
  v("startDist", startDist);
  v("lastPos1", lastPos1);
  v("lastPos3", lastPos3);
}

void FixedRopeRender::onStart() {
  placeEnds();
  startDist = endDistance();
}

void FixedRopeRender::onFrame() {
  const bool paused = Time::timeScale() == 0;
  // Asked before recordEnds notes the new positions; the length itself is measured after placeEnds
  // has updated the markers.
  bool remeasure = paused && endsMovedWhilePaused(lastPos1, lastPos3);
  placeEnds();
  if (remeasure) startDist = endDistance();
  if (LineRenderer* line = linerenderer.get()) {
    line->useWorldSpace = true;
    if (line->positionCount() != 2) line->setPositionCount(2);
    line->points[0] = marker1();
    line->points[1] = marker3();
  }
  if (paused) recordEnds(lastPos1, lastPos3);
  else lastPos1 = lastPos3 = Vec3{};
}

REGISTER_COMPONENT(FixedRopeRender)
