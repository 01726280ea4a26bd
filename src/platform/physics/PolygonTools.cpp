/*
 * Checks and splits outlines for collider shapes. convexHull welds near points and wraps the rest
 * as Box2D would; decompose cleans an outline, refuses one that crosses itself, cuts it into
 * triangles and joins these into larger convex pieces. Both clear their output first and leave it
 * empty when they return false. Nothing is kept between calls. The helpers take their tolerance as
 * an argument, because decompose scales it to the size of the outline.
 */
#include "platform/physics/PolygonTools.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng::polygon {
namespace {

// Callers write "return setWhy(...), false": the comma operator stores the reason and then yields
// false. A null why is allowed.
void setWhy(std::string* why, const char* text) {
  if (why) *why = text;
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Turn at b on the way from a to c, positive to the left: (0,0), (1,0), (1,1) gives 1.
float cross3(Vec2 a, Vec2 b, Vec2 c) { return Vec2::cross(b - a, c - b); }

// Proper or touching intersection of segments ab and cd.
bool segmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d, float eps) {
  // The sign tells on which side of line pq the point r lies. The size is twice the area of the
  // triangle, so eps is an area here and not a distance.
  auto orient = [](Vec2 p, Vec2 q, Vec2 r) { return Vec2::cross(q - p, r - p); };
  float d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
  // A proper crossing: each segment has its ends on opposite sides of the other, by more than eps.
  if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
    return true;
  // A small o puts r near the endless line through p and q; the box test then holds it to the
  // stretch between them. The slack of 1e-7 matters for level or upright segments, whose box has
  // no thickness.
  auto onSeg = [&](Vec2 p, Vec2 q, Vec2 r, float o) {  // r on segment pq
    return std::fabs(o) <= eps && r.x >= std::min(p.x, q.x) - 1e-7f && r.x <= std::max(p.x, q.x) + 1e-7f &&
           r.y >= std::min(p.y, q.y) - 1e-7f && r.y <= std::max(p.y, q.y) + 1e-7f;
  };
  return onSeg(c, d, a, d1) || onSeg(c, d, b, d2) || onSeg(a, b, c, d3) || onSeg(a, b, d, d4);
}

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that
// touches a possible ear blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float eps) {
  float c1 = Vec2::cross(b - a, p - a), c2 = Vec2::cross(c - b, p - b), c3 = Vec2::cross(a - c, p - c);
  return c1 >= -eps && c2 >= -eps && c3 >= -eps;
}

// Expects counter-clockwise points, as a clockwise outline has negative turns and fails. Straight
// runs pass.
bool isConvex(const std::vector<Vec2>& pts, float eps) {
  size_t n = pts.size();
  for (size_t i = 0; i < n; ++i)
    if (cross3(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n]) < -eps) return false;
  return true;
}

}  // namespace

