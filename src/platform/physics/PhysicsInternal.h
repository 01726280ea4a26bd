#pragma once
// Shared by the physics sources only: the Box2D side of the world. Nothing outside
// src/platform/physics includes this file, but for the benchmark that mirrors the world in raw
// Box2D to measure what the layer costs.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Effectors.h"
#include "platform/physics/Joints.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace eng {

namespace phys {
inline b2Vec2 b2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 vec(b2Vec2 v) { return {v.x, v.y}; }
inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline Collider* colliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
inline Rigidbody2D* bodyOf(const b2Body* b) {
  return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}
inline Joint* jointOf(const b2Joint* j) {
  return reinterpret_cast<Joint*>(const_cast<b2Joint*>(j)->GetUserData().pointer);
}
inline uint64_t pairKey(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32) | b : (uint64_t(b) << 32) | a;
}
/// Rotation and translation of a world pose, no scale (the frame of a Box2D body).
inline Affine2 frameOf(Vec2 pos, float deg) { return Affine2::trs(pos, deg, {1, 1}); }
}  // namespace phys

struct PhysicsWorldImpl : b2ContactListener, b2ContactFilter, b2DestructionListener {
  PhysicsWorldImpl(PhysicsWorld& self, Scene& scene);
  ~PhysicsWorldImpl() override;

  PhysicsWorld& self;
  Scene& scene;
  b2World world;
  b2Body* ground = nullptr;  // what joints without a connected body hold on to
  uint32_t layerMasks[32];
  std::unordered_set<uint64_t> ignored;

  // ---- contact pairs, per collider pair (a capsule's three pieces make one pair) ----
  struct Pair {
    Ref<Collider> lo, hi;         // lo has the lower serial
    Collider *loRaw = nullptr, *hiRaw = nullptr;  // valid while the pair exists
    std::vector<b2Contact*> contacts;  // touching contacts of the pair
    uint64_t serial = 0;
    long beganStep = -1;
    bool trigger = false;
    bool blocked = false;  // collision switched off while touching: passes through until apart
  };
  std::map<uint64_t, Pair> pairs;  // ordered, so stay hooks run in a fixed order
  uint64_t pairSerial = 0;
  int blockedCount = 0;
  std::unordered_set<b2Contact*> lateRejects;  // began while its pair is switched off

  enum class EventKind { Begin, End };
  struct Event {
    EventKind kind;
    bool trigger;
    uint64_t key, pairSerial;
    Ref<Collider> lo, hi;
    Vec2 relVel;  // hi's body velocity minus lo's
  };
  std::vector<Event> events;
  struct Solved {
    b2Contact* contact;
    b2ContactImpulse impulse;
  };
  std::vector<Solved> solved;  // this step's time-of-impact impulse reports, newest last
  struct Stay {
    uint64_t key, serial;
    Ref<Collider> lo, hi;
    bool trigger;
    Pair* pair;  // the pair's node, good while no pair has been erased since (pairErasures)
  };
  uint64_t pairErasures = 0;
  std::vector<Stay> stays;  // scratch: pairs whose objects hear stay
  // Reports being delivered whose points are not worked out yet: whatever would change what they
  // read (a contact ending or joining its pair, a shape resized in place) works them out first.
  std::vector<const ContactPoints*> openContacts;
  void settleContacts() {
    for (const ContactPoints* c : openContacts) c->get();
  }
  /// A contact stay for this side would reach no listener: its body rests and every listener
  /// has nothing to do at rest (RestingStays).
  static bool restingIdle(const Collider& c);

