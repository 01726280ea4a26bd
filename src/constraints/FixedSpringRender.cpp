/*
 * Draws a spring as a line with its own tiled material and keeps the rest length that
 * ConstraintRemover passes to the joint.
 */
#include "constraints/FixedSpringRender.h"

#include "platform/time/Time.h"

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
  // A length of 3 gives 30 repeats along the line and one across it.
  if (thisMaterial) thisMaterial->textureScale = Vec2{length * kRepeatsPerUnit, 1};
}

void FixedSpringRender::onStart() {
  placeEnds();
  float d = endDistance();
  if (!customDist) startDist = d;
  if (LineRenderer* line = linerenderer.get()) {
    // Cloned because tiling a shared material would change the coils of other lines that use it.
    std::shared_ptr<Material> base = line->sharedMaterial ? line->sharedMaterial : Materials::get("Sprite");
    thisMaterial = base->clone();
    line->sharedMaterial = thisMaterial;
  }
  // Uses the measured distance even when startDist was preset through customDist.
  tile(d);
}

void FixedSpringRender::onFrame() {
  const bool paused = Time::timeScale() == 0;
  bool remeasure = paused && endsMovedWhilePaused(lastPos1, lastPos3);
  // The far point is drawn only while the far object exists.
  const bool far = placeEnds();
  if (remeasure) {
    startDist = endDistance();
    tile(startDist);
  }
  if (LineRenderer* line = linerenderer.get()) {
    line->useWorldSpace = true;
    // A single point leaves no segment to draw.
    const int n = far ? 2 : 1;
    if (line->positionCount() != n) line->setPositionCount(n);
    line->points[0] = marker1();
    if (far) line->points[1] = marker3();
  }
  if (paused) recordEnds(lastPos1, lastPos3);
  else lastPos1 = lastPos3 = Vec3{};
}

REGISTER_COMPONENT(FixedSpringRender)