// The points may come in any order. Inner points and those along a hull edge are dropped, and the
// hull comes out counter-clockwise.
bool convexHull(const Vec2* pts, int n, std::vector<Vec2>& hull, std::string* why) {
  hull.clear();
  if (n < 3) return setWhy(why, "fewer than 3 points"), false;
  if (n > kMaxPiecePoints) return setWhy(why, "more than 8 points in a convex piece"), false;
  for (int i = 0; i < n; ++i)
    if (!finite(pts[i])) return setWhy(why, "a point is not a finite number"), false;
  // The same welding and gift wrapping Box2D runs, in the same float arithmetic, so a piece we
  // accept is one it accepts.
  Vec2 ps[kMaxPiecePoints];
  int count = 0;
  // Squared lengths are compared: points 0.002 apart give 4e-6, below 6.25e-6, so the later one is
  // dropped and the first stays.
  const float weld2 = kWeldDistance * kWeldDistance;
  for (int i = 0; i < n; ++i) {
    bool unique = true;
    for (int j = 0; j < count; ++j) {
      Vec2 d = pts[i] - ps[j];
      if (d.x * d.x + d.y * d.y < weld2) {
        unique = false;
        break;
      }
    }
    if (unique) ps[count++] = pts[i];
  }
  if (count < 3) return setWhy(why, "points closer than 0.0025 leave fewer than 3"), false;
  // The rightmost point, the lowest of them on a tie, is sure to be a corner of the hull, so the
  // wrap can start there and end when it comes back.
  int i0 = 0;
  float x0 = ps[0].x;
  for (int i = 1; i < count; ++i) {
    float x = ps[i].x;
    if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
      i0 = i;
      x0 = x;
    }
  }
  int idx[kMaxPiecePoints + 1];
  int m = 0, ih = i0;
  for (int guard = 0;; ++guard) {
    // Rounding could keep the wrap from coming back to i0. This ends it before idx overflows.
    if (m >= kMaxPiecePoints || guard > count) return setWhy(why, "no convex hull"), false;
    idx[m] = ih;
    int ie = 0;
    for (int j = 1; j < count; ++j) {
      // The current point cannot be its own successor, and r would be zero, so j becomes the
      // candidate untested.
      if (ie == ih) {
        ie = j;
        continue;
      }
      Vec2 r = ps[ie] - ps[idx[m]], v = ps[j] - ps[idx[m]];
      float c = r.x * v.y - r.y * v.x;
      // A negative c puts j to the right of the line to the candidate, so j is the better next
      // corner. On a tie the farther point wins, which skips points in the middle of an edge.
      if (c < 0.0f) ie = j;
      if (c == 0.0f && v.x * v.x + v.y * v.y > r.x * r.x + r.y * r.y) ie = j;
    }
    ++m;
    ih = ie;
    if (ie == i0) break;
  }
  // Points on one line wrap to the far end and straight back, which gives m = 2.
  if (m < 3) return setWhy(why, "all points on a line"), false;
  for (int i = 0; i < m; ++i) hull.push_back(ps[idx[i]]);
  // Box2D asserts on an area below float epsilon; keep a margin above it.
  float area = 0;
  Vec2 s = hull[0];
  for (int i = 1; i + 1 < m; ++i) area += 0.5f * Vec2::cross(hull[i] - s, hull[i + 1] - s);
  // Written as a negated comparison so that a NaN area is refused too.
  if (!(area > 1e-6f)) {
    hull.clear();
    return setWhy(why, "too little area"), false;
  }
  return true;
}

