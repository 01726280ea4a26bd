#include "constraints/RopeRender.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"

using namespace eng;

namespace {
Vec3 lerp3(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
}  // namespace

void RopeRender::visit(FieldVisitor& v) {
  Super::visit(v);
  v("Point2", Point2);
  v("linerenderer", linerenderer);
  v("vertexCount", vertexCount);
  v("Point2Yposition", Point2Yposition);
  v("customDist", customDist);
  v("lastPos1", lastPos1);
  v("lastPos3", lastPos3);
  v("lastDist", lastDist);
  v("startDist", startDist);
}

int RopeRender::curvePoints(float n) {
  // Counting steps instead of adding 1/n up keeps the last point at exactly t = 1 and the middle
  // point (the touch area's place) at t = 0.5.
  return n >= 1 ? int(std::floor(n)) + 1 : 2;
}

Vec3 RopeRender::controlPoint(Vec3 a, Vec3 b) const {
  Vec3 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0};
  if (Time::timeScale() == 0 && lastDist != startDist) return m;
  float d = (b - a).length();
  return Vec3{m.x, m.y - std::sqrt(std::max(0.f, startDist * startDist - d * d)), 0};
}

void RopeRender::onStart() {
  placeEnds();
  if (!customDist) startDist = endDistance();
  lastDist = startDist;
}

void RopeRender::onFrame() {
  bool remeasure = endsMovedWhilePaused(lastPos1, lastPos3);
  placeEnds();
  // Measured with the ends where they are now, so the rope takes the length it was pulled to.
  if (remeasure) startDist = endDistance();
  Vec3 p1 = marker1(), p3 = marker3();
  Vec3 p2 = controlPoint(p1, p3);
  if (GameObject* m = Point2.get()) m->transform().setPosition(p2);
  if (LineRenderer* line = linerenderer.get()) {
    int n = curvePoints(vertexCount);
    line->useWorldSpace = true;
    line->setPositionCount(n);
    for (int i = 0; i < n; ++i) {
      float t = n > 1 ? float(i) / float(n - 1) : 0.f;
      Vec3 q = lerp3(lerp3(p1, p2, t), lerp3(p2, p3, t), t);
      line->setPosition(i, Vec3{q.x, q.y, 0});
    }
  }
  recordEnds(lastPos1, lastPos3);
  if (Time::timeScale() > 0) lastDist = startDist;
}

REGISTER_COMPONENT(RopeRender)
