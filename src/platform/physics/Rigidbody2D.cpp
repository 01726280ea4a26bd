/*
 * Ties a component to one Box2D body. ensureBody builds the body from the settings and the
 * Transform; after that the setters write s_ and call refresh, which compares it with applied_,
 * passes on the differences and ends in applyMass when the mass may have changed. Settings and
 * velocities given before a body exists are stored and used when it is built. Angles are degrees
 * in this interface and radians in Box2D. Creating, moving or changing the body asks the world
 * first, because Box2D refuses such changes inside its step.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/core/Idle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsLimits.h"


namespace {
// Pushed, moved or set by game code: an object resting with this body wakes at once, so that its
// components see the change in this very step, as they would had they never rested.
void wakeOwner(const eng::Component& c) {
  if (c.owner_) eng::Idle::wake(*c.owner_);
}
}  // namespace

namespace eng {

REGISTER_COMPONENT(Rigidbody2D)

using namespace phys;

namespace {
// A value outside the enum, from loaded data for instance, falls through to a dynamic body.
b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// At density 1 mass equals area, so multiplying by m / area gives the figures for a real mass m.
struct ShapeMass {
  float area = 0;
  b2Vec2 centroid{0, 0};
  float inertiaAtCentroid = 0;  // density 1
};

// No body, or a body with nothing but triggers, gives zero area. Callers must test the area before
// they divide by it.
ShapeMass shapeMass(const b2Body* body) {
  ShapeMass s;
  if (!body) return s;
  b2Vec2 c(0, 0);
  float iOrigin = 0;
  for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;  // trigger areas have no weight
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    s.area += md.mass;
    c += md.mass * md.center;
    // Box2D gives each shape's inertia about the body origin, so the values can simply be added.
    iOrigin += md.I;
  }
  if (s.area > 0) {
    s.centroid = (1.f / s.area) * c;
    // Parallel axis rule, from the origin to the centroid. A 1 x 1 box centred at (2, 0) has 1/6 +
    // 4 about the origin; taking off 1 * 4 leaves 1/6.
    s.inertiaAtCentroid = iOrigin - s.area * b2Dot(s.centroid, s.centroid);
  }
  return s;
}
}  // namespace

// Takes over the settings but not body_: two components holding one b2Body would both destroy it.
// The velocities are not copied either.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o) : Component(o), s_(o.s_), applied_(o.s_) {}

Rigidbody2D::~Rigidbody2D() {
  if (!body_) return;
  dying_ = true;
  // Walks a copy, so the loop stays valid if detach takes the collider off colliders_. dying_ is
  // set before, which makes applyMass return at once for a body about to go.
  auto cols = colliders_;
  for (Collider* c : cols) c->detach();
  destroyBody();
}

// Fields written here go past the setters and their checks. A changed setting reaches a live body
// at the next refresh, and code that uses s_ has to cope with values that are not finite.
void Rigidbody2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("bodyType", s_.bodyType);
  v("mass", s_.mass);
  v("useAutoMass", s_.useAutoMass);
  v("centerOfMass", s_.centerOfMass);
  v("inertia", s_.inertia);
  v("gravityScale", s_.gravityScale);
  v("drag", s_.drag);
  v("angularDrag", s_.angularDrag);
  v("freezeRotation", s_.freezeRotation);
  v("collisionDetection", s_.collisionDetection);
  v("sleepMode", s_.sleepMode);
  v("velocity", velocity_);
  v("angularVelocity", angularVelocity_);
}

// Also false without a body, so a setter can use this as its one test before touching body_.
bool Rigidbody2D::canChange(const char* what) const {
  return body_ && world_ && world_->impl().canChange(what);
}

void Rigidbody2D::ensureBody() {
  // Does nothing when the body exists, so repeated calls are harmless. The scene and Transform are
  // reached through the owner, so there must be one.
  if (body_ || !owner_) return;
  world_ = &scene().service<PhysicsWorld>();
  auto& I = world_->impl();
  if (!I.canChange("creating a body")) return;
  Transform& t = transform();
  Vec2 p = t.position2();
  float deg = t.rotation();
  if (!finite(p) || !finite(deg)) {
    Log::warn("Rigidbody2D on " + gameObject().name + ": position is not finite, body placed at the origin");
    p = {};
    deg = 0;
  }
  b2BodyDef d;
  d.type = toB2(s_.bodyType);
  d.position = b2(p);
  d.angle = deg * kDeg2Rad;
  // Loaded values have not passed the setters, and Box2D asserts on velocities that are not finite
  // and on negative damping. Bad velocities and damping become 0, a bad gravity scale 1.
  d.linearVelocity = finite(velocity_) ? b2(velocity_) : b2Vec2(0, 0);
  d.angularVelocity = finite(angularVelocity_) ? angularVelocity_ * kDeg2Rad : 0.f;
  d.linearDamping = finite(s_.drag) && s_.drag > 0 ? s_.drag : 0.f;
  d.angularDamping = finite(s_.angularDrag) && s_.angularDrag > 0 ? s_.angularDrag : 0.f;
  d.gravityScale = finite(s_.gravityScale) ? s_.gravityScale : 1.f;
  d.allowSleep = s_.sleepMode != SleepMode::NeverSleep;
  d.awake = s_.sleepMode != SleepMode::StartAsleep;
  d.fixedRotation = s_.freezeRotation;
  d.bullet = s_.collisionDetection == CollisionDetectionMode::Continuous;
  d.enabled = isActiveAndEnabled();
  // Leads from the Box2D body back to this component, which therefore must not move in memory
  // while the body lives.
  d.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = I.world.CreateBody(&d);
  applied_ = s_;
  lastX_ = p.x;
  lastY_ = p.y;
  lastAngle_ = d.angle;
  I.addBody(*this);
  if (s_.bodyType == BodyType::Dynamic) I.halfKicks.emplace_back(this);
  if (s_.bodyType == BodyType::Static) Idle::setIdle(gameObject(), true);
  // While the body has no shapes, auto mass gives 1 and the inertia falls back to 0.01, unless one
  // is set.
  applyMass();
}

void Rigidbody2D::destroyBody() {
  if (!body_) return;
  if (world_) {
    auto& I = world_->impl();
    if (!I.canChange("destroying a body")) return;
    // Must come before DestroyBody, which frees the body along with its fixtures.
    I.removeBody(*this);
    I.world.DestroyBody(body_);  // its joints say goodbye and lose their Box2D joint
  }
  body_ = nullptr;
}

void Rigidbody2D::onEnable() {
  ensureBody();
  if (!body_) return;
  // The flag lets this body count once in physicsWatch, however often onEnable runs, and onDisable
  // takes exactly that one off again.
  if (!watching_) {
    ++gameObject().physicsWatch;
    watching_ = true;
  }
  if (!world_->impl().canChange("enabling a body")) return;
  // The pose comes before SetEnabled, which puts the shapes into the collision search where the
  // body then stands. The other way round, they would first appear at the old place.
  pullTransform();  // the object may have moved while it was inactive
  body_->SetEnabled(true);
  if (s_.bodyType == BodyType::Static) Idle::setIdle(gameObject(), true);
  adoptColliders();
  // Comes last, when this body exists, is enabled and has its colliders.
  world_->impl().buildPendingJoints();
}

// The body is switched off and not destroyed, so it keeps its velocity and settings for the next
// onEnable.
void Rigidbody2D::onDisable() {
  Idle::setIdle(gameObject(), false);
  if (watching_) {
    --gameObject().physicsWatch;
    watching_ = false;
  }
  if (canChange("disabling a body")) body_->SetEnabled(false);
}

void Rigidbody2D::onDestroy() {
  dying_ = true;
  // The copy is needed twice: to detach the colliders, and to attach the survivors once the body
  // is gone.
  auto cols = colliders_;
  for (Collider* c : cols) c->detach();
  destroyBody();
  // Colliders staying behind give shape to the next body up, or to a static body of their own.
  for (Collider* c : cols)
    if (c->isActiveAndEnabled() && !c->gameObject().isDestroying()) c->attach();
}

// Walks down from this object and moves colliders attached elsewhere over to this body. A child
// with a living Rigidbody2D ends the walk on its branch, since what lies below belongs to that
// body. Inactive branches are skipped.
void Rigidbody2D::adoptColliders() {
  auto visitObj = [&](auto& self, GameObject& o, bool root) -> void {
    if (!o.activeInHierarchy()) return;
    if (!root)
      if (auto* other = o.getComponent<Rigidbody2D>(); other && !other->dying_) return;
    // A collider without a body_ is not attached yet and is left alone; one already on this body
    // needs no change.
    for (auto& cu : o.components())
      if (auto* c = componentAs<Collider>(cu.get()); c && c->body_ && c->rb_ != this) c->reattach();
    for (size_t i = 0; i < o.children().size(); ++i) self(self, *o.children()[i], false);
  };
  visitObj(visitObj, gameObject(), true);
}

void Rigidbody2D::pullTransform() {
  if (!body_) return;
  Transform& t = transform();
  Vec2 p = t.position2();
  float deg = t.rotation();
  if (!physics_limits::usablePosition(p) || !finite(deg)) {
    Log::warn("Rigidbody2D on " + gameObject().name + ": position is not finite or too far out, body not moved");
    return;
  }
  float cur = body_->GetAngle() * kRad2Deg;
  // With the body at 350 degrees and the Transform at 10, the shortest difference is 20, so the
  // body goes to 370 and does not swing back by 340.
  float a = (cur + mathf::deltaAngle(cur, deg)) * kDeg2Rad;  // keeps the body angle continuous
  const b2Vec2& bp = body_->GetPosition();
  // Without this exit an unmoved body would be woken by each call. The second angle test is there
  // because turning degrees into radians and back can change the last digit of a.
  if (bp.x == p.x && bp.y == p.y && (a == body_->GetAngle() || mathf::deltaAngle(cur, deg) == 0)) return;
  body_->SetTransform(b2(p), a);
  // SetTransform leaves a sleeping body asleep, and it would hang at its new place.
  if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
  lastX_ = p.x;
  lastY_ = p.y;
  lastAngle_ = a;
}

void Rigidbody2D::refresh() {
  wakeOwner(*this);
  // When the change is refused, applied_ stays as it was, so the difference is still there for the
  // next refresh.
  if (!canChange("changing a body")) return;
  const Settings s = s_;
  bool massDirty = false;
  if (s.bodyType != applied_.bodyType) {
    // The type goes first and applyMass last, so the reset made here does not outlive this call on
    // a dynamic body.
    body_->SetType(toB2(s.bodyType));  // Box2D resets the mass here
    Idle::setIdle(gameObject(), s.bodyType == BodyType::Static);
    world_->impl().moversDirty = true;
    massDirty = true;
    if (s.bodyType == BodyType::Dynamic) world_->impl().halfKicks.emplace_back(this);
    if (s.bodyType != BodyType::Static) body_->SetAwake(true);
  }
  if (s.gravityScale != applied_.gravityScale && finite(s.gravityScale)) body_->SetGravityScale(s.gravityScale);
  if (s.drag != applied_.drag) body_->SetLinearDamping(finite(s.drag) && s.drag > 0 ? s.drag : 0.f);
  if (s.angularDrag != applied_.angularDrag)
    body_->SetAngularDamping(finite(s.angularDrag) && s.angularDrag > 0 ? s.angularDrag : 0.f);
  if (s.freezeRotation != applied_.freezeRotation) {
    body_->SetFixedRotation(s.freezeRotation);  // also resets the mass
    massDirty = true;
  }
  if (s.collisionDetection != applied_.collisionDetection)
    body_->SetBullet(s.collisionDetection == CollisionDetectionMode::Continuous);
  // StartAsleep matters in ensureBody alone; here it allows sleep and does not put the body to
  // sleep.
  if (s.sleepMode != applied_.sleepMode) body_->SetSleepingAllowed(s.sleepMode != SleepMode::NeverSleep);
  if (s.mass != applied_.mass || s.useAutoMass != applied_.useAutoMass || s.centerOfMass != applied_.centerOfMass ||
      s.inertia != applied_.inertia)
    massDirty = true;
  applied_ = s;
  if (massDirty) applyMass();
}

void Rigidbody2D::applyMass() {
  if (!body_ || dying_ || body_->GetType() != b2_dynamicBody) return;  // Box2D ignores mass on the others
  if (!world_->impl().canChange("setting a mass")) return;
  ShapeMass sm = shapeMass(body_);
  // Auto mass is the area of the solid shapes at density 1: a 2 x 3 box weighs 6.
  float m = s_.useAutoMass ? sm.area : s_.mass;
  if (!finite(m) || !(m > 0)) {
    if (!s_.useAutoMass) Log::warn("Rigidbody2D on " + gameObject().name + ": mass must be above zero, using 1");
    m = s_.useAutoMass && sm.area > 0 ? sm.area : 1.f;
  }
  if (m > physics_limits::kMaxMass) {
    Log::warn("Rigidbody2D on " + gameObject().name + ": mass " + std::to_string(m) + " refused, using 1");
    m = 1.f;
  }
  bool comUsable = s_.centerOfMass && physics_limits::within(*s_.centerOfMass, physics_limits::kMaxExtent);
  if (s_.centerOfMass && !comUsable)
    Log::warn("Rigidbody2D on " + gameObject().name + ": centre of mass is not finite or too far out, using the shapes' centre");
  b2Vec2 com = comUsable ? b2(*s_.centerOfMass) : sm.centroid;
  float ic;
  if (s_.inertia && finite(*s_.inertia) && *s_.inertia > 0) {
    ic = *s_.inertia;
  } else if (sm.area > 0) {
    b2Vec2 d = com - sm.centroid;
    // Moves the inertia from the centroid to the chosen centre, then scales it to the mass. A 1 x
    // 1 box of mass 3 turning about its middle gets 1/6 * 3 = 0.5.
    ic = (sm.inertiaAtCentroid + sm.area * b2Dot(d, d)) * (m / sm.area);
  } else {
    ic = m * 0.01f;  // no shapes: a small body rather than one that cannot turn
  }
  if (!(ic > 0)) ic = m * 0.01f;
  b2MassData md;
  md.mass = m;
  md.center = com;
  // b2MassData wants the inertia about the body origin. Mass 2 with its centre at (3, 0) and ic
  // 0.5 gives 0.5 + 2 * 9 = 18.5.
  md.I = ic + m * b2Dot(com, com);
  // Box2D takes m|c|^2 off again and aborts unless something positive is left; far from the
  // origin float rounding can eat a small inertia, so grow it until it survives.
  for (int i = 0; i < 40 && !(md.I - md.mass * b2Dot(md.center, md.center) > 0.0f); ++i) {
    // When m|c|^2 is 1e8, floats lie 8 apart and an ic of 0.5 vanishes in the sum. Doubling makes
    // it large enough to show.
    ic = ic * 2 + 1e-6f;
    md.I = ic + m * b2Dot(com, com);
  }
  if (std::string why = physics_limits::massProblem(md); !why.empty()) {
    Log::warn("Rigidbody2D on " + gameObject().name + ": mass data refused (" + why + "), body keeps its mass");
    return;
  }
  body_->SetMassData(&md);
  // The joints are told after SetMassData, so that they read the new mass from the body.
  for (b2JointEdge* je = body_->GetJointList(); je; je = je->next)
    if (Joint* j = jointOf(je->joint)) j->massChanged();
}

// ---- settings ----

void Rigidbody2D::setBodyType(BodyType t) {
  s_.bodyType = t;
  refresh();
}

// Auto mass without solid shapes reports 1, the same fallback as in applyMass.
float Rigidbody2D::mass() const {
  if (!s_.useAutoMass) return s_.mass;
  float a = shapeMass(body_).area;
  return a > 0 ? a : 1.f;
}

void Rigidbody2D::setMass(float m) {
  if (!finite(m) || !(m > 0)) {
    Log::warn("Rigidbody2D on " + (owner_ ? gameObject().name : std::string("?")) +
              ": mass must be a positive number, kept " + std::to_string(s_.mass));
    return;
  }
  s_.mass = m;
  refresh();
}

void Rigidbody2D::setUseAutoMass(bool on) {
  s_.useAutoMass = on;
  refresh();
}

Vec2 Rigidbody2D::centerOfMass() const {
  if (s_.centerOfMass) return *s_.centerOfMass;
  return vec(shapeMass(body_).centroid);
}

void Rigidbody2D::setCenterOfMass(Vec2 local) {
  if (!finite(local)) {
    Log::warn("Rigidbody2D: centre of mass must be finite");
    return;
  }
  s_.centerOfMass = local;
  refresh();
}

void Rigidbody2D::resetCenterOfMass() {
  s_.centerOfMass.reset();
  refresh();
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  Vec2 c = centerOfMass();
  if (body_) return vec(body_->GetWorldPoint(b2(c)));
  // Without a body the point is placed by the Transform's position and rotation alone; its scale
  // is not passed in.
  return frameOf(transform().position2(), transform().rotation()).point(c);
}

// About the centre of mass, not the body origin. The formula mirrors applyMass, so a change to one
// needs the same change in the other.
float Rigidbody2D::inertia() const {
  if (s_.inertia && *s_.inertia > 0) return *s_.inertia;
  ShapeMass sm = shapeMass(body_);
  float m = mass();
  if (!(sm.area > 0)) return m * 0.01f;
  b2Vec2 d = b2(centerOfMass()) - sm.centroid;
  return (sm.inertiaAtCentroid + sm.area * b2Dot(d, d)) * (m / sm.area);
}

void Rigidbody2D::setInertia(float i) {
  if (!finite(i) || !(i > 0)) {
    Log::warn("Rigidbody2D: inertia must be a positive number");
    return;
  }
  s_.inertia = i;
  refresh();
}

void Rigidbody2D::resetInertia() {
  s_.inertia.reset();
  refresh();
}

void Rigidbody2D::setGravityScale(float g) {
  if (!finite(g)) return;
  s_.gravityScale = g;
  refresh();
}
// Box2D asserts on negative damping, so such a value is dropped and the old one stays.
void Rigidbody2D::setDrag(float d) {
  if (!finite(d) || d < 0) return;
  s_.drag = d;
  refresh();
}
void Rigidbody2D::setAngularDrag(float d) {
  if (!finite(d) || d < 0) return;
  s_.angularDrag = d;
  refresh();
}
void Rigidbody2D::setFreezeRotation(bool on) {
  s_.freezeRotation = on;
  refresh();
}
void Rigidbody2D::setCollisionDetection(CollisionDetectionMode m) {
  s_.collisionDetection = m;
  refresh();
}
void Rigidbody2D::setSleepMode(SleepMode m) {
  s_.sleepMode = m;
  refresh();
}

// ---- motion ----

Vec2 Rigidbody2D::velocity() const { return body_ ? vec(body_->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
  wakeOwner(*this);
  if (!finite(v)) {
    Log::warn("Rigidbody2D: velocity must be finite");
    return;
  }
  // Stored even when there is no body to take it, so ensureBody can start with it. Once a body
  // exists, velocity() reads the body.
  velocity_ = v;
  if (canChange("setting a velocity")) body_->SetLinearVelocity(b2(v));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::setAngularVelocity(float degPerSec) {
  wakeOwner(*this);
  if (!finite(degPerSec)) return;
  angularVelocity_ = degPerSec;
  if (canChange("setting an angular velocity")) body_->SetAngularVelocity(degPerSec * kDeg2Rad);
}

// Adds the spin about the centre of mass: at 2 radians per second a point 3 to its right moves up
// 6 faster. Without a body the spin is left out.
Vec2 Rigidbody2D::pointVelocity(Vec2 p) const {
  return body_ ? vec(body_->GetLinearVelocityFromWorldPoint(b2(p))) : velocity_;
}

Vec2 Rigidbody2D::position() const { return body_ ? vec(body_->GetPosition()) : transform().position2(); }
float Rigidbody2D::rotation() const { return body_ ? body_->GetAngle() * kRad2Deg : transform().rotation(); }

void Rigidbody2D::setPosition(Vec2 p) {
  wakeOwner(*this);
  if (!physics_limits::usablePosition(p)) return;
  if (!body_) {
    transform().setPosition(p);
    return;
  }
  if (!canChange("moving a body")) return;
  body_->SetTransform(b2(p), body_->GetAngle());
  if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
  // Body, last pose and Transform are set together, so a later pullTransform does not take the old
  // Transform for a move.
  lastX_ = p.x;
  lastY_ = p.y;
  transform().setWorldPose(p, rotation(), false);
}

void Rigidbody2D::setRotation(float deg) {
  wakeOwner(*this);
  if (!finite(deg)) return;
  if (!body_) {
    transform().setRotation(deg);
    return;
  }
  if (!canChange("turning a body")) return;
  // The angle is taken as given, so 370 stays 370, while pullTransform goes the shorter way round.
  body_->SetTransform(body_->GetPosition(), deg * kDeg2Rad);
  if (body_->GetType() == b2_dynamicBody) body_->SetAwake(true);
  lastAngle_ = deg * kDeg2Rad;
  transform().setWorldPose(position(), deg, false);
}

void Rigidbody2D::movePosition(Vec2 p) {
  wakeOwner(*this);
  if (!finite(p) || !body_) return;
  // The body is queued once for both kinds of move: movePosition followed by moveRotation gives
  // one entry with two targets. A repeated call just replaces its target.
  if (!movePos_ && !moveRot_) world_->impl().pendingMoves.emplace_back(this);
  movePos_ = p;
}

void Rigidbody2D::moveRotation(float deg) {
  wakeOwner(*this);
  if (!finite(deg) || !body_) return;
  if (!movePos_ && !moveRot_) world_->impl().pendingMoves.emplace_back(this);
  moveRot_ = deg;
}

// An impulse changes the velocity at once: 6 on a mass of 2 adds 3. A force is gathered and works
// over the next step: 6 on a mass of 2 for 0.02 s adds 0.06. Without a body the push is lost, not
// stored.
void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
  wakeOwner(*this);
  if (!finite(f) || !body_) return;
  if (mode == ForceMode::Impulse) body_->ApplyLinearImpulseToCenter(b2(f), true);
  else body_->ApplyForceToCenter(b2(f), true);
}

void Rigidbody2D::addRelativeForce(Vec2 localF, ForceMode mode) {
  if (!finite(localF) || !body_) return;
  // Turns the force with the body and does not shift it: at 90 degrees a local (1, 0) becomes (0,
  // 1). addForce wakes the owner.
  addForce(vec(body_->GetWorldVector(b2(localF))), mode);
}

// A push that does not pass through the centre of mass also turns the body.
void Rigidbody2D::addForceAtPosition(Vec2 f, Vec2 p, ForceMode mode) {
  wakeOwner(*this);
  if (!finite(f) || !finite(p) || !body_) return;
  if (mode == ForceMode::Impulse) body_->ApplyLinearImpulse(b2(f), b2(p), true);
  else body_->ApplyForce(b2(f), b2(p), true);
}

void Rigidbody2D::addTorque(float t, ForceMode mode) {
  wakeOwner(*this);
  if (!finite(t) || !body_) return;
  if (mode == ForceMode::Impulse) body_->ApplyAngularImpulse(t, true);
  else body_->ApplyTorque(t, true);
}

bool Rigidbody2D::isAwake() const { return body_ && body_->IsAwake(); }
void Rigidbody2D::wakeUp() {
  wakeOwner(*this);
  if (body_) body_->SetAwake(true);
}
// Box2D clears the velocities and gathered forces of a body put to sleep, so it starts from rest
// when it wakes.
void Rigidbody2D::sleep() {
  if (body_) body_->SetAwake(false);
}
bool Rigidbody2D::isSimulated() const { return body_ && body_->IsEnabled(); }

}  // namespace eng