// Shoelace sum in double, since float products of large coordinates would lose a small area. A
// counter-clockwise unit square at the origin sums to 2 and returns 1.
float signedArea(const std::vector<Vec2>& pts) {
  double a = 0;
  for (size_t i = 0, n = pts.size(); i < n; ++i) {
    const Vec2& p = pts[i];
    const Vec2& q = pts[(i + 1) % n];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return float(a * 0.5);
}

bool decompose(const std::vector<Vec2>& outline, std::vector<std::vector<Vec2>>& pieces, std::string* why,
               int maxPoints) {
  pieces.clear();
  if (outline.size() > size_t(kMaxOutlinePoints)) return setWhy(why, "more than 1024 points"), false;
  for (auto& p : outline)
    if (!finite(p)) return setWhy(why, "a point is not a finite number"), false;
  if (outline.size() < 3) return setWhy(why, "fewer than 3 points"), false;

  float extent = 0;
  for (auto& p : outline) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
  for (size_t i = 0; i < outline.size(); ++i)
    extent = std::max(extent, Vec2::distance(outline[i], outline[(i + 1) % outline.size()]));
  if (!(extent > 0)) return setWhy(why, "all points the same"), false;
  // Lengths grow with the extent and cross products with its square, so the tolerances do too. An
  // extent of 10 gives 1e-5 for both.
  const float distEps = extent * 1e-6f;
  const float crossEps = extent * extent * 1e-7f;

  // Drop repeated points, then points on a straight run, until nothing changes.
  std::vector<Vec2> pts;
  for (auto& p : outline)
    if (pts.empty() || Vec2::distance(p, pts.back()) > distEps) pts.push_back(p);
  while (pts.size() > 1 && Vec2::distance(pts.front(), pts.back()) <= distEps) pts.pop_back();
  for (bool changed = true; changed && pts.size() >= 3;) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      size_t n = pts.size();
      Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
      // The middle one of (0,0), (1,0), (2,0) has cross 0 and dot 1 and is dropped. Where the
      // outline doubles back the dot is negative and the point stays.
      if (std::fabs(Vec2::cross(b - a, c - b)) <= crossEps && Vec2::dot(b - a, c - b) >= 0) {
        pts.erase(pts.begin() + long(i));
        changed = true;
        // At i = 0 this wraps round, and the loop's ++i brings it back to 0; unsigned arithmetic
        // allows that.
        --i;
      }
    }
  }
  if (pts.size() < 3) return setWhy(why, "the points lie on a line"), false;

  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbouring edges share a point
      // Touching counts as crossing, so two lobes that share a corner point are refused as well.
      if (segmentsMeet(pts[i], pts[(i + 1) % n], pts[j], pts[(j + 1) % n], crossEps))
        return setWhy(why, "the outline crosses itself"), false;
    }
  float area = signedArea(pts);
  if (std::fabs(area) <= extent * extent * 1e-6f) return setWhy(why, "the outline has no area"), false;
  // The convexity and ear tests below read a left turn as convex, so the ring must run
  // counter-clockwise from here on.
  if (area < 0) std::reverse(pts.begin(), pts.end());

  if (int(n) <= maxPoints && isConvex(pts, crossEps)) {
    pieces.push_back(pts);
    return true;
  }

  // Ear clipping on indices.
  std::vector<int> ring(n);
  for (size_t i = 0; i < n; ++i) ring[i] = int(i);
  std::vector<std::vector<int>> polys;
  // Each round cuts off one corner, so n points end as n - 2 triangles: 10 points give 7 here and
  // the last ring makes 8. The ring holds indices, so shared edges can later be matched exactly.
  while (ring.size() > 3) {
    size_t m = ring.size();
    bool clipped = false;
    for (size_t i = 0; i < m; ++i) {
      int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      Vec2 a = pts[ia], b = pts[ib], c = pts[ic];
      if (Vec2::cross(b - a, c - b) <= crossEps) continue;  // reflex or flat corner
      bool empty = true;
      // Another ring point inside the triangle would mean that the cut from a to c leaves the
      // outline.
      for (size_t k = 0; k < m && empty; ++k) {
        int ik = ring[k];
        if (ik == ia || ik == ib || ik == ic) continue;
        if (insideTriangle(pts[ik], a, b, c, crossEps)) empty = false;
      }
      if (!empty) continue;
      polys.push_back({ia, ib, ic});
      ring.erase(ring.begin() + long(i));
      clipped = true;
      break;
    }
    // In exact arithmetic a simple polygon has an ear to cut, but the tolerances can reject them
    // all. Without this return the loop would never end.
    if (!clipped) return setWhy(why, "the outline cannot be split (nearly degenerate)"), false;
  }
  polys.push_back(ring);

  // Merge pieces across shared diagonals while the result stays convex and small enough.
  auto toPoints = [&](const std::vector<int>& ids) {
    std::vector<Vec2> out;
    for (int id : ids) out.push_back(pts[id]);
    return out;
  };
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t p = 0; p < polys.size() && !merged; ++p)
      for (size_t q = p + 1; q < polys.size() && !merged; ++q) {
        auto& P = polys[p];
        auto& Q = polys[q];
        // The two shared points count once: pieces of 5 and 5 join to 8, which still fits a limit
        // of 8.
        if (P.size() + Q.size() - 2 > size_t(maxPoints)) continue;
        for (size_t i = 0; i < P.size() && !merged; ++i) {
          int u = P[i], v = P[(i + 1) % P.size()];
          // Both pieces run counter-clockwise, so an edge u to v in P appears as v to u in Q.
          auto it = std::find(Q.begin(), Q.end(), v);
          if (it == Q.end()) continue;
          size_t j = size_t(it - Q.begin());
          if (Q[(j + 1) % Q.size()] != u) continue;
          // P runs ... u v ...; Q runs ... v u ...: walk P from v round to u, then Q past u back to v.
          std::vector<int> joined;
          // With P = 0 1 2 and Q = 0 2 3 the shared edge has u = 2 and v = 0. P gives 0 1 2, Q
          // adds 3, and the result is 0 1 2 3.
          for (size_t k = 0; k < P.size(); ++k) joined.push_back(P[(i + 1 + k) % P.size()]);
          for (size_t k = 2; k < Q.size(); ++k) joined.push_back(Q[(j + k) % Q.size()]);
          if (!isConvex(toPoints(joined), crossEps)) continue;
          P = std::move(joined);
          // Erasing shifts the later pieces, so merged stops the inner loops and the search starts
          // again. P stays valid because q is greater than p.
          polys.erase(polys.begin() + long(q));
          merged = true;
        }
      }
  }
  for (auto& ids : polys) pieces.push_back(toPoints(ids));
  return true;
}

}  // namespace eng::polygon
