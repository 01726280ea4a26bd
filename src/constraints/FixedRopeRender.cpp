#include "constraints/FixedRopeRender.h"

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
  bool remeasure = endsMovedWhilePaused(lastPos1, lastPos3);
  placeEnds();
  if (remeasure) startDist = endDistance();
  if (LineRenderer* line = linerenderer.get()) {
    line->useWorldSpace = true;
    line->setPositionCount(2);
    line->setPosition(0, marker1());
    line->setPosition(1, marker3());
  }
  recordEnds(lastPos1, lastPos3);
}

REGISTER_COMPONENT(FixedRopeRender)
