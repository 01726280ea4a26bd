#pragma once
/// Small value types and helpers used everywhere: vectors, colours, rectangles, angle maths.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  constexpr float sqrLength() const { return x * x + y * y; }
  Vec2 normalized() const { float l = length(); return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{}; }
  static constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float distance(Vec2 a, Vec2 b) { return (a - b).length(); }
  static constexpr Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  /// Rotates by an angle in degrees, counter-clockwise.
  Vec2 rotated(float deg) const {
    float c = std::cos(deg * kDeg2Rad), s = std::sin(deg * kDeg2Rad);
    return {x * c - y * s, x * s + y * c};
  }
  /// Signed angle in degrees from +x.
  float angle() const { return std::atan2(y, x) * kRad2Deg; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  static constexpr Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

/// 8-bit RGBA pixel as stored in textures.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32&) const = default;
  static Color32 from(Color c) {
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
  }
  constexpr Color toColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + w && p.y <= y + h; }
  constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
  constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
inline float clamp01(float v) { return std::clamp(v, 0.f, 1.f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float inverseLerp(float a, float b, float v) { return a == b ? 0.f : clamp01((v - a) / (b - a)); }
/// The smoothstep ease: u^2 (3 - 2u) with u clamped to [0, 1]. Interface animations ease with it.
inline float smoothStep01(float u) {
  u = clamp01(u);
  return u * u * (3.f - 2.f * u);
}
/// The square root of smoothstep, clamped to [0, 1]: leaves the start fast and settles gently
/// (the sliding panels).
inline float sqrtSmoothStep01(float u) { return std::clamp(std::sqrt(smoothStep01(u)), 0.f, 1.f); }
/// Smoothstep with edges, as in shaders: 0 at or below e0, 1 at or above e1.
inline float smoothStepEdges(float e0, float e1, float x) { return smoothStep01((x - e0) / (e1 - e0)); }
/// Hermite ease between from and to for t in 0..1.
inline float smoothStep(float from, float to, float t) {
  t = smoothStep01(t);
  return to * t + from * (1.f - t);
}
/// A float as an int, truncated toward zero and clamped into [lo, hi] (NaN gives lo): a value from
/// a file or a sum far out of range never reaches the float-to-int conversion, whose overflow is
/// undefined.
inline int toInt(float v, int lo = -(1 << 30), int hi = 1 << 30) {
  if (!(v > float(lo))) return lo;
  if (!(v < float(hi))) return hi;
  return static_cast<int>(v);
}
/// The same, rounded down.
inline int floorToInt(float v, int lo = -(1 << 30), int hi = 1 << 30) { return toInt(std::floor(v), lo, hi); }
/// The same, rounded up.
inline int ceilToInt(float v, int lo = -(1 << 30), int hi = 1 << 30) { return toInt(std::ceil(v), lo, hi); }
/// The same, rounded to the nearest.
inline int roundToInt(float v, int lo = -(1 << 30), int hi = 1 << 30) { return toInt(std::round(v), lo, hi); }
/// t wrapped into [0, length).
inline float repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.f, length); }
/// Shortest difference between two angles in degrees, in (-180, 180].
inline float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.f);
  if (d > 180.f) d -= 360.f;
  return d;
}
/// Angle in degrees wrapped into [0, 360).
inline float normalizeAngle(float a) {
  float r = std::fmod(a, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f) r -= 360.f;
  return r;
}
inline float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float sign(float v) { return v >= 0 ? 1.f : -1.f; }
inline bool approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-30f);
}
}  // namespace mathf

/// A 2D affine transform: columns (a, b) for the x and y axes and t for the origin.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // | a c tx |  | b d ty |
  static Affine2 trs(Vec2 t, float deg, Vec2 s) {
    float cs = std::cos(deg * kDeg2Rad), sn = std::sin(deg * kDeg2Rad);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vec2 point(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  float det() const { return a * d - b * c; }
  Affine2 inverse() const {
    float dt = det();
    if (std::fabs(dt) < 1e-12f) return {};
    float ia = d / dt, ib = -b / dt, ic = -c / dt, id = a / dt;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace eng
