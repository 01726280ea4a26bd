/*
 * Runs one scene's Box2D world: feeds it the game's transforms and settings, steps it, and tells
 * components what touched. The Box2D callbacks only record pairs, events and impulses; after the
 * step physicsStep writes poses back, finds overloaded joints, and dispatch then runs the game's
 * hooks. Contacts are counted per collider pair, so colliders of several fixtures give one begin
 * and one end. Objects moved by game code are queued by movedHook and applied before the next step
 * or query. Hooks may change nearly anything, so delivery holds Refs and checks them again before
 * each use.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Idle.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/RestingStays.h"

namespace eng {

using namespace phys;

namespace {
// A ray may be asked for with infinite length, but Box2D needs a finite end point, so longer rays
// are cut to this many units.
constexpr float kMaxRayLength = 10000.f;

template <class F>
struct QueryCallback : b2QueryCallback {
  F* fn;
  bool ReportFixture(b2Fixture* f) override { return (*fn)(f); }
};
template <class F>
void queryAABB(b2World& w, const b2AABB& box, F fn) {
  QueryCallback<F> cb;
  // Points at the by-value parameter, which lives until QueryAABB returns. The functor returns
  // true to go on with the next fixture.
  cb.fn = &fn;
  w.QueryAABB(&cb, box);
}

// The layer is read from the object itself, not from the collider's cachedLayer_, so a query sees
// a layer change before scanLayers has run.
bool passes(const b2Fixture* f, uint32_t mask, bool triggers) {
  Collider* c = colliderOf(f);
  if (!c) return false;
  if (!((mask >> c->gameObject().layer()) & 1u)) return false;
  return triggers || !f->IsSensor();
}

// Whatever found a collider may act on its object next: a resting object wakes.
void wakeFound(const Collider* c) {
  if (!c || Idle::parkedCount() == 0) return;
  Idle::wake(c->gameObject());
  // The body can sit on another object than the collider, and then that object has to wake too.
  if (Rigidbody2D* rb = c->attachedRigidbody(); rb && &rb->gameObject() != &c->gameObject())
    Idle::wake(rb->gameObject());
}

// Box2D reports fixtures, so a collider with several of them can be in the list more than once.
// Sorting by serial puts the repeats side by side, as std::unique needs, and gives an order that
// does not depend on Box2D's tree.
void sortUnique(std::vector<Collider*>& v) {
  std::sort(v.begin(), v.end(), [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
  v.erase(std::unique(v.begin(), v.end()), v.end());
  for (Collider* c : v) wakeFound(c);
}

b2Transform identity() {
  b2Transform t;
  t.SetIdentity();
  return t;
}
}  // namespace

// ---------------------------------------------------------------- impl

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& s, Scene& sc) : self(s), scene(sc), world(b2Vec2(0, -9.8f)) {
  // Bit b of layerMasks[a] says that a collides with b. Layers 0 to 30 start as 0x7FFFFFFF and
  // layer 31 as 0, so layer 31 is off in both its row and its column.
  for (int i = 0; i < 32; ++i) layerMasks[i] = i == kNoCollisionLayer ? 0u : ~(1u << kNoCollisionLayer);
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetDestructionListener(this);
  world.SetAllowSleeping(true);
  b2BodyDef gd;
  ground = world.CreateBody(&gd);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
  // Components that outlive the world (they should not) must not touch freed Box2D objects.
  for (Rigidbody2D* rb : bodies) {
    rb->body_ = nullptr;
    rb->world_ = nullptr;
    rb->colliders_.clear();
  }
  for (Collider* c : colliders) {
    c->fixtures_.clear();
    c->body_ = nullptr;
    c->rb_ = nullptr;
    c->world_ = nullptr;
    c->registered_ = false;
  }
  for (Joint* j : joints) {
    j->joint_ = nullptr;
    j->world_ = nullptr;
    j->registered_ = false;
  }
  for (Effector2D* e : effectors) e->registered_ = false;
  // Members are destroyed in reverse order, so pairs and events go before the world does. With the
  // listeners detached, the world has no way to call back into them.
  world.SetContactListener(nullptr);
  world.SetDestructionListener(nullptr);
}

// Box2D locks its world while it steps and allows no structural change then. A refusal marks a
// poll as pending, which keeps the next beginFrame from returning early.
bool PhysicsWorldImpl::canChange(const char* what) const {
  if (!world.IsLocked()) return true;
  pollPending = true;  // the settings stay as asked: the next frame applies them
  Log::error(std::string("Physics: ") + what + " refused during the physics step");
  return false;
}

// ---- filter ----

bool PhysicsWorldImpl::layersAllow(const Collider& a, const Collider& b) const {
  // Reading one row is enough because setLayersCollide writes both halves of the matrix. The
  // layers are used as index and shift, so they must be in 0 to 31.
  int la = a.gameObject().layer(), lb = b.gameObject().layer();
  if (!((layerMasks[la] >> lb) & 1u)) return false;
  return ignored.empty() || !ignored.count(pairKey(a.serial_, b.serial_));
}

// One joint with collision off is enough to block the two bodies, even when another joint between
// them allows it. Box2D joints without a component behind them do not count.
bool PhysicsWorldImpl::jointBlocks(b2Body* a, b2Body* b) {
  for (b2JointEdge* je = a->GetJointList(); je; je = je->next)
    if (je->other == b)
      if (Joint* j = jointOf(je->joint); j && !j->enableCollision()) return true;
  return false;
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  if (!a || !b || a == b) return false;
  // Comes before the exception for pairs in contact below: a blocking joint parts even a touching
  // pair, while the layer and ignore rules let it stay until the shapes separate.
  if (jointBlocks(fa->GetBody(), fb->GetBody())) return false;
  if (layersAllow(*a, *b)) return true;
  // A pair in contact keeps its contacts until the shapes part, whatever the filter says now.
  return pairs.count(pairKey(a->serial_, b->serial_)) > 0;
}

// Has Box2D filter the collider's contacts again and brings the records in line with the rules of
// now. A rejected contact may join its pair, and a touching pair whose layers were just switched
// off becomes blocked: ShouldCollide keeps its contact, PreSolve stops it from pushing.
void PhysicsWorldImpl::refilter(Collider& c) {
  for (b2Fixture* f : c.fixtures_) f->Refilter();
  for (b2Fixture* f : c.fixtures_)
    for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
      b2Contact* k = ce->contact;
      // The contact list belongs to the body, so contacts of its other fixtures turn up as well.
      // Those give a null here and are skipped.
      b2Fixture* o = k->GetFixtureA() == f ? k->GetFixtureB() : (k->GetFixtureB() == f ? k->GetFixtureA() : nullptr);
      if (!o) continue;
      Collider* oc = colliderOf(o);
      if (!oc) continue;
      reconsider(k);
      auto it = pairs.find(pairKey(c.serial_, oc->serial_));
      if (it == pairs.end()) continue;
      bool nb = !layersAllow(c, *oc);
      // blockedCount moves only when the flag flips, so it stays equal to the number of blocked
      // pairs even if a collider of several fixtures meets the same pair more than once.
      if (nb != it->second.blocked) {
        it->second.blocked = nb;
        blockedCount += nb ? 1 : -1;
      }
    }
}

void PhysicsWorldImpl::refilterBodies(b2Body* a, b2Body* b) {
  if (!a || !b) return;
  // Every contact between the two bodies has a fixture on a, so flagging a's fixtures reaches them
  // all.
  for (b2Fixture* f = a->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  if (a->GetFixtureList() == nullptr)
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
  // A contact refused because of the joint may be allowed now that the joint's setting has
  // changed.
  if (!lateRejects.empty())
    for (b2ContactEdge* ce = a->GetContactList(); ce; ce = ce->next)
      if (ce->other == b) reconsider(ce->contact);
}

// ---- contact recording ----

Vec2 PhysicsWorldImpl::velocityOf(const Collider* c) const {
  // Only the linear velocity of the body is used, without the part its spin adds at the contact
  // point. A missing or detached collider counts as standing still.
  if (!c || !c->body_) return {};
  return vec(c->body_->GetLinearVelocity());
}

void PhysicsWorldImpl::BeginContact(b2Contact* c) {
  Collider* a = colliderOf(c->GetFixtureA());
  Collider* b = colliderOf(c->GetFixtureB());
  if (!a || !b) return;
  // Only a new pair can be refused. Once a pair is recorded, further contacts of it are counted
  // whatever the filter says, so that its begin and end stay matched.
  if (!pairs.count(pairKey(a->serial_, b->serial_)) &&
      (jointBlocks(c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()) || !layersAllow(*a, *b))) {
    // Made before its pair was switched off and only now touching: not a contact. PreSolve keeps
    // it from pushing until it parts or its pair is allowed again.
    lateRejects.insert(c);
    return;
  }
  beginPair(c);
}

// The first touching contact makes the pair and queues its one Begin; later ones only join the
// list. A capsule landing on three pieces thus gives one event and three contacts. Open reports
// are settled first because the list they read from is about to grow.
void PhysicsWorldImpl::beginPair(b2Contact* c) {
  settleContacts();
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  Collider* a = colliderOf(fa);
  Collider* b = colliderOf(fb);
  uint64_t key = pairKey(a->serial_, b->serial_);
  auto it = pairs.find(key);
  if (it == pairs.end()) {
    bool aLo = a->serial_ < b->serial_;
    Collider* lo = aLo ? a : b;
    Collider* hi = aLo ? b : a;
    Pair p;
    p.lo = lo;
    p.hi = hi;
    p.loRaw = lo;
    p.hiRaw = hi;
    p.serial = ++pairSerial;
    // dispatch compares this with the current step, so a pair that began in it hears begin but not
    // stay.
    p.beganStep = step;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    it = pairs.emplace(key, std::move(p)).first;
    // The velocities are read now, as the contact is recorded. By the time the event is delivered
    // the solver may have changed them.
    events.push_back({EventKind::Begin, it->second.trigger, key, it->second.serial, lo, hi,
                      velocityOf(hi) - velocityOf(lo)});
  }
  it->second.contacts.push_back(c);
}

void PhysicsWorldImpl::reconsider(b2Contact* c) {
  if (lateRejects.empty() || !lateRejects.count(c)) return;
  Collider* a = colliderOf(c->GetFixtureA());
  Collider* b = colliderOf(c->GetFixtureB());
  if (!a || !b || jointBlocks(c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()) || !layersAllow(*a, *b))
    return;
  // Out of the rejects, PreSolve no longer disables the contact. It already touches and Box2D will
  // not announce it a second time, so its pair has to be begun here.
  lateRejects.erase(c);
  if (c->IsTouching()) beginPair(c);
}

void PhysicsWorldImpl::EndContact(b2Contact* c) {
  settleContacts();
  // A rejected contact was never counted into a pair, so it ends without an event.
  if (!lateRejects.empty() && lateRejects.erase(c)) return;
  Collider* a = colliderOf(c->GetFixtureA());
  Collider* b = colliderOf(c->GetFixtureB());
  if (!a || !b) return;
  uint64_t key = pairKey(a->serial_, b->serial_);
  auto it = pairs.find(key);
  if (it == pairs.end()) return;
  auto& list = it->second.contacts;
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
  // The pair ends with its last contact: when one of two touching pieces lifts off, nothing is
  // reported.
  if (!list.empty()) return;
  Pair& p = it->second;
  Collider* lo = a->serial_ < b->serial_ ? a : b;
  Collider* hi = lo == a ? b : a;
  // The event carries the pair's Refs, not the raw pointers, because a collider may be destroyed
  // before dispatch reads them.
  events.push_back({EventKind::End, p.trigger, key, p.serial, p.lo, p.hi, velocityOf(hi) - velocityOf(lo)});
  if (p.blocked) --blockedCount;
  // Tells dispatch that Pair pointers it gathered for stay hooks may now be stale.
  ++pairErasures;
  pairs.erase(it);
}

// Disabling lasts only for the current update, since Box2D enables a contact again whenever it
// updates it; that is why this is repeated here each time. The contact goes on touching, so no End
// is queued.
void PhysicsWorldImpl::PreSolve(b2Contact* c, const b2Manifold*) {
  if (blockedCount == 0 && lateRejects.empty()) return;
  if (lateRejects.count(c)) {
    c->SetEnabled(false);
    return;
  }
  if (blockedCount == 0) return;
  Collider* a = colliderOf(c->GetFixtureA());
  Collider* b = colliderOf(c->GetFixtureB());
  if (!a || !b) return;
  auto it = pairs.find(pairKey(a->serial_, b->serial_));
  if (it != pairs.end() && it->second.blocked) c->SetEnabled(false);
}

void PhysicsWorldImpl::PostSolve(b2Contact* c, const b2ContactImpulse* impulse) {
  // The main solve leaves its impulses in the manifold too; only the time-of-impact pass
  // reports impulses the manifold does not have, and those are the ones kept.
  const b2Manifold* m = c->GetManifold();
  if (impulse->count == m->pointCount) {
    bool same = true;
    // Exact float equality is meant: after the main solve the manifold holds copies of the very
    // same numbers.
    for (int i = 0; i < impulse->count; ++i) same = same && impulse->normalImpulses[i] == m->points[i].normalImpulse;
    if (same) return;
  }
  solved.push_back({c, *impulse});
}

// Box2D calls this when destroying a body takes its joints along. The component must drop its
// pointer, and the pending poll has beginFrame look at the joint again.
void PhysicsWorldImpl::SayGoodbye(b2Joint* j) {
  if (Joint* jc = jointOf(j)) jc->joint_ = nullptr;
  pollPending = true;
}

// Likewise for fixtures that go with their body: the collider forgets them before the pointers
// dangle.
void PhysicsWorldImpl::SayGoodbye(b2Fixture* f) {
  if (Collider* c = colliderOf(f)) std::erase(c->fixtures_, f);
}

// ---- registries ----

b2Body* PhysicsWorldImpl::acquireStatic(GameObject& o) {
  // All users on one object share one static body. Each call adds a reference that needs its own
  // releaseStatic, and the body is destroyed with the last one.
  StaticBody& s = statics[&o];
  if (!s.body) {
    b2BodyDef d;
    d.type = b2_staticBody;
    Vec2 p = o.transform().position2();
    d.position = finite(p) ? b2(p) : b2Vec2(0, 0);
    d.angle = o.transform().rotation() * kDeg2Rad;
    s.body = world.CreateBody(&d);
  }
  ++s.refs;
  return s.body;
}

void PhysicsWorldImpl::releaseStatic(GameObject& o) {
  auto it = statics.find(&o);
  if (it == statics.end()) return;
  if (--it->second.refs > 0) return;
  world.DestroyBody(it->second.body);
  statics.erase(it);
}

void PhysicsWorldImpl::addBody(Rigidbody2D& rb) {
  bodies.push_back(&rb);
  bodyOrderDirty = true;
}
void PhysicsWorldImpl::removeBody(Rigidbody2D& rb) {
  std::erase(bodies, &rb);
  // movers holds raw pointers, so the body leaves it at once instead of at the next rebuild.
  std::erase(movers, &rb);
  bodyOrderDirty = true;
}
void PhysicsWorldImpl::addCollider(Collider& c) {
  colliders.push_back(&c);
  // Both beginFrame and dispatch compare this counter with the value they last saw to notice that
  // the list changed.
  ++colliderEdits;
}
void PhysicsWorldImpl::removeCollider(Collider& c) {
  ++colliderEdits;
  auto it = std::find(colliders.begin(), colliders.end(), &c);
  if (it != colliders.end()) colliders.erase(it);
}
void PhysicsWorldImpl::removeJoint(Joint& j) { std::erase(joints, &j); }

void PhysicsWorldImpl::markDirty(GameObject& o) {
  // The id set keeps an object moved many times in a frame down to one entry. The entry is a Ref
  // because the object may be gone before applyDirty runs.
  if (dirtyIds.insert(o.instanceId()).second) dirty.emplace_back(&o);
}

void PhysicsWorldImpl::movedHook(GameObject& o) {
  Idle::wake(o);  // moved by game code: it wakes before its next step
  // One static hook serves all scenes, so the world is looked up through the object. findService
  // may give null, and then there is nothing to mark.
  if (auto* w = o.scene().findService<PhysicsWorld>()) w->impl().markDirty(o);
}

// ---- the step ----

void PhysicsWorldImpl::buildPendingJoints() {
  // A joint that could not be made is tried again at every step; broken ones are left alone.
  for (size_t i = 0; i < joints.size(); ++i)
    if (!joints[i]->joint_ && !joints[i]->broken_) joints[i]->tryBuild();
}

void PhysicsWorldImpl::applyDirty() {
  if (dirty.empty()) return;
  // The queue is emptied before the walk, so a move made while it runs is queued for the next call
  // and does not disturb this list.
  auto list = std::move(dirty);
  dirty.clear();
  dirtyIds.clear();
  for (auto& r : list) {
    GameObject* o = r.get();
    // Objects destroyed or switched off since they moved are dropped from the queue, not kept for
    // later.
    if (!o || !o->activeInHierarchy()) continue;
    Idle::wake(*o);  // moved by game code
    auto st = statics.find(o);
    // An object with a private static body has no Rigidbody2D to pull its pose, so that body is
    // placed here. A pose that is not finite leaves the body where it was.
    if (st != statics.end()) {
      Vec2 p = o->transform().position2();
      float deg = o->transform().rotation();
      if (finite(p) && finite(deg)) st->second.body->SetTransform(b2(p), deg * kDeg2Rad);
    }
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (auto* rb = componentAs<Rigidbody2D>(c)) {
        if (rb->body_) rb->pullTransform();
      } else if (auto* col = componentAs<Collider>(c)) {
        if (col->body_) col->transformChanged();
      }
    }
  }
}

void PhysicsWorldImpl::scanLayers() {
  // A collider notes its layer when it attaches: only a layer changed since the last scan can
  // differ from what a collider noted.
  if (scannedLayerEdits == GameObject::layerEdits()) return;
  scannedLayerEdits = GameObject::layerEdits();
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    int l = c->gameObject().layer();
    // The edit counter covers all objects, so it only says that some layer changed. This finds
    // which colliders are concerned and refilters no others.
    if (l != c->cachedLayer_) {
      c->cachedLayer_ = l;
      refilter(*c);
    }
  }
}

void PhysicsWorldImpl::applyMoves() {
  for (auto& r : pendingMoves) {
    Rigidbody2D* rb = r.get();
    if (!rb || !rb->body_) continue;
    // A request may set the position, the angle or both; what was not asked for keeps the body's
    // present value.
    b2Vec2 p = rb->movePos_ ? b2(*rb->movePos_) : rb->body_->GetPosition();
    float a = rb->body_->GetAngle();
    if (rb->moveRot_) {
      float cur = a * kRad2Deg;
      // Adds the turn to the current angle instead of assigning the target, so the body's angle
      // does not jump by whole turns: from 350 to 10 degrees the turn is +20 and the angle becomes
      // 370.
      a = (cur + mathf::deltaAngle(cur, *rb->moveRot_)) * kDeg2Rad;
    }
    rb->movePos_.reset();
    rb->moveRot_.reset();
    rb->body_->SetTransform(p, a);
    // SetTransform does not wake a sleeping body, so it is woken here to react to its new place.
    rb->body_->SetAwake(true);
    rb->transform().setWorldPose(vec(p), a * kRad2Deg, false);
  }
  pendingMoves.clear();
  // Box2D's integrator keeps velocities half a step behind positions: a body starting from rest
  // gets half of its weight for its first step, so constant forces give x = a t^2 / 2 exactly.
  for (auto& r : halfKicks) {
    Rigidbody2D* rb = r.get();
    if (!rb || !rb->body_ || rb->body_->GetType() != b2_dynamicBody || !rb->body_->IsAwake() ||
        !rb->body_->IsEnabled())
      continue;
    b2Vec2 g = world.GetGravity();
    // Worked example with mass 2, gravity scale 1 and gravity -9.8: k is -1 and the force is +9.8
    // against a weight of -19.6. Over a first step of 0.02 the body gains a speed of 0.098 instead
    // of 0.196.
    float k = -0.5f * rb->body_->GetMass() * rb->body_->GetGravityScale();
    rb->body_->ApplyForceToCenter(b2Vec2(k * g.x, k * g.y), false);
  }
  halfKicks.clear();
}

// Works before the step from the contacts the last step left. Each effector pushes a body once
// however many fixtures overlap, which is what the seen list ensures.
void PhysicsWorldImpl::applyEffectors() {
  std::vector<b2Body*> seen;
  for (size_t i = 0; i < effectors.size(); ++i) {
    Effector2D* e = effectors[i];
    // Drag is a damping force, kept well inside what an explicit step can take.
    float drag = std::isfinite(e->drag_) ? std::clamp(e->drag_, 0.f, 20.f) : 0.f;
    // Drag that is not finite counts as none. At the upper bound of 20 and a step of 0.02, the
    // body loses 0.4 of its speed per step, so it slows down without reversing.
    float angularDrag = std::isfinite(e->angularDrag_) ? std::clamp(e->angularDrag_, 0.f, 20.f) : 0.f;
    if (!e->isActiveAndEnabled() || (e->forceMagnitude_ == 0 && drag == 0 && angularDrag == 0)) continue;
    uint32_t mask = e->colliderMask();
    seen.clear();
    for (auto& cu : e->gameObject().components()) {
      auto* c = componentAs<Collider>(cu.get());
      if (!c || !c->isTrigger() || c->fixtures_.empty()) continue;
      for (b2Fixture* f : c->fixtures_)
        for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
          b2Contact* k = ce->contact;
          if (!k->IsTouching()) continue;
          b2Fixture* o = k->GetFixtureA() == f ? k->GetFixtureB() : (k->GetFixtureB() == f ? k->GetFixtureA() : nullptr);
          if (!o) continue;
          Collider* oc = colliderOf(o);
          if (!oc || !((mask >> oc->gameObject().layer()) & 1u)) continue;
          b2Body* ob = o->GetBody();
          // Static and kinematic bodies do not respond to forces, and an effector must not push
          // the body its own collider sits on.
          if (ob == f->GetBody() || ob->GetType() != b2_dynamicBody) continue;
          if (std::find(seen.begin(), seen.end(), ob) != seen.end()) continue;
          seen.push_back(ob);
          Vec2 force = e->forceAt(vec(ob->GetWorldCenter()));
          if (e->forcePerMass_) force = force * ob->GetMass();
          // Scaled by mass so that heavy and light bodies slow alike: with mass 2, speed 3 and
          // drag 1 the force is -6, a deceleration of 3.
          if (drag > 0) force = force - vec(ob->GetLinearVelocity()) * (drag * ob->GetMass());
          // Applying a force wakes the body, so a force of zero is left out to let it sleep.
          if (force.x != 0 || force.y != 0) ob->ApplyForceToCenter(b2(force), true);
          // Box2D's GetInertia is about the body's origin, while a torque turns it about its mass
          // centre, so m|c|^2 comes off. With inertia 1.5, mass 2 and a centre 0.5 away, 1.0 is
          // left.
          if (angularDrag > 0 && ob->GetAngularVelocity() != 0)
            ob->ApplyTorque(-(ob->GetInertia() - ob->GetMass() * ob->GetLocalCenter().LengthSquared()) * angularDrag *
                                ob->GetAngularVelocity(),
                            true);
        }
    }
  }
}

// Puts parents before children, which writeBack depends on. The sort is redone only after a body
// was added or removed, or when a body's parent differs from the one noted last time.
void PhysicsWorldImpl::sortBodies() {
  bool need = bodyOrderDirty;
  if (!need && sortedParentEdits != GameObject::parentEdits())
    for (size_t i = 0; i < bodies.size() && !need; ++i)
      if (bodies[i]->gameObject().parent() != bodies[i]->cachedParent_) need = true;
  sortedParentEdits = GameObject::parentEdits();
  if (need) moversDirty = true;
  if (!need) {
    // The order still holds, but a body type may have changed and left the movers stale.
    buildMovers();
    return;
  }
  for (Rigidbody2D* rb : bodies) {
    rb->cachedParent_ = rb->gameObject().parent();
    rb->depth_ = 0;
    rb->parentBody_ = nullptr;
    // Walks on to the root even after the nearest ancestor body is found, because depth counts
    // every ancestor. A body two levels below a root that has one gets depth 2 and that root as
    // parentBody_.
    for (GameObject* p = rb->cachedParent_; p; p = p->parent()) {
      ++rb->depth_;
      if (!rb->parentBody_)
        if (auto* prb = p->getComponent<Rigidbody2D>(); prb && prb->body_) rb->parentBody_ = prb;
    }
  }
  // A stable sort keeps bodies of equal depth in the order they already had.
  std::stable_sort(bodies.begin(), bodies.end(), [](Rigidbody2D* a, Rigidbody2D* b) { return a->depth_ < b->depth_; });
  bodyOrderDirty = false;
  buildMovers();
}

void PhysicsWorldImpl::buildMovers() {
  if (!moversDirty) return;
  movers.clear();
  for (Rigidbody2D* rb : bodies)
    if (rb->body_ && (rb->body_->GetType() != b2_staticBody || rb->parentBody_)) movers.push_back(rb);
  moversDirty = false;
}

void PhysicsWorldImpl::writeBack() {
  // Static bodies are written only when a parent body carried them, so only bodies that can move
  // are walked (in the same order as bodies: parents first).
  // The bodies and their Box2D bodies lie all over the heap: the ones a few places ahead are
  // fetched while this one is written.
  const size_t n = movers.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(movers[i + 8]);
    if (i + 4 < n) {
      if (b2Body* ahead = movers[i + 4]->body_) __builtin_prefetch(ahead);
      __builtin_prefetch(&movers[i + 4]->gameObject().transform());
    }
    Rigidbody2D* rb = movers[i];
    b2Body* b = rb->body_;
    if (!b || !b->IsEnabled()) continue;
    // The parent is earlier in the list, so its stamp already shows whether it was written in this
    // step. If so, its child objects were carried along, and the child must be written again even
    // when its own body stands still.
    bool parentMoved = rb->parentBody_ && rb->parentBody_->writeStamp_ == step;
    if (!parentMoved && (b->GetType() == b2_staticBody || !b->IsAwake())) {
      Idle::setIdle(rb->gameObject(), true);  // standing still: its object may rest
      continue;
    }
    Idle::setIdle(rb->gameObject(), false);
    const b2Vec2& p = b->GetPosition();
    float a = b->GetAngle();
    // An awake body at exactly the pose last written leaves its transform alone, and its stamp
    // too, so its children are not rewritten because of it.
    if (!parentMoved && p.x == rb->lastX_ && p.y == rb->lastY_ && a == rb->lastAngle_) continue;
    rb->lastX_ = p.x;
    rb->lastY_ = p.y;
    rb->lastAngle_ = a;
    rb->writeStamp_ = step;
    rb->velocity_ = vec(b->GetLinearVelocity());
    rb->angularVelocity_ = b->GetAngularVelocity() * kRad2Deg;
    rb->gameObject().transform().setWorldPose({p.x, p.y}, a * kRad2Deg, false);
  }
}

void PhysicsWorldImpl::checkBreaks() {
  // Box2D keeps joint reactions as impulses and needs the inverse step to give forces: an impulse
  // of 0.4 over 0.02 s is a force of 20.
  float inv = lastH > 0 ? 1.f / lastH : 0.f;
  std::vector<Joint*> over;
  const size_t n = joints.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + 8 < n) __builtin_prefetch(joints[i + 8]);
    if (i + 4 < n)
      if (b2Joint* ahead = joints[i + 4]->joint_) __builtin_prefetch(ahead);
    Joint* j = joints[i];
    if (!j->joint_ || j->broken_) continue;
    // A joint with both limits infinite cannot break, so its reactions are not worked out.
    if (std::isinf(j->breakForce_) && std::isinf(j->breakTorque_)) continue;
    b2Vec2 f = j->joint_->GetReactionForce(inv);
    float t = j->joint_->GetReactionTorque(inv);
    if (f.Length() > j->breakForce_ || std::fabs(t) > j->breakTorque_) over.push_back(j);
  }
  // Overloaded joints are gathered first and taken down here, so the walk above sees a list that
  // does not change. dispatch later runs the break hooks and destroys the components.
  for (Joint* j : over) {
    j->broken_ = true;
    j->destroyJoint();
    broken.emplace_back(j);
  }
}

namespace {
// Gathers the targets first and calls them afterwards, because a hook may add, remove or switch
// off components of the object being walked. Each target is held as a Ref and checked again right
// before its call.
template <class Hook, class Call>
void callHooks(GameObject& o, Hook TypeInfo::*member, Call&& call) {
  // Stay reports come every step: the usual handful of targets is kept off the heap.
  constexpr size_t kLocal = 16;
  Ref<Component> local[kLocal];
  std::vector<Ref<Component>> more;
  size_t n = 0;
  for (auto& c : o.components())
    if (c->type().*member && c->isActiveAndEnabled()) {
      if (n < kLocal) local[n] = Ref<Component>(c.get());
      else more.emplace_back(c.get());
      ++n;
    }
  if (n > 0) Idle::wake(o);  // a report reaches it: whatever it does, a resting object wakes first
  // The first 16 targets are in the local array and the rest follow in the vector, so target 16 is
  // more[0].
  for (size_t i = 0; i < n; ++i)
    if (Component* c = (i < kLocal ? local[i] : more[i - kLocal]).get())
      if (c->isActiveAndEnabled()) call(*c, c->type().*member);
}
// Lets deliverSide give up before it builds a report nobody would hear.
bool anyHook(GameObject& o, TypeInfo::CollisionHook TypeInfo::*member) {
  for (auto& c : o.components())
    if (c->type().*member && c->isActiveAndEnabled()) return true;
  return false;
}

std::vector<std::pair<const TypeInfo*, RestingStays::Idle>>& restTests() {
  // Being local to the function, the list exists on first use, even if a type registers while
  // globals are still being set up.
  static std::vector<std::pair<const TypeInfo*, RestingStays::Idle>> v;
  return v;
}

}  // namespace

// Stay hooks of one of a collider's objects (its own, or its body's when that is another), from the
// collider's list of stay listeners: a limb has a dozen components and two or three of them hear
// stays, and the stays of the touching pairs come every step.
const std::vector<Collider::StayListener>& PhysicsWorldImpl::stayListenersOf(const Collider& c) {
  // hearsStay is called for its side effect of rebuilding the list. The list holds raw component
  // pointers, so it must not be used once a component list has changed.
  if (c.listenEdits_ != GameObject::componentListEdits() || c.listenBody_ != c.rb_) hearsStay(c);
  return c.stayListeners_;
}

// Gathers before calling as callHooks does, but from the cached listeners. Unlike callHooks it
// does not wake the object, so stay reports do not by themselves end its rest.
template <class Call>
void PhysicsWorldImpl::callStayHooks(const Collider& c, bool onBody, uint8_t bit, Call&& call) {
  constexpr size_t kLocal = 16;
  Ref<Component> local[kLocal];
  std::vector<Ref<Component>> more;
  size_t n = 0;
  for (const Collider::StayListener& l : stayListenersOf(c))
    if (l.onBody == onBody && (l.mask & bit) && l.c->isActiveAndEnabled()) {
      if (n < kLocal) local[n] = Ref<Component>(l.c);
      else more.emplace_back(l.c);
      ++n;
    }
  for (size_t i = 0; i < n; ++i)
    if (Component* x = (i < kLocal ? local[i] : more[i - kLocal]).get())
      if (x->isActiveAndEnabled()) call(*x);
}

// A contact stay listener on either of the collider's objects that is on (and, when atRest, one
// with something to do while its body rests).
bool PhysicsWorldImpl::anyStayHook(const Collider& c, bool atRest) {
  for (const Collider::StayListener& l : stayListenersOf(c))
    if ((l.mask & 1) && l.c->isActiveAndEnabled() && (!atRest || !RestingStays::idle(*l.c))) return true;
  return false;
}

void RestingStays::add(const TypeInfo& type, Idle idle) { restTests().emplace_back(&type, idle); }

bool RestingStays::idle(const Component& c) {
  const TypeInfo* t = &c.type();
  // Compares the exact type, so a derived type does not inherit its base's test. A type with no
  // test answers false: it is taken to have work to do at rest.
  for (auto& [type, test] : restTests())
    if (type == t) return test(c);
  return false;
}

bool PhysicsWorldImpl::restingIdle(const Collider& c) {
  b2Body* b = c.body_;
  // A static body counts as resting whatever its awake flag says. A collider without a body does
  // not, so its pair takes the ordinary path.
  if (!b || (b->GetType() != b2_staticBody && b->IsAwake())) return false;
  return !anyStayHook(c, true);
}

// Caches on two levels. If no component list anywhere changed, the old mask stands; otherwise a
// key built from the collider's own objects tells whether the change concerns it, and only then
// are the components read again.
bool PhysicsWorldImpl::hearsStay(const Collider& c) {
  if (c.listenEdits_ == GameObject::componentListEdits() && c.listenBody_ == c.rb_) return c.listenMask_ != 0;
  // The component lists are only read again when one of them changed: a list's size and the
  // creation number of its last component change whenever a component comes or goes.
  GameObject* objs[2] = {&c.gameObject(), c.rb_ ? &c.rb_->gameObject() : nullptr};
  // When the collider sits on its body's object, that object must be listed once, or its hooks
  // would run twice.
  if (objs[1] == objs[0]) objs[1] = nullptr;
  uint64_t key = 0;
  for (GameObject* o : objs)
    if (o) {
      auto& comps = o->components();
      key = key * 1000003u + reinterpret_cast<uintptr_t>(o) + comps.size() * 7919u +
            (comps.empty() ? 0 : comps.back()->engineState.order);
    }
  if (key != c.listenKey_ || c.listenBody_ != c.rb_) {
    uint8_t mask = 0;
    c.stayListeners_.clear();
    for (int k = 0; k < 2; ++k)
      if (GameObject* o = objs[k])
        for (auto& comp : o->components()) {
          const TypeInfo& t = comp->type();
          // A type with both hooks gets 3, one with only a trigger stay hook gets 2, and a type
          // with neither is not listed.
          uint8_t m = uint8_t((t.onContactStay ? 1 : 0) | (t.onTriggerStay ? 2 : 0));
          if (!m) continue;
          c.stayListeners_.push_back({comp.get(), m, k == 1});
          mask |= m;
        }
    c.listenKey_ = key;
    c.listenMask_ = mask;
  }
  // Noted even when the key was unchanged, so that the next call returns at its first test.
  c.listenEdits_ = GameObject::componentListEdits();
  c.listenBody_ = c.rb_;
  return c.listenMask_ != 0;
}

// Runs when a hook first reads the points, or earlier when settleContacts forces it. Until then
// pending, its pair and the world's solved list have to stay valid.
void PendingContacts::fill(const void* source, std::vector<ContactPoint2D>& out) {
  const PendingContacts& p = *static_cast<const PendingContacts*>(source);
  const Collider& mine = *p.mine;
  for (b2Contact* k : p.pair->contacts) {
    const b2Manifold* m = k->GetManifold();
    if (m->pointCount == 0) continue;
    // The manifold holds the impulses of the main solve; a contact that began in the
    // time-of-impact pass has its impulses only in that pass's report.
    const b2ContactImpulse* report = nullptr;
    // Searches from the newest report back, since a contact can be solved more than once in a step
    // and the last result counts. Stay reports take the manifold's impulses alone.
    if (!p.stay)
      for (size_t s = p.world->solved.size(); s-- > 0;)
        if (p.world->solved[s].contact == k) {
          report = &p.world->solved[s].impulse;
          break;
        }
    const b2Fixture* fa = k->GetFixtureA();
    const b2Fixture* fb = k->GetFixtureB();
    b2WorldManifold wm;
    // Uses the poses saved when the report was opened, so a hook that moved a body before reading
    // does not shift the points.
    wm.Initialize(m, p.poseOf(fa->GetBody()), fa->GetShape()->m_radius, p.poseOf(fb->GetBody()),
                  fb->GetShape()->m_radius);
    bool mineIsA = colliderOf(fa) == &mine;
    Vec2 n = vec(wm.normal);
    for (int i = 0; i < m->pointCount; ++i) {
      ContactPoint2D cp;
      cp.point = vec(wm.points[i]);
      // Either way the reported normal points from the other collider towards mine.
      cp.normal = mineIsA ? -n : n;  // Box2D's normal points from A to B
      // The report may hold fewer points than the manifold has now; points beyond its count take
      // the manifold's values.
      bool fromReport = report && i < report->count;
      cp.normalImpulse = fromReport ? report->normalImpulses[i] : m->points[i].normalImpulse;
      cp.tangentImpulse = fromReport ? report->tangentImpulses[i] : m->points[i].tangentImpulse;
      cp.separation = wm.separations[i];
      cp.collider = const_cast<Collider*>(&mine);
      cp.otherCollider = p.other;
      out.push_back(cp);
    }
  }
}

// Tells one collider's side of an event to its own object and then to its body's object when that
// is another. Trigger hooks receive the other collider; contact hooks share one Collision, whose
// points are worked out only if somebody reads them.
void PhysicsWorldImpl::deliverSide(Collider& mine, Collider* other, EventKind kind, bool trigger, bool stay,
                                   Vec2 relVel, const Pair* pair) {
  GameObject* objs[2] = {&mine.gameObject(), nullptr};
  if (Rigidbody2D* rb = mine.rb_; rb && &rb->gameObject() != objs[0]) objs[1] = &rb->gameObject();
  if (trigger) {
    if (!other) return;  // the other collider is gone: there is nothing to hand over
    Ref<Collider> otherRef(other);
    if (stay) {
      for (int k = 0; k < 2; ++k)
        if (objs[k])
          callStayHooks(mine, k == 1, 2, [&](Component& c) {
            if (Collider* oc = otherRef.get()) c.type().onTriggerStay(c, *oc);
          });
      return;
    }
    auto member = kind == EventKind::Begin ? &TypeInfo::onTriggerEnter : &TypeInfo::onTriggerExit;
    for (GameObject* o : objs)
      if (o)
        callHooks(*o, member, [&](Component& c, TypeInfo::TriggerHook h) {
          if (Collider* oc = otherRef.get()) h(c, *oc);
        });
    return;
  }
  auto member = stay ? &TypeInfo::onContactStay
                     : (kind == EventKind::Begin ? &TypeInfo::onContactBegin : &TypeInfo::onContactEnd);
  const bool resting = stay && mine.body_ && (mine.body_->GetType() == b2_staticBody || !mine.body_->IsAwake());
  // Stay and begin or end find their listeners in different ways, but both leave here before a
  // Collision is built if nobody would hear it.
  if (stay) {
    if (!anyStayHook(mine, resting)) return;
  } else if (!anyHook(*objs[0], member) && !(objs[1] && anyHook(*objs[1], member))) {
    return;
  }
  Collision col;
  col.collider = &mine;
  // Null when the other collider was destroyed before its end is reported. Contact hooks still run
  // then, unlike the trigger hooks above.
  col.otherCollider = other;
  col.rigidbody = mine.rb_;
  col.otherRigidbody = other ? other->rb_ : nullptr;
  col.relativeVelocity = relVel;
  PendingContacts pending;
  // Takes the report off openContacts on every way out. It is declared after col and pending and
  // so destroyed before them, which keeps settleContacts from reaching a dead report. Reports
  // close in the reverse of the order they opened, so popping the last one is right.
  struct OpenReport {
    PhysicsWorldImpl& w;
    bool open = false;
    ~OpenReport() {
      if (open) w.openContacts.pop_back();
    }
  } openReport{*this};
  if (pair && (kind == EventKind::Begin || stay) && !pair->contacts.empty()) {
    pending.world = this;
    pending.pair = pair;
    pending.mine = &mine;
    pending.other = other;
    pending.stay = stay;
    // The points are worked out from the poses of now, whatever the hooks move before reading.
    b2Contact* first = pair->contacts.front();
    pending.bodies[0] = first->GetFixtureA()->GetBody();
    pending.bodies[1] = first->GetFixtureB()->GetBody();
    pending.poses[0] = pending.bodies[0]->GetTransform();
    pending.poses[1] = pending.bodies[1]->GetTransform();
    col.contacts.defer(&PendingContacts::fill, &pending);
    openContacts.push_back(&col.contacts);
    openReport.open = true;
  }
  if (stay) {
    for (int k = 0; k < 2; ++k)
      if (objs[k])
        callStayHooks(mine, k == 1, 1, [&](Component& c) {
          // anyStayHook only showed that at least one listener has work at rest; each is asked
          // again here so the idle ones are spared the call.
          if (!resting || !RestingStays::idle(c)) c.type().onContactStay(c, col);
        });
    return;
  }
  for (GameObject* o : objs)
    if (o) callHooks(*o, member, [&](Component& c, TypeInfo::CollisionHook h) { h(c, col); });
}

void PhysicsWorldImpl::deliver(const Event& e) {
  // The serial guards against a pair that ended and began again under the same key: an old Begin
  // must not show the contacts of the new pair. An End has no pair left to find.
  auto findPair = [&]() -> const Pair* {
    if (e.kind != EventKind::Begin) return nullptr;
    auto it = pairs.find(e.key);
    return it != pairs.end() && it->second.serial == e.pairSerial ? &it->second : nullptr;
  };
  // Each side hears the other's velocity relative to its own. If hi falls at (0,-5) onto a still
  // lo, lo gets (0,-5) and hi gets (0,5).
  if (Collider* lo = e.lo.get()) deliverSide(*lo, e.hi.get(), e.kind, e.trigger, false, e.relVel, findPair());
  // the first side's hooks may have changed anything: look everything up again
  if (Collider* hi = e.hi.get()) deliverSide(*hi, e.lo.get(), e.kind, e.trigger, false, -e.relVel, findPair());
}

void PhysicsWorldImpl::dispatch() {
  // A call made from inside a hook returns at once, so deliveries do not nest.
  if (dispatching) return;
  dispatching = true;
  // The size is read again on every turn, so events that hooks add here are still delivered in
  // this pass.
  for (size_t i = 0; i < events.size(); ++i) {
    Event e = events[i];  // hooks may add events (and grow the list) while this one is delivered
    deliver(e);
  }
  events.clear();
  // Which colliders have stay hooks on their objects, once per step; pairs are only walked
  // when some do.
  if (heardComponentEdits != GameObject::componentListEdits() || heardColliderEdits != colliderEdits) {
    bool any = false;
    // The call stands left of || on purpose: it has to run for every collider, because the pair
    // walk below reads each listenMask_ directly.
    for (Collider* c : colliders) any = hearsStay(*c) || any;
    anyStayListener = any;
    heardComponentEdits = GameObject::componentListEdits();
    heardColliderEdits = colliderEdits;
  }
  stays.clear();
  if (anyStayListener)
    for (auto& [k, p] : pairs) {
      if (p.beganStep == step) continue;
      // a pair's colliders exist as long as the pair does: their fixtures end it first
      uint8_t want = p.trigger ? 2 : 1;
      // One listening side is enough to list the pair. The Pair's address is kept because nodes of
      // a std::map do not move when others are added.
      if ((p.loRaw->listenMask_ | p.hiRaw->listenMask_) & want) stays.push_back({k, p.serial, p.lo, p.hi, p.trigger, &p});
    }
  auto list = std::move(stays);  // kept apart from the member while hooks run
  const uint64_t listErasures = pairErasures;
  for (const Stay& st : list) {
    const uint64_t k = st.key, serial = st.serial;
    // Resting pairs nobody listens to at rest are let be before the pair is even looked up (the
    // test is made now, so what earlier hooks did counts, as it would in deliverSide).
    if (!st.trigger) {
      Collider* lo = st.lo.get();
      Collider* hi = st.hi.get();
      if (!lo || !hi || (restingIdle(*lo) && restingIdle(*hi))) continue;
    }
    // A hook may have ended the pair: once any pair has ended since the list was made, pairs are
    // looked up again before each side (the map's nodes stay put while none is erased).
    for (int side = 0; side < 2; ++side) {
      Pair* found = st.pair;
      if (pairErasures != listErasures) {
        auto it = pairs.find(k);
        found = it == pairs.end() ? nullptr : &it->second;
      }
      // Another serial means the old contact ended and a new one began under the same key. The new
      // pair's stays are not due yet, so both sides are dropped.
      if (!found || found->serial != serial) break;
      Pair& p = *found;
      Collider* lo = p.lo.get();
      Collider* hi = p.hi.get();
      if (!lo || !hi) break;
      // Read again for each side, since hooks of the first side may have changed the velocities.
      Vec2 rv = velocityOf(hi) - velocityOf(lo);
      // With stay set, the kind passed here does not choose the hook.
      if (side == 0) deliverSide(*lo, hi, EventKind::Begin, p.trigger, true, rv, &p);
      else deliverSide(*hi, lo, EventKind::Begin, p.trigger, true, -rv, &p);
    }
  }
  list.clear();
  stays = std::move(list);  // keeps its capacity for the next step
  auto br = std::move(broken);
  // Joints that break while these hooks run are queued for the next dispatch.
  broken.clear();
  for (auto& r : br) {
    Joint* j = r.get();
    if (!j) continue;
    callHooks(j->gameObject(), &TypeInfo::onJointBreak, [&](Component& c, TypeInfo::JointHook h) {
      if (Joint* jj = r.get()) h(c, *jj);
    });
    // The component is destroyed only after all its hooks have seen it, and looked up once more in
    // case one of them has already removed it.
    if (Joint* jj = r.get()) scene.destroy(jj);
  }
  dispatching = false;
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<PhysicsWorldImpl>(*this, scene)) {
  Transform::movedHook = &PhysicsWorldImpl::movedHook;
}

// Defined here because unique_ptr needs the complete PhysicsWorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Scene& PhysicsWorld::scene() const { return impl_->scene; }
bool PhysicsWorld::locked() const { return impl_->world.IsLocked(); }
long PhysicsWorld::stepCount() const { return impl_->step; }
Vec2 PhysicsWorld::gravity() const { return vec(impl_->world.GetGravity()); }
// Takes effect for awake bodies from the next step; Box2D does not wake sleeping ones when gravity
// changes.
void PhysicsWorld::setGravity(Vec2 g) {
  if (!finite(g)) {
    Log::warn("Physics: gravity must be finite");
    return;
  }
  impl_->world.SetGravity(b2(g));
}

void PhysicsWorld::syncTransforms() {
  // Bodies cannot be moved while the world is locked. The queue is kept, and the next step or
  // query applies it.
  if (!impl_->world.IsLocked()) impl_->applyDirty();
}

void PhysicsWorld::beginFrame() {
  auto& I = *impl_;
  // Settings change through setters (applied at once) or through declared fields (which count
  // as touches; the animator notes its writes since bodies mirror their fields), so the bodies
  // are compared only when a field may have been written or a change was refused in a step.
  if (!I.pollPending && I.polledTouches == FieldVisitor::touches() && I.polledColliderEdits == I.colliderEdits) return;
  // Cleared before the refreshes, so a change refused or a joint left waiting during them can set
  // it again.
  I.pollPending = false;
  for (size_t i = 0; i < I.bodies.size(); ++i)
    if (!(I.bodies[i]->s_ == I.bodies[i]->applied_)) I.bodies[i]->refresh();
  for (size_t i = 0; i < I.colliders.size(); ++i) I.colliders[i]->refresh();
  for (size_t i = 0; i < I.joints.size(); ++i) {
    I.joints[i]->refresh();
    // A registered joint that still has no Box2D joint keeps the poll going each frame until it is
    // made or breaks.
    if (I.joints[i]->registered_ && !I.joints[i]->joint_ && !I.joints[i]->broken_) I.pollPending = true;
  }
  // read after the refreshes: they may visit or write fields themselves
  I.polledTouches = FieldVisitor::touches();
  I.polledColliderEdits = I.colliderEdits;
}

// The order matters. Joints, moved transforms, layers, requested moves and forces go in before
// Step so that it sees them. Afterwards bodies are sorted before writeBack, break checks read this
// step's reactions, and dispatch comes last because its hooks may change anything the others rely
// on.
void PhysicsWorld::physicsStep(float h) {
  auto& I = *impl_;
  // Also turns away a NaN step length.
  if (!(h > 0)) return;
  I.lastH = h;
  ++I.step;
  I.buildPendingJoints();
  I.applyDirty();
  I.scanLayers();
  I.applyMoves();
  I.applyEffectors();
  // Cleared here and not after the step, since contact reports read these impulses during
  // dispatch.
  I.solved.clear();
  I.stepping = true;
  // The numbers are Box2D's velocity and position iterations.
  I.world.Step(h, 8, 3);
  I.stepping = false;
  I.sortBodies();
  I.writeBack();
  I.checkBreaks();
  I.dispatch();
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (impl_->layerMasks[a] >> b) & 1u;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::warn("Physics: layer out of range in the collision matrix");
    return;
  }
  if (collide && (a == kNoCollisionLayer || b == kNoCollisionLayer)) {
    Log::warn("Physics: layer 31 collides with nothing");
    return;
  }
  auto& I = *impl_;
  uint32_t before = I.layerMasks[a];
  // Both halves of the matrix are written together: switching off 3 and 5 clears bit 5 in row 3
  // and bit 3 in row 5. layersAllow relies on this.
  if (collide) {
    I.layerMasks[a] |= 1u << b;
    I.layerMasks[b] |= 1u << a;
  } else {
    I.layerMasks[a] &= ~(1u << b);
    I.layerMasks[b] &= ~(1u << a);
  }
  // As the matrix is symmetric, an unchanged row for a means nothing changed and no contact needs
  // filtering again.
  if (before == I.layerMasks[a] || !I.canChange("changing the layer matrix")) return;
  for (size_t i = 0; i < I.colliders.size(); ++i) {
    int l = I.colliders[i]->gameObject().layer();
    if (l == a || l == b) I.refilter(*I.colliders[i]);
  }
}

uint32_t PhysicsWorld::layerCollisionMask(int layer) const {
  return layer < 0 || layer > 31 ? 0u : impl_->layerMasks[layer];
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b) return;
  auto& I = *impl_;
  if (!I.canChange("switching a collision pair")) return;
  uint64_t key = pairKey(a.serial_, b.serial_);
  if (ignore) {
    // Asking twice for the same state returns here, so the two ignoreCount_ values go up and down
    // exactly once per pair.
    if (!I.ignored.insert(key).second) return;
    ++a.ignoreCount_;
    ++b.ignoreCount_;
  } else {
    if (!I.ignored.erase(key)) return;
    --a.ignoreCount_;
    --b.ignoreCount_;
  }
  // A contact between the two is in the lists of both, so refiltering one side is enough; it has
  // to be one that has fixtures.
  if (!a.fixtures_.empty()) I.refilter(a);
  else if (!b.fixtures_.empty()) I.refilter(b);
}

bool PhysicsWorld::isIgnoringCollision(const Collider& a, const Collider& b) const {
  return impl_->ignored.count(pairKey(a.serial_, b.serial_)) > 0;
}

// ---- queries ----

std::vector<Collider*> PhysicsWorld::overlapPointAll(Vec2 p, uint32_t mask, bool triggers) {
  std::vector<Collider*> out;
  if (!finite(p)) {
    Log::warn("Physics: point query at a point that is not finite");
    return out;
  }
  syncTransforms();
  b2AABB box;
  // The small box only finds candidates in Box2D's tree. TestPoint then decides with the exact
  // point.
  box.lowerBound = b2Vec2(p.x - 1e-4f, p.y - 1e-4f);
  box.upperBound = b2Vec2(p.x + 1e-4f, p.y + 1e-4f);
  b2Vec2 bp = b2(p);
  queryAABB(impl_->world, box, [&](b2Fixture* f) {
    if (passes(f, mask, triggers) && f->TestPoint(bp)) out.push_back(colliderOf(f));
    return true;
  });
  sortUnique(out);
  return out;
}

namespace {
std::vector<Collider*> overlapShape(b2World& w, const b2Shape& shape, uint32_t mask, bool triggers) {
  std::vector<Collider*> out;
  b2AABB box;
  // The query shape is already given in world coordinates, so its own transform is the identity.
  b2Transform id = identity();
  shape.ComputeAABB(&box, id, 0);
  queryAABB(w, box, [&](b2Fixture* f) {
    // Boxes that overlap only make a fixture a candidate; b2TestOverlap compares the real shapes.
    if (passes(f, mask, triggers) &&
        b2TestOverlap(&shape, 0, f->GetShape(), 0, id, f->GetBody()->GetTransform()))
      out.push_back(colliderOf(f));
    return true;
  });
  sortUnique(out);
  return out;
}
}  // namespace

std::vector<Collider*> PhysicsWorld::overlapCircleAll(Vec2 center, float radius, uint32_t mask, bool triggers) {
  if (!finite(center) || !finite(radius) || radius < 0) {
    Log::warn("Physics: circle query with a bad centre or radius");
    return {};
  }
  // A circle of no size is answered as a point query.
  if (radius == 0) return overlapPointAll(center, mask, triggers);
  syncTransforms();
  b2CircleShape cs;
  cs.m_p = b2(center);
  cs.m_radius = radius;
  return overlapShape(impl_->world, cs, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t mask,
                                                   bool triggers) {
  // A negative size is taken by its absolute value: (-2, 1) gives half extents 1 and 0.5. A side
  // of zero is refused below, since Box2D cannot build such a polygon.
  float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
  if (!finite(center) || !finite(size) || !finite(angle) || !(hx > 0) || !(hy > 0)) {
    Log::warn("Physics: box query with a bad centre, size or angle");
    return {};
  }
  syncTransforms();
  b2PolygonShape ps;
  ps.SetAsBox(hx, hy, b2(center), angle * kDeg2Rad);
  return overlapShape(impl_->world, ps, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapCollider(const Collider& c, const ContactFilter2D& filter) {
  std::vector<Collider*> out;
  syncTransforms();
  // Each fixture of the collider queries on its own, so a neighbour touching two of them is found
  // twice until sortUnique merges it. A collider without fixtures gives an empty list.
  for (b2Fixture* f : c.fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, xf, 0);
    queryAABB(impl_->world, box, [&](b2Fixture* g) {
      Collider* oc = colliderOf(g);
      if (!oc || oc == &c || g->GetBody() == f->GetBody()) return true;
      if (!filter.passes(oc->gameObject().layer(), g->IsSensor())) return true;
      if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, xf, g->GetBody()->GetTransform())) out.push_back(oc);
      return true;
    });
  }
  sortUnique(out);
  return out;
}

namespace {
struct RayHitRaw {
  Collider* collider;
  float fraction;
  b2Vec2 point, normal;
};
struct RayCollect : b2RayCastCallback {
  uint32_t mask;
  bool triggers, all;
  std::vector<RayHitRaw> hits;
  float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    // The return value steers Box2D: -1 skips this fixture, 1 goes on at full length, and a
    // fraction shortens the ray so that farther fixtures are no longer tried.
    if (!passes(f, mask, triggers)) return -1.f;
    hits.push_back({colliderOf(f), fraction, point, normal});
    return all ? 1.f : fraction;
  }
};
}  // namespace

std::vector<RaycastHit2D> PhysicsWorld::raycastAll(Vec2 origin, Vec2 direction, float distance, uint32_t mask,
                                                   bool triggers) {
  std::vector<RaycastHit2D> out;
  if (!finite(origin) || !finite(direction) || std::isnan(distance)) {
    Log::warn("Physics: ray with a bad origin, direction or length");
    return out;
  }
  float len = direction.length();
  float L = std::min(distance, kMaxRayLength);
  // Worked example: direction (3,4) has length 5, so a distance of 10 scales it by 2 and the end
  // is the origin plus (6,8).
  Vec2 end = len > 0 ? origin + direction * (L / len) : origin;
  // Box2D aborts on a ray of no length: serve it as a point query.
  if (!(L > 0) || !(len > 0) || (end.x == origin.x && end.y == origin.y)) {
    for (Collider* c : overlapPointAll(origin, mask, triggers)) out.push_back({c, origin, {0, 0}, 0, 0});
    return out;
  }
  syncTransforms();
  RayCollect cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.all = true;
  impl_->world.RayCast(&cb, b2(origin), b2(end));
  // Equal fractions are ordered by serial, so the result does not depend on the order Box2D walks
  // its tree.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRaw& a, const RayHitRaw& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial() < b.collider->serial();
  });
  float rayLen = Vec2::distance(origin, end);
  for (auto& h : cb.hits) {
    bool seen = false;
    for (auto& o : out) seen = seen || o.collider == h.collider;
    if (seen) continue;  // a collider of several pieces reports its nearest
    float d = h.fraction * rayLen;
    // The fraction refers to the length asked for, not the one cast. With a distance of 20000 the
    // ray is cut to 10000, and a hit halfway has d = 5000 and a fraction of 0.25. For an infinite
    // ray it refers to the cut length.
    out.push_back({h.collider, vec(h.point), vec(h.normal), d, std::isinf(distance) ? h.fraction : d / distance});
  }
  for (auto& h : out) wakeFound(h.collider);
  return out;
}

RaycastHit2D PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, bool triggers) {
  if (!finite(origin) || !finite(direction) || std::isnan(distance)) {
    Log::warn("Physics: ray with a bad origin, direction or length");
    return {};
  }
  float len = direction.length();
  float L = std::min(distance, kMaxRayLength);
  Vec2 end = len > 0 ? origin + direction * (L / len) : origin;
  // The last test catches a ray so short beside the origin's coordinates that adding it changes
  // nothing. A negative distance ends up here as well.
  if (!(L > 0) || !(len > 0) || (end.x == origin.x && end.y == origin.y)) {
    auto all = overlapPointAll(origin, mask, triggers);
    if (all.empty()) return {};
    return {all.front(), origin, {0, 0}, 0, 0};
  }
  syncTransforms();
  RayCollect cb;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.all = false;
  impl_->world.RayCast(&cb, b2(origin), b2(end));
  if (cb.hits.empty()) return {};
  // Box2D visits fixtures in no order of distance, so hits can still hold farther ones found
  // before the nearest. The lowest fraction wins, then the lowest serial.
  auto best = std::min_element(cb.hits.begin(), cb.hits.end(), [](const RayHitRaw& a, const RayHitRaw& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial() < b.collider->serial();
  });
  float d = best->fraction * Vec2::distance(origin, end);
  wakeFound(best->collider);
  return {best->collider, vec(best->point), vec(best->normal), d, std::isinf(distance) ? best->fraction : d / distance};
}

std::string PhysicsWorld::describeBodies() const {
  int n[3] = {0, 0, 0}, awake = 0, disabled = 0;
  for (Rigidbody2D* rb : impl_->bodies) {
    b2Body* b = rb->body_;
    if (!b) continue;
    // Slot 0 counts dynamic, 1 kinematic and 2 static bodies. Only bodies of a Rigidbody2D are
    // counted here; the private static ones are given separately at the end of the text.
    ++n[b->GetType() == b2_dynamicBody ? 0 : (b->GetType() == b2_kinematicBody ? 1 : 2)];
    if (!b->IsEnabled()) ++disabled;
    else if (b->IsAwake() && b->GetType() != b2_staticBody) ++awake;
  }
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "bodies %d: dynamic %d, kinematic %d, static %d; awake %d, disabled %d; collider-only static %d",
                n[0] + n[1] + n[2], n[0], n[1], n[2], awake, disabled, int(impl_->statics.size()));
  return buf;
}

}  // namespace eng
