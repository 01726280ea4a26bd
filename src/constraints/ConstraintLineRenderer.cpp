/*
 * Holds the marker placement and the paused-time check shared by link renderers: recordEnds notes
 * the end objects' positions, and endsMovedWhilePaused compares against them.
 */
#include "constraints/ConstraintLineRenderer.h"

#include "platform/time/Time.h"

using namespace eng;

void ConstraintLineRenderer::visit(FieldVisitor& v) {
  Super::visit(v);
  v("Point1", Point1);
  v("Point3", Point3);
  v("parent1", parent1);
  v("parent3", parent3);
  v("localPos1", localPos1);
  v("localPos3", localPos3);
}

void ConstraintLineRenderer::placeMarker(const Ref<GameObject>& marker, Vec3 at) {
  if (GameObject* m = marker.get()) m->transform().setPosition(at);
}

float ConstraintLineRenderer::endDistance() const { return (end3_ - end1_).length(); }

bool ConstraintLineRenderer::endsMovedWhilePaused(const Vec3& lastPos1, const Vec3& lastPos3) const {
  // A zero lastPos1 means nothing has been noted, so the first check after stopping reports no
  // move.
  if (Time::timeScale() != 0 || lastPos1 == Vec3{}) return false;
  GameObject* a = parent1.get();
  GameObject* b = parent3.get();
  if (a && a->transform().position() != lastPos1) return true;
  return b && b->transform().position() != lastPos3;
}

void ConstraintLineRenderer::recordEnds(Vec3& lastPos1, Vec3& lastPos3) const {
  if (Time::timeScale() != 0) {
    // Forgets the noted positions, so movement while time runs isn't taken for a move during the
    // next pause.
    lastPos1 = lastPos3 = Vec3{};
    return;
  }
  if (GameObject* a = parent1.get()) lastPos1 = a->transform().position();
  if (GameObject* b = parent3.get()) lastPos3 = b->transform().position();
}

REGISTER_COMPONENT(ConstraintLineRenderer)
