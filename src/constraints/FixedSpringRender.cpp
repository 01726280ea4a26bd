#include "constraints/FixedSpringRender.h"

using namespace eng;

void FixedSpringRender::visit(FieldVisitor& v) {
  Super::visit(v);
  v("linerenderer", linerenderer);
  v("startDist", startDist);
  v("customDist", customDist);
  v("thisMaterial", thisMaterial);
  v("lastPos1", lastPos1);
  v("lastPos3", lastPos3);
}

void FixedSpringRender::tile(float length) {
  if (thisMaterial) thisMaterial->textureScale = Vec2{length * kRepeatsPerUnit, 1};
}

void FixedSpringRender::onStart() {
  placeEnds();
  float d = endDistance();
  if (!customDist) startDist = d;
  if (LineRenderer* line = linerenderer.get()) {
    std::shared_ptr<Material> base = line->sharedMaterial ? line->sharedMaterial : Materials::get("Sprite");
    thisMaterial = base->clone();
    line->sharedMaterial = thisMaterial;
  }
  tile(d);
}

void FixedSpringRender::onFrame() {
  bool remeasure = endsMovedWhilePaused(lastPos1, lastPos3);
  placeEnds();
  if (remeasure) {
    startDist = endDistance();
    tile(startDist);
  }
  if (LineRenderer* line = linerenderer.get()) {
    line->useWorldSpace = true;
    bool far = parent3.get() != nullptr;
    line->setPositionCount(far ? 2 : 1);
    line->setPosition(0, marker1());
    if (far) line->setPosition(1, marker3());
  }
  recordEnds(lastPos1, lastPos3);
}

REGISTER_COMPONENT(FixedSpringRender)
