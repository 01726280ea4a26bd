#include "constraints/RopeRender.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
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
  // A file may say any number of segments: at most 1024 (an int, and a line of sane size).
  return n >= 1 ? mathf::toInt(std::floor(n), 1, 1024) + 1 : 2;
}

Vec3 RopeRender::controlPoint(Vec3 a, Vec3 b) const {
  Vec3 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0};
  if (Time::timeScale() == 0 && lastDist != startDist) return m;
  float ex = b.x - a.x, ey = b.y - a.y, ez = b.z - a.z;
  float slack = startDist * startDist - (ex * ex + ey * ey + ez * ez);
  return Vec3{m.x, slack > 0 ? m.y - std::sqrt(slack) : m.y, 0};
}

void RopeRender::onStart() {
  placeEnds();
  if (!customDist) startDist = endDistance();
  lastDist = startDist;
}

void RopeRender::onFrame() {
  // Every rope runs this every frame: one reading of the time scale, the ends placed inline, and
  // the curve written straight into the line.
  const float scale = Time::timeScale();
  const bool paused = scale == 0;
  bool remeasure = paused && endsMovedWhilePaused(lastPos1, lastPos3);
  placeEnds();
  // Measured with the ends where they are now, so the rope takes the length it was pulled to.
  if (remeasure) startDist = endDistance();
  const Vec3 p1 = marker1(), p3 = marker3();
  const Vec3 p2 = controlPoint(p1, p3);
  if (!Point2.isUnset())
    if (GameObject* m = Point2.get()) m->transform().setPosition(p2);
  if (vertexCount != countFor_) {
    countFor_ = vertexCount;
    count_ = curvePoints(vertexCount);
  }
  const int n = count_;
  LineRenderer* line = linerenderer.get();
  if (line && !(p1 == drawn1_ && p2 == drawn2_ && p3 == drawn3_ && n == drawnCount_ && line->positionCount() == n)) {
    drawn1_ = p1;
    drawn2_ = p2;
    drawn3_ = p3;
    drawnCount_ = n;
    line->useWorldSpace = true;
    if (line->positionCount() != n) line->setPositionCount(n);
    // The quadratic Bezier P1 (1-t)^2 + 2 P2 t (1-t) + P3 t^2 at even steps of t, by forward
    // differences: q(t) = c + b t + a t^2, so each next point is two additions away.
    const float h = n > 1 ? 1.f / float(n - 1) : 0.f;
    const float ax = p1.x - 2 * p2.x + p3.x, ay = p1.y - 2 * p2.y + p3.y;
    const float bx = 2 * (p2.x - p1.x), by = 2 * (p2.y - p1.y);
    float qx = p1.x, qy = p1.y;
    float dx = bx * h + ax * h * h, dy = by * h + ay * h * h;
    const float ddx = 2 * ax * h * h, ddy = 2 * ay * h * h;
    Vec3* out = line->points.data();
    for (int i = 0; i < n; ++i) {
      out[i] = Vec3{qx, qy, 0};
      qx += dx;
      qy += dy;
      dx += ddx;
      dy += ddy;
    }
    if (n > 1) out[n - 1] = Vec3{p3.x, p3.y, 0};  // exactly at the far end
  }
  if (paused) {
    recordEnds(lastPos1, lastPos3);
  } else {
    lastPos1 = lastPos3 = Vec3{};
    if (scale > 0) lastDist = startDist;
  }
}

REGISTER_COMPONENT(RopeRender)
