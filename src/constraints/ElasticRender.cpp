/*
 * Draws a rope whose far end flies out from the first one. onStart puts both ends at the first
 * marker and measures the rest length to the target. Each frame then moves the far end,
 * re-measures if an end was moved in a pause, and bends the line through controlPoint. noteEnds
 * must come after endMoved, since it overwrites the positions that endMoved compares.
 */
#include "constraints/ElasticRender.h"

#include <algorithm>
#include <cmath>

#include "constraints/RopeRender.h"
#include "platform/time/Time.h"

using namespace eng;

void ElasticRender::visit(FieldVisitor& v) {
  Super::visit(v);
  v("linerenderer", linerenderer);
  v("Point2", Point2);
  v("Point2Yposition", Point2Yposition);
  v("vertexCount", vertexCount);
  v("startDist", startDist);
  v("customDist", customDist);
  v("lastPos1", lastPos1);
  v("lastPos3", lastPos3);
  v("targetPos", targetPos);
  v("lastDist", lastDist);
  v("anchored", anchored);
}

Vec3 ElasticRender::target() const {
  Vec3 e;
  if (end3(e)) return e;
  return Vec3{localPos3.x, localPos3.y, 0};
}

// With rest length 10 and ends 6 apart, the point lies sqrt(100 - 36) = 8 below the middle.
Vec3 ElasticRender::controlPoint(Vec3 a, Vec3 b) const {
  Vec3 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0};
  if (Time::timeScale() == 0 && lastDist != startDist) return m;
  Vec3 e = b - a;
  float dd = e.x * e.x + e.y * e.y + e.z * e.z;
  if (dd > startDist * startDist) return m;  // stretched: straight
  return Vec3{m.x, m.y - std::sqrt(std::fabs(startDist * startDist - dd)), 0};
}

bool ElasticRender::endMoved() const {
  GameObject* a = parent1.get();
  GameObject* b = parent3.get();
  if (a && a->transform().position() != lastPos1) return true;
  return b && b->transform().position() != lastPos3;
}

void ElasticRender::noteEnds() {
  if (GameObject* a = parent1.get()) lastPos1 = a->transform().position();
  if (GameObject* b = parent3.get()) lastPos3 = b->transform().position();
}

void ElasticRender::onStart() {
  placeEnds();
  near_ = marker1();
  far_ = near_;
  if (GameObject* m = Point3.get()) m->transform().setPosition(far_);
  targetPos = target();
  // Measured to the target, because the far end itself still sits at the first marker.
  if (!customDist) startDist = (targetPos - marker1()).length();
  lastDist = startDist;
  noteEnds();
}

void ElasticRender::onFrame() {
  bool remeasure = Time::timeScale() == 0 && endMoved();
  // The first end follows its object (and stays where it was once that is gone).
  if (end1(near_))
    if (GameObject* m = Point1.get()) m->transform().setPosition(near_);
  Vec3 p1 = near_;
  targetPos = target();
  if (!anchored) {
    // A fixed step of 0.02 gives k = 0.12, so each frame covers 12% of what remains; the clamp
    // prevents overshooting.
    float k = std::clamp(kShootRate * Time::fixedDeltaTime, 0.f, 1.f);
    far_ = far_ + (targetPos - far_) * k;
    if ((targetPos - far_).length() <= kArrived) anchored = true;
  }
  if (anchored) far_ = targetPos;
  if (GameObject* m = Point3.get()) m->transform().setPosition(far_);
  if (remeasure) startDist = (far_ - p1).length();

  Vec3 p2 = controlPoint(p1, far_);
  drawn2_ = p2;
  if (GameObject* m = Point2.get()) m->transform().setPosition(p2);
  if (LineRenderer* line = linerenderer.get()) {
    int n = RopeRender::curvePoints(vertexCount);
    line->useWorldSpace = true;
    line->setPositionCount(n);
    for (int i = 0; i < n; ++i) {
      // A quadratic Bezier curve by repeated interpolation; its middle dips half as far as the
      // control point.
      float t = n > 1 ? float(i) / float(n - 1) : 0.f;
      Vec3 a = p1 + (p2 - p1) * t, b = p2 + (far_ - p2) * t;
      Vec3 q = a + (b - a) * t;
      line->setPosition(i, Vec3{q.x, q.y, 0});
    }
  }
  noteEnds();
  // Held during a pause, so a re-measured length differs from it and controlPoint keeps the rope
  // straight until time runs.
  if (Time::timeScale() > 0) lastDist = startDist;
}

REGISTER_COMPONENT(ElasticRender)