  // ---- registries ----
  std::vector<Rigidbody2D*> bodies;  // every Rigidbody2D with a b2Body, parents before children
  bool bodyOrderDirty = false;
  // Bodies the write-back walks: those not static, and static ones a parent body carries; in the
  // order of bodies. Rebuilt after the order or a body type changed.
  std::vector<Rigidbody2D*> movers;
  bool moversDirty = true;
  uint64_t sortedParentEdits = ~0ull, scannedLayerEdits = ~0ull;
  std::vector<Collider*> colliders;  // attached colliders
  // Whether any collider's objects have stay hooks, and the edits of component lists and of the
  // collider list it was worked out from: it is read again only when one of those changed.
  uint64_t colliderEdits = 0, heardColliderEdits = ~0ull, heardComponentEdits = ~0ull;
  bool anyStayListener = false;
  // Colliders and joints mirror their fields into Box2D; beginFrame compares them only when a
  // field may have been written since (see FieldVisitor::touches), a change was refused during a
  // step, the lists changed, or a joint is waiting to be made.
  uint64_t polledTouches = ~0ull, polledColliderEdits = ~0ull;
  mutable bool pollPending = true;
  std::vector<Joint*> joints;        // enabled joints
  std::vector<Effector2D*> effectors;
  struct StaticBody {
    b2Body* body = nullptr;
    int refs = 0;
  };
  std::unordered_map<GameObject*, StaticBody> statics;  // private bodies of objects with no Rigidbody2D
  std::vector<Ref<GameObject>> dirty;
  std::unordered_set<uint64_t> dirtyIds;
  std::vector<Ref<Rigidbody2D>> pendingMoves;
  std::vector<Ref<Rigidbody2D>> halfKicks;
  std::vector<Ref<Joint>> broken;
  long step = 0;
  bool stepping = false, dispatching = false;
  float lastH = 0.02f;

  // ---- Box2D callbacks (record only; the game hears about them after the step) ----
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  void BeginContact(b2Contact* c) override;
  /// Counts a touching contact into its pair (a new pair queues a begin).
  void beginPair(b2Contact* c);
  /// A contact left out while its pair was switched off joins its pair once allowed again.
  void reconsider(b2Contact* c);
  void EndContact(b2Contact* c) override;
  void PreSolve(b2Contact* c, const b2Manifold* old) override;
  /// Keeps the step's impulses: a landing caught by the time-of-impact pass has them only here.
  void PostSolve(b2Contact* c, const b2ContactImpulse* impulse) override;
  void SayGoodbye(b2Joint* j) override;
  void SayGoodbye(b2Fixture* f) override;

  // ---- filter ----
  bool layersAllow(const Collider& a, const Collider& b) const;
  /// True when a joint with collision off joins the two bodies.
  static bool jointBlocks(b2Body* a, b2Body* b);
  /// Re-runs the filter on a collider's contacts after one of its inputs changed.
  void refilter(Collider& c);
  /// Re-runs the filter on every contact between two bodies (joint collision switched).
  void refilterBodies(b2Body* a, b2Body* b);

  // ---- bodies ----
  b2Body* acquireStatic(GameObject& o);
  void releaseStatic(GameObject& o);
  void addBody(Rigidbody2D& rb);
  void removeBody(Rigidbody2D& rb);
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void removeJoint(Joint& j);
  void markDirty(GameObject& o);
  static void movedHook(GameObject& o);

  // ---- the step ----
  void sortBodies();
  void buildMovers();
  void applyDirty();
  void scanLayers();
  void applyMoves();
  void applyEffectors();
  void writeBack();
  void checkBreaks();
  void dispatch();
  void deliver(const Event& e);
  void deliverSide(Collider& mine, Collider* other, EventKind kind, bool trigger, bool stay, Vec2 relVel,
                   const Pair* pair);
  void buildPendingJoints();

  Vec2 velocityOf(const Collider* c) const;
  /// Reads which stay hooks the collider's object and its body's object have (into listenMask_:
  /// 1 contact, 2 trigger); true when any.
  static bool hearsStay(const Collider& c);
  /// The collider's stay listeners, read again first if any component list changed since.
  static const std::vector<Collider::StayListener>& stayListenersOf(const Collider& c);
  /// Calls the stay hooks (bit 1 contact, 2 trigger) on one of the collider's objects.
  template <class Call>
  static void callStayHooks(const Collider& c, bool onBody, uint8_t bit, Call&& call);
  /// A contact stay listener that is on (and, when atRest, has something to do at rest).
  static bool anyStayHook(const Collider& c, bool atRest);
  bool canChange(const char* what) const;
};

/// What a contact report's points are worked out from when a hook first reads them.
struct PendingContacts {
  PhysicsWorldImpl* world = nullptr;
  const PhysicsWorldImpl::Pair* pair = nullptr;
  const Collider* mine = nullptr;
  Collider* other = nullptr;
  bool stay = false;
  const b2Body* bodies[2] = {nullptr, nullptr};
  b2Transform poses[2];
  const b2Transform& poseOf(const b2Body* b) const {
    return b == bodies[0] ? poses[0] : (b == bodies[1] ? poses[1] : b->GetTransform());
  }
  static void fill(const void* source, std::vector<ContactPoint2D>& out);
};

}  // namespace eng
