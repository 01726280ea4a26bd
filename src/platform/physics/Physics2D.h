#pragma once
/// Scene-wide physics: gravity, the layer collision matrix, per-pair ignores and the queries.
/// Every function works on the given scene, or on Scene::active() in the forms without one.
/// Queries first apply transforms moved by game code, so they see objects where they are now.
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"

namespace eng {

class Scene;
class Collider;
class PhysicsWorld;

/// Every layer (bit i = layer i).
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
/// Objects on this layer collide with nothing, not even each other.
constexpr int kNoCollisionLayer = 31;

struct RaycastHit2D {
  Collider* collider = nullptr;
  Vec2 point;
  /// Surface normal at the hit (zero for a ray of no length).
  Vec2 normal;
  float distance = 0;
  /// distance / the ray's length.
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

struct ContactFilter2D {
  uint32_t layerMask = kAllLayers;
  bool useTriggers = true;
  /// True when a collider on that layer passes the filter.
  bool passes(int layer, bool isTrigger) const {
    return ((layerMask >> layer) & 1u) && (useTriggers || !isTrigger);
  }
};

/// A contact filter in scene files: {"layerMask": bits, "useTriggers": bool}; a member of the
/// wrong kind keeps its value.
template <>
struct FieldTraits<ContactFilter2D> {
  static Json write(const ContactFilter2D& f, FieldWriter&) {
    return Json{{"layerMask", f.layerMask}, {"useTriggers", f.useTriggers}};
  }
  static bool read(ContactFilter2D& f, const Json& j, FieldReader& r) {
    if (!j.is_object()) return false;
    if (auto it = j.find("layerMask"); it != j.end()) FieldTraits<uint32_t>::read(f.layerMask, *it, r);
    if (auto it = j.find("useTriggers"); it != j.end() && it->is_boolean()) f.useTriggers = it->get<bool>();
    return true;
  }
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The physics world of a scene (made on first use); null when there is no active scene.
  static PhysicsWorld* world();
  static PhysicsWorld& world(Scene& s);

  static Vec2 gravity();
  static void setGravity(Vec2 g);

  /// Whether colliders on layers a and b collide (layer 31 collides with nothing).
  static bool layersCollide(int a, int b);
  /// Switches collision between two layers on or off (both directions); layer 31 stays off.
  static void ignoreLayerCollision(int a, int b, bool ignore = true);
  /// Layers (bit per layer) that this layer collides with.
  static uint32_t layerCollisionMask(int layer);
  /// Switches collision between two colliders off or on. A pair switched off while touching
  /// stays in contact (passing through) until the shapes stop overlapping.
  static void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool isIgnoringCollision(const Collider& a, const Collider& b);

  // ---- queries (results in collider creation order unless said otherwise) ----
  /// The first collider containing the point.
  static Collider* overlapPoint(Vec2 p, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static Collider* overlapPoint(Scene& s, Vec2 p, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Every collider containing the point.
  static std::vector<Collider*> overlapPointAll(Vec2 p, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static std::vector<Collider*> overlapPointAll(Scene& s, Vec2 p, uint32_t layerMask = kAllLayers,
                                                bool hitTriggers = true);
  /// Every collider overlapping the circle.
  static std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                                                 bool hitTriggers = true);
  static std::vector<Collider*> overlapCircleAll(Scene& s, Vec2 center, float radius,
                                                 uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Every collider overlapping the box (size, turned by angle degrees about its centre).
  static std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask = kAllLayers,
                                              bool hitTriggers = true);
  static std::vector<Collider*> overlapBoxAll(Scene& s, Vec2 center, Vec2 size, float angle,
                                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Every other collider overlapping this one that passes the filter (colliders of the same
  /// body are left out).
  static std::vector<Collider*> overlapCollider(const Collider& c, const ContactFilter2D& filter = {});
  /// Nearest hit along a ray (direction need not be unit). A ray starting inside a collider does
  /// not hit that collider; a ray of no length (distance 0 or a zero direction) is a point query.
  static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static RaycastHit2D raycast(Scene& s, Vec2 origin, Vec2 direction, float distance = kInfinity,
                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Every collider the ray hits (nearest hit of each), sorted by distance.
  static std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static std::vector<RaycastHit2D> raycastAll(Scene& s, Vec2 origin, Vec2 direction, float distance = kInfinity,
                                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  /// Nearest hit on the segment from a to b.
  static RaycastHit2D linecast(Vec2 a, Vec2 b, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static RaycastHit2D linecast(Scene& s, Vec2 a, Vec2 b, uint32_t layerMask = kAllLayers, bool hitTriggers = true);
};

}  // namespace eng
