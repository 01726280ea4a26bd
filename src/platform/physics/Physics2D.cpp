/*
 * Gives static access to a scene's physics: each call finds a PhysicsWorld and forwards to it, and
 * nothing is stored here. Forms without a scene or collider use Scene::active(); when there is
 * none, queries and setters log a warning and return empty or do nothing, while the plain getters
 * quietly answer a default. Forms given a scene or a collider go straight to that scene's world,
 * whichever scene is active. overlapPoint and linecast have no query of their own in the world and
 * are built from overlapPointAll and raycast.
 */
#include "platform/physics/Physics2D.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace eng {

PhysicsWorld* Physics2D::world() {
  Scene* s = Scene::active();
  return s ? &s->service<PhysicsWorld>() : nullptr;
}
PhysicsWorld& Physics2D::world(Scene& s) { return s.service<PhysicsWorld>(); }

namespace {
PhysicsWorld* activeWorld(const char* what) {
  PhysicsWorld* w = Physics2D::world();
  if (!w) Log::warn(std::string("Physics2D::") + what + ": no active scene");
  return w;
}
}  // namespace

// Without an active scene this answers (0, -9.8), the same value a new world starts with.
Vec2 Physics2D::gravity() {
  PhysicsWorld* w = world();
  return w ? w->gravity() : Vec2{0, -9.8f};
}
void Physics2D::setGravity(Vec2 g) {
  if (auto* w = activeWorld("setGravity")) w->setGravity(g);
}

// Also false when there is no active scene, so false alone does not prove that the two layers were
// switched off.
bool Physics2D::layersCollide(int a, int b) {
  PhysicsWorld* w = world();
  return w && w->layersCollide(a, b);
}
void Physics2D::ignoreLayerCollision(int a, int b, bool ignore) {
  // The world's setter asks whether the layers collide, the opposite sense, hence the negation.
  if (auto* w = activeWorld("ignoreLayerCollision")) w->setLayersCollide(a, b, !ignore);
}
uint32_t Physics2D::layerCollisionMask(int layer) {
  PhysicsWorld* w = world();
  return w ? w->layerCollisionMask(layer) : 0u;
}
// The world comes from a's scene alone; b's scene is not looked at.
void Physics2D::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  a.scene().service<PhysicsWorld>().ignoreCollision(a, b, ignore);
}
bool Physics2D::isIgnoringCollision(const Collider& a, const Collider& b) {
  return a.scene().service<PhysicsWorld>().isIgnoringCollision(a, b);
}

Collider* Physics2D::overlapPoint(Vec2 p, uint32_t m, bool t) {
  auto* w = activeWorld("overlapPoint");
  return w ? overlapPoint(w->scene(), p, m, t) : nullptr;
}
Collider* Physics2D::overlapPoint(Scene& s, Vec2 p, uint32_t m, bool t) {
  auto all = world(s).overlapPointAll(p, m, t);
  // The world sorts its results by collider serial, so the front is the lowest serial, not the
  // nearest or topmost collider.
  return all.empty() ? nullptr : all.front();
}
std::vector<Collider*> Physics2D::overlapPointAll(Vec2 p, uint32_t m, bool t) {
  auto* w = activeWorld("overlapPointAll");
  return w ? w->overlapPointAll(p, m, t) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics2D::overlapPointAll(Scene& s, Vec2 p, uint32_t m, bool t) {
  return world(s).overlapPointAll(p, m, t);
}
std::vector<Collider*> Physics2D::overlapCircleAll(Vec2 c, float r, uint32_t m, bool t) {
  auto* w = activeWorld("overlapCircleAll");
  return w ? w->overlapCircleAll(c, r, m, t) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics2D::overlapCircleAll(Scene& s, Vec2 c, float r, uint32_t m, bool t) {
  return world(s).overlapCircleAll(c, r, m, t);
}
std::vector<Collider*> Physics2D::overlapBoxAll(Vec2 c, Vec2 size, float a, uint32_t m, bool t) {
  auto* w = activeWorld("overlapBoxAll");
  return w ? w->overlapBoxAll(c, size, a, m, t) : std::vector<Collider*>{};
}
std::vector<Collider*> Physics2D::overlapBoxAll(Scene& s, Vec2 c, Vec2 size, float a, uint32_t m, bool t) {
  return world(s).overlapBoxAll(c, size, a, m, t);
}
std::vector<Collider*> Physics2D::overlapCollider(const Collider& c, const ContactFilter2D& f) {
  return c.scene().service<PhysicsWorld>().overlapCollider(c, f);
}
RaycastHit2D Physics2D::raycast(Vec2 o, Vec2 d, float dist, uint32_t m, bool t) {
  auto* w = activeWorld("raycast");
  return w ? w->raycast(o, d, dist, m, t) : RaycastHit2D{};
}
RaycastHit2D Physics2D::raycast(Scene& s, Vec2 o, Vec2 d, float dist, uint32_t m, bool t) {
  return world(s).raycast(o, d, dist, m, t);
}
std::vector<RaycastHit2D> Physics2D::raycastAll(Vec2 o, Vec2 d, float dist, uint32_t m, bool t) {
  auto* w = activeWorld("raycastAll");
  return w ? w->raycastAll(o, d, dist, m, t) : std::vector<RaycastHit2D>{};
}
std::vector<RaycastHit2D> Physics2D::raycastAll(Scene& s, Vec2 o, Vec2 d, float dist, uint32_t m, bool t) {
  return world(s).raycastAll(o, d, dist, m, t);
}
RaycastHit2D Physics2D::linecast(Vec2 a, Vec2 b, uint32_t m, bool t) {
  auto* w = activeWorld("linecast");
  return w ? linecast(w->scene(), a, b, m, t) : RaycastHit2D{};
}
RaycastHit2D Physics2D::linecast(Scene& s, Vec2 a, Vec2 b, uint32_t m, bool t) {
  // The world divides the direction by its length, so b - a need not be unit: from (0,0) to (3,4)
  // the ray is 5 long and ends at b. When a equals b the ray has no length and becomes a point
  // query.
  return world(s).raycast(a, b - a, Vec2::distance(a, b), m, t);
}

}  // namespace eng
