#pragma once
/// The physics world of a scene (scene.service<PhysicsWorld>()): one Box2D world stepped at the
/// fixed step. Each step: apply transforms moved by game code and pending moves, push force
/// areas, step, write body poses back to the Transforms (parents first), break overloaded
/// joints, then deliver contact, trigger and joint-break hooks gathered during the step.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Physics2D.h"

namespace eng {

struct PhysicsWorldImpl;

class PhysicsWorld : public SceneService {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Before the other services: they see this step's poses.
  int order() const override { return -100; }
  /// Applies physics fields that were changed directly (console, loading into a live object).
  void beginFrame() override;
  void physicsStep(float h) override;

  Scene& scene() const;
  Vec2 gravity() const;
  void setGravity(Vec2 g);
  /// Applies transforms moved by game code to bodies and shapes now (queries do this first).
  void syncTransforms();
  /// True inside the Box2D step, when the world refuses changes.
  bool locked() const;
  /// Physics steps run so far.
  long stepCount() const;

  bool layersCollide(int a, int b) const;
  void setLayersCollide(int a, int b, bool collide);
  uint32_t layerCollisionMask(int layer) const;
  void ignoreCollision(Collider& a, Collider& b, bool ignore);
  bool isIgnoringCollision(const Collider& a, const Collider& b) const;

  std::vector<Collider*> overlapPointAll(Vec2 p, uint32_t layerMask, bool hitTriggers);
  std::vector<Collider*> overlapCircleAll(Vec2 center, float radius, uint32_t layerMask, bool hitTriggers);
  std::vector<Collider*> overlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask, bool hitTriggers);
  std::vector<Collider*> overlapCollider(const Collider& c, const ContactFilter2D& filter);
  RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask, bool hitTriggers);
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                       bool hitTriggers);

  /// The console's `bodies`: bodies by type and how many are awake.
  std::string describeBodies() const;

  PhysicsWorldImpl& impl() { return *impl_; }
  const PhysicsWorldImpl& impl() const { return *impl_; }

 private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace eng
