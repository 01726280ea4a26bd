#include "constraints/RopeRender.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Time.h"

using namespace eng;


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
  LineRenderer* line = linerenderer.get();
  int n = curvePoints(vertexCount);
  bool same = p1 == drawn1_ && p2 == drawn2_ && p3 == drawn3_ && n == drawnCount_ &&
              line && line->positionCount() == n;
  if (line && !same) {
    drawn1_ = p1;
    drawn2_ = p2;
    drawn3_ = p3;
    drawnCount_ = n;
    line->useWorldSpace = true;
    line->setPositionCount(n);
    // The quadratic Bezier P1 (1-t)^2 + 2 P2 t (1-t) + P3 t^2 at even steps of t, by forward
    // differences: q(t) = c + b t + a t^2, so each next point is two additions away.
    float h = n > 1 ? 1.f / float(n - 1) : 0.f;
    Vec2 a = (p1.xy() - p2.xy() * 2 + p3.xy()), b = (p2.xy() - p1.xy()) * 2;
    Vec2 q = p1.xy(), d1 = b * h + a * (h * h), d2 = a * (2 * h * h);
    Vec3* out = line->points.data();
    for (int i = 0; i < n; ++i) {
      out[i] = Vec3{q.x, q.y, 0};
      q += d1;
      d1 += d2;
    }
    if (n > 1) out[n - 1] = Vec3{p3.x, p3.y, 0};  // exactly at the far end
  }
  recordEnds(lastPos1, lastPos3);
  if (Time::timeScale() > 0) lastDist = startDist;
}

REGISTER_COMPONENT(RopeRender)
