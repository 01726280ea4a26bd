/*
 * Turns joint components into Box2D joints and keeps the two in step. tryBuild checks the bodies
 * and anchors, works out both anchors in the world and leaves the making to the build of each
 * kind, with the connected body (or the world's ground) as body A and the joint's own body as body
 * B. After that a changed value either goes into the living joint through applyLive or needs a
 * rebuild. Setters do this at once; refresh does it for fields changed directly, by comparing them
 * with copies of what was last built or applied. Values out of range are reported and then refused
 * or replaced by a harmless fallback.
 */
#include "platform/physics/Joints.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsLimits.h"

namespace eng {

REGISTER_COMPONENT(Joint)
REGISTER_COMPONENT(HingeJoint2D)
REGISTER_COMPONENT(DistanceJoint2D)
REGISTER_COMPONENT(SpringJoint2D)
REGISTER_COMPONENT(FixedJoint2D)
REGISTER_COMPONENT(SliderJoint2D)
REGISTER_COMPONENT(FrictionJoint2D)
REGISTER_COMPONENT(TargetJoint2D)

using namespace phys;
namespace lim = physics_limits;

namespace {
// Short form for messages: 0.5 prints as "0.5", where std::to_string would give "0.500000".
std::string number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}
// The cast is unchecked. It holds because each class uses it only on the joint its own build made.
template <class T>
T* as(b2Joint* j) {
  return static_cast<T*>(j);
}
}  // namespace

// ---------------------------------------------------------------- Joint

Joint::Joint(const Joint& o)
    : Component(o),
      connectedBody_(o.connectedBody_),
      anchor_(o.anchor_),
      connectedAnchor_(o.connectedAnchor_),
      autoConnectedAnchor_(o.autoConnectedAnchor_),
      enableCollision_(o.enableCollision_),
      breakForce_(o.breakForce_),
      breakTorque_(o.breakTorque_) {}

Joint::~Joint() {
  // The Box2D joint carries this component's address in its user data, so it is removed ahead of
  // the list entry. A joint that was never enabled has no world and skips both steps.
  if (joint_ && world_) destroyJoint();
  if (registered_ && world_) world_->impl().removeJoint(*this);
}

// A visitor is handed the fields themselves, so values can change without passing a setter. That
// is why building and applyLive check the ranges again and refresh compares fields with their
// copies.
void Joint::visit(FieldVisitor& v) {
  Super::visit(v);
  v("connectedBody", connectedBody_);
  v("anchor", anchor_);
  v("connectedAnchor", connectedAnchor_);
  v("autoConfigureConnectedAnchor", autoConnectedAnchor_);
  v("enableCollision", enableCollision_);
  v("breakForce", breakForce_);
  v("breakTorque", breakTorque_);
}

void Joint::onEnable() {
  world_ = &scene().service<PhysicsWorld>();
  // The flag keeps a second enable from listing the joint twice. A joint that cannot be made yet
  // stays registered, which is what lets a later refresh try again.
  if (!registered_) {
    world_->impl().joints.push_back(this);
    world_->impl().pollPending = true;
    registered_ = true;
  }
  tryBuild();
}

void Joint::onDisable() {
  destroyJoint();
  if (registered_) {
    world_->impl().removeJoint(*this);
    registered_ = false;
  }
}

bool Joint::canChange(const char* what) const { return world_ && world_->impl().canChange(what); }

void Joint::applyChange(const char* what) {
  // Without a joint there is nothing to push: the next build reads the fields. When the world
  // refuses the change, markApplied is skipped too, so liveChanged can still see the difference
  // and refresh can push it later.
  if (joint_ && canChange(what)) {
    applyLive();
    markApplied();
  }
}

// The result tells whether the value was accepted into the field, not whether it has reached
// Box2D; applyChange may have had no joint to change.
bool Joint::setNonNegative(float& field, float v, float most, const char* name, const char* what) {
  if (!usable(v, 0, most, name)) return false;
  field = v;
  applyChange(what);
  return true;
}

// A false result has already been reported through refuse, so callers only have to leave or pick a
// fallback.
bool Joint::usable(float v, float lo, float hi, const char* name) {
  if (lim::within(v, lo, hi)) return true;
  refuse(std::string(name) + " " + number(v) + " refused (a number from " + number(lo) + " to " + number(hi) + ")");
  return false;
}

bool Joint::usable(Vec2 v, float bound, const char* name) {
  if (lim::within(v, bound)) return true;
  refuse(std::string(name) + " (" + number(v.x) + ", " + number(v.y) + ") refused (coordinates from " + number(-bound) +
         " to " + number(bound) + ")");
  return false;
}

void Joint::refuse(const std::string& why) {
  std::string msg = type().name + " on " + gameObject().name + ": " + why;
  // Refresh retries an unmade joint again and again, so an unchanged complaint is logged once.
  // Only the latest message is remembered: two different complaints taking turns are logged each
  // time.
  if (msg == lastRefusal_) return;
  lastRefusal_ = msg;
  Log::warn(msg);
}

Rigidbody2D* Joint::attachedRigidbody() const { return owner_ ? gameObject().getComponent<Rigidbody2D>() : nullptr; }

void Joint::tryBuild() {
  // Calling this with a joint in place does nothing, so a rebuild must destroy the old one first.
  // A joint marked broken is not made again here.
  if (joint_ || broken_ || !world_ || !registered_) return;
  auto& I = world_->impl();
  // Box2D cannot create joints in the middle of a step. This is only a delay, so nothing is
  // reported and a later refresh makes the joint.
  if (I.world.IsLocked()) return;
  Rigidbody2D* own = attachedRigidbody();
  if (!own || own->dying_) {
    refuse("needs a Rigidbody2D on its object");
    return;
  }
  own->ensureBody();
  if (!own->body_) return;
  b2Body* a = I.ground;
  Rigidbody2D* cb = nullptr;
  // A reference that was never set joins the body to the world through the ground body. One that
  // was set but no longer resolves leaves the function below, so losing the partner does not turn
  // the joint into a pin to the world.
  if (usesConnectedBody() && !connectedBody_.isUnset()) {
    cb = connectedBody_.get();
    if (!cb || cb->dying_) return;  // the connected body is gone: connected to nothing
    if (!cb->body_) {
      if (!cb->gameObject().activeInHierarchy()) return;  // made when it becomes active
      cb->ensureBody();
      if (!cb->body_) return;
    }
    a = cb->body_;
  }
  // Box2D requires two different bodies for a joint.
  if (a == own->body_) {
    refuse("connected to its own body; not made");
    return;
  }
  // Anchors are local to a body; a connected anchor in the world is a world point.
  if (!usable(anchor_, lim::kMaxExtent, "anchor")) return;
  // The bound depends on what the point means: local to the connected body, or a place in the
  // world. An automatic anchor is not checked here because it is overwritten below.
  if (!autoConnectedAnchor_ && !usable(connectedAnchor_, cb ? lim::kMaxExtent : lim::kMaxCoordinate, "connectedAnchor"))
    return;
  world_->syncTransforms();  // anchors are read from the Transforms: bodies must be where they are
  Frame f;
  f.a = a;
  f.b = own->body_;
  f.worldB = transform().transformPoint(anchor_);
  // The automatic anchor is the spot on the partner that lies under our anchor now. With our
  // anchor at (3, 1) in the world and an unturned, unscaled partner at (2, 0), it becomes (1, 1),
  // and both world anchors coincide. The result is stored in the field, so it can be read back.
  if (autoConnectedAnchor_)
    connectedAnchor_ = cb ? cb->transform().inverseTransformPoint(f.worldB) : f.worldB;
  f.worldA = cb ? cb->transform().transformPoint(connectedAnchor_) : connectedAnchor_;
  // Anchors within their local bounds can still land too far out once position and scale are
  // applied, so the world points are checked as well.
  if (!usable(f.worldB, lim::kMaxCoordinate, "anchor in the world") ||
      !usable(f.worldA, lim::kMaxCoordinate, "connected anchor in the world"))
    return;
  // The kind's build may return null after refusing its own values; the joint then stays unmade
  // and nothing is recorded as built.
  joint_ = build(I.world, f);
  if (!joint_) return;
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  // These copies are what refresh compares with. They are taken after the automatic anchor was
  // written, so that write does not look like a change.
  builtBody_ = connectedBody_;
  builtAnchor_ = anchor_;
  builtConnectedAnchor_ = connectedAnchor_;
  builtAuto_ = autoConnectedAnchor_;
  builtCollision_ = enableCollision_;
  markApplied();
  // Forgetting the last message lets the same complaint be logged again if it returns after a
  // successful build.
  lastRefusal_.clear();
  // Box2D joints are made with collideConnected on; the switch is our filter's. Pairs yet to
  // be found are kept apart by it; contacts already made between the two are filtered again.
  if (!enableCollision_)
    for (b2ContactEdge* ce = f.b->GetContactList(); ce; ce = ce->next)
      if (ce->other == f.a) {
        I.refilterBodies(f.b, f.a);
        break;
      }
}

void Joint::destroyJoint() {
  if (!joint_ || !world_) return;
  auto& I = world_->impl();
  // When the world refuses, joint_ stays set and the Box2D joint lives on.
  if (!I.canChange("removing a joint")) return;
  // DestroyJoint frees the joint, so its bodies must be read first for the filtering below.
  b2Body* a = joint_->GetBodyA();
  b2Body* b = joint_->GetBodyB();
  I.world.DestroyJoint(joint_);
  joint_ = nullptr;
  I.pollPending = true;
  if (!enableCollision_) I.refilterBodies(b, a);  // they may touch now
}

// If the removal is refused, tryBuild finds the old joint still there and leaves it. The built
// copies then still hold the old values, so refresh sees the difference and comes back here.
void Joint::rebuild() {
  if (!registered_) return;
  destroyJoint();
  tryBuild();
}

// Takes the cheapest step that brings the joint up to date: make a missing one, rebuild for values
// fixed at creation, filter contacts again for the collision switch, or push live values.
void Joint::refresh() {
  if (!registered_) return;
  if (!joint_) {
    tryBuild();
    return;
  }
  // A differing connected anchor counts only when it is set by hand; in automatic mode the field
  // is a result of the build, not an input.
  if (!(connectedBody_ == builtBody_) || anchor_ != builtAnchor_ || autoConnectedAnchor_ != builtAuto_ ||
      (!autoConnectedAnchor_ && connectedAnchor_ != builtConnectedAnchor_) || rebuildNeeded()) {
    rebuild();
    return;
  }
  // No rebuild is needed, since every kind is created with collideConnected on and the switch only
  // affects our own contact filter.
  if (enableCollision_ != builtCollision_) {
    builtCollision_ = enableCollision_;
    world_->impl().refilterBodies(joint_->GetBodyB(), joint_->GetBodyA());
  }
  if (liveChanged() && canChange("changing a joint")) {
    applyLive();
    markApplied();
  }
}

void Joint::setConnectedBody(Rigidbody2D* rb) {
  // Null becomes an unset reference, which joins the body to the world rather than to nothing.
  connectedBody_ = rb ? Ref<Rigidbody2D>(rb) : Ref<Rigidbody2D>();
  rebuild();
}

void Joint::setAnchor(Vec2 local) {
  if (!usable(local, lim::kMaxExtent, "anchor")) return;
  anchor_ = local;
  rebuild();
}

void Joint::setConnectedAnchor(Vec2 p) {
  if (!usable(p, connectedBody_.isUnset() ? lim::kMaxCoordinate : lim::kMaxExtent, "connectedAnchor")) return;
  connectedAnchor_ = p;
  // Automatic mode must go off here, or the rebuild would overwrite the point just given.
  autoConnectedAnchor_ = false;
  rebuild();
}

void Joint::setAutoConfigureConnectedAnchor(bool on) {
  if (on == autoConnectedAnchor_) return;
  // Switching it on makes the rebuild take the connected anchor from the present pose; switching
  // it off keeps the last computed one.
  autoConnectedAnchor_ = on;
  rebuild();
}

void Joint::setEnableCollision(bool on) {
  if (on == enableCollision_) return;
  enableCollision_ = on;
  builtCollision_ = on;
  if (joint_ && canChange("switching joint collision")) world_->impl().refilterBodies(joint_->GetBodyB(), joint_->GetBodyA());
}

Vec2 Joint::reactionForce() const {
  if (!joint_ || !world_) return {};
  // Box2D keeps impulses and wants the inverse step time to turn them into forces: an impulse of
  // 0.5 over a step of 0.02 s is 0.5 * 50 = 25 newtons.
  return vec(joint_->GetReactionForce(1.f / world_->impl().lastH));
}

float Joint::reactionTorque() const {
  if (!joint_ || !world_) return 0;
  return joint_->GetReactionTorque(1.f / world_->impl().lastH);
}

Vec2 Joint::worldAnchor() const {
  // Our side is body B. Without a joint the anchor comes from the Transform instead.
  if (joint_) return vec(joint_->GetAnchorB());
  return transform().transformPoint(anchor_);
}

Vec2 Joint::worldConnectedAnchor() const {
  // Body A is the connected side; for a target joint Box2D returns the target here. Without a
  // joint or a connected body the field is already a world point.
  if (joint_) return vec(joint_->GetAnchorA());
  Rigidbody2D* cb = connectedBody_.get();
  return cb ? cb->transform().transformPoint(connectedAnchor_) : connectedAnchor_;
}

// ---------------------------------------------------------------- Hinge

void HingeJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("useLimits", useLimits_);
  v("lowerAngle", lower_);
  v("upperAngle", upper_);
  v("useMotor", useMotor_);
  v("motorSpeed", motorSpeed_);
  v("maxMotorTorque", maxMotorTorque_);
  v("referenceAngle", referenceAngle_);
}

b2Joint* HingeJoint2D::build(b2World& w, const Frame& f) {
  b2RevoluteJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.localAnchorA = f.a->GetLocalPoint(b2(f.worldA));
  d.localAnchorB = f.b->GetLocalPoint(b2(f.worldB));
  d.collideConnected = true;
  // Body angles are not wrapped: take the turn of the reference angle that puts the joint angle
  // within half a turn now, so limits hold the pose the bodies are in.
  if (!usable(referenceAngle_, -lim::kMaxJointAngle, lim::kMaxJointAngle, "referenceAngle")) return nullptr;
  // Example: with a reference of 0 and bodies 725 degrees apart, 725 / 360 rounds to 2 turns, so
  // the reference becomes 720 and the joint angle starts at 5. Limits of -10 to 10 then hold,
  // where an angle of 725 would be far outside them.
  float rel = f.b->GetAngle() - f.a->GetAngle();
  float ref = referenceAngle_ * kDeg2Rad;
  ref += std::round((rel - ref) / (2 * b2_pi)) * 2 * b2_pi;
  d.referenceAngle = ref;
  // Unusable limits do not stop the hinge from being made; it only turns without limits.
  bool limitsOk = limitsUsable();
  d.enableLimit = useLimits_ && limitsOk;
  d.lowerAngle = limitsOk ? lower_ * kDeg2Rad : 0.f;
  d.upperAngle = limitsOk ? upper_ * kDeg2Rad : 0.f;
  d.enableMotor = useMotor_;
  // Degrees per second become radians per second. A refused speed counts as 0, so a motor that is
  // on resists turning, up to its torque, instead of driving.
  d.motorSpeed = usable(motorSpeed_, -lim::kMaxMotorSpeed, lim::kMaxMotorSpeed, "motorSpeed") ? motorSpeed_ * kDeg2Rad : 0.f;
  d.maxMotorTorque = usable(maxMotorTorque_, 0, lim::kMaxJointForce, "maxMotorTorque") ? maxMotorTorque_ : 0.f;
  builtRef_ = referenceAngle_;
  return w.CreateJoint(&d);
}

void HingeJoint2D::applyLive() {
  if (!joint_) return;
  auto* j = as<b2RevoluteJoint>(joint_);
  bool limitsOk = limitsUsable();
  // Unusable limits are not handed over: Box2D keeps its former ones, switched off by the next
  // call.
  if (limitsOk) j->SetLimits(lower_ * kDeg2Rad, upper_ * kDeg2Rad);
  j->EnableLimit(useLimits_ && limitsOk);
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(usable(motorSpeed_, -lim::kMaxMotorSpeed, lim::kMaxMotorSpeed, "motorSpeed") ? motorSpeed_ * kDeg2Rad : 0.f);
  j->SetMaxMotorTorque(usable(maxMotorTorque_, 0, lim::kMaxJointForce, "maxMotorTorque") ? maxMotorTorque_ : 0.f);
}

// Equal limits pass; only a lower one above the upper is out of order.
bool HingeJoint2D::limitsUsable() {
  // Only limits in use are reported; unused ones are left as they are.
  if (!useLimits_) return lim::within(lower_, -lim::kMaxJointAngle, lim::kMaxJointAngle) &&
                          lim::within(upper_, -lim::kMaxJointAngle, lim::kMaxJointAngle) && lower_ <= upper_;
  if (!usable(lower_, -lim::kMaxJointAngle, lim::kMaxJointAngle, "lowerAngle") ||
      !usable(upper_, -lim::kMaxJointAngle, lim::kMaxJointAngle, "upperAngle"))
    return false;
  if (lower_ > upper_) {
    refuse("lower angle limit above the upper one; limits off");
    return false;
  }
  return true;
}

bool HingeJoint2D::liveChanged() const {
  return useLimits_ != aLimits_ || useMotor_ != aMotor_ || lower_ != aLower_ || upper_ != aUpper_ ||
         motorSpeed_ != aSpeed_ || maxMotorTorque_ != aTorque_;
}

// The wanted values are recorded even if applyLive replaced one by a fallback, so a refused number
// is not pushed again at each refresh until some field changes.
void HingeJoint2D::markApplied() {
  aLimits_ = useLimits_;
  aMotor_ = useMotor_;
  aLower_ = lower_;
  aUpper_ = upper_;
  aSpeed_ = motorSpeed_;
  aTorque_ = maxMotorTorque_;
}

void HingeJoint2D::setUseLimits(bool on) {
  useLimits_ = on;
  applyChange("switching hinge limits");
}

void HingeJoint2D::setLimits(float lowerDeg, float upperDeg) {
  if (!usable(lowerDeg, -lim::kMaxJointAngle, lim::kMaxJointAngle, "lowerAngle") ||
      !usable(upperDeg, -lim::kMaxJointAngle, lim::kMaxJointAngle, "upperAngle"))
    return;
  if (lowerDeg > upperDeg) {
    // Logged directly, not through refuse, so each rejected call gives its own warning.
    Log::warn("HingeJoint2D on " + gameObject().name + ": limits " + std::to_string(lowerDeg) + " > " +
              std::to_string(upperDeg) + " refused");
    return;
  }
  // Both limits are stored before the one applyChange, so Box2D never gets a new lower limit
  // paired with an old upper one.
  lower_ = lowerDeg;
  upper_ = upperDeg;
  applyChange("changing hinge limits");
}

void HingeJoint2D::setUseMotor(bool on) {
  // Posing limbs switch their motors on every step: nothing new needs no trip into Box2D.
  if (on == useMotor_ && joint_ && !liveChanged()) return;
  useMotor_ = on;
  applyChange("switching a motor");
}

void HingeJoint2D::setMotor(float speedDeg, float maxTorque) {
  if (!usable(speedDeg, -lim::kMaxMotorSpeed, lim::kMaxMotorSpeed, "motorSpeed") ||
      !usable(maxTorque, 0, lim::kMaxJointForce, "maxMotorTorque"))
    return;
  if (speedDeg == motorSpeed_ && maxTorque == maxMotorTorque_ && joint_ && !liveChanged()) return;
  // Posing limbs move the speed every step. When everything else is as last handed over (and
  // limits in use are sound, so nothing would be refused again), only speed and torque go in:
  // the values were checked above, the rest would be written unchanged.
  bool onlyMotor = joint_ && !liveChanged() &&
                   (!useLimits_ || (lim::within(lower_, -lim::kMaxJointAngle, lim::kMaxJointAngle) &&
                                    lim::within(upper_, -lim::kMaxJointAngle, lim::kMaxJointAngle) && lower_ <= upper_));
  // onlyMotor had to be worked out before these writes: afterwards liveChanged would report the
  // new speed itself.
  motorSpeed_ = speedDeg;
  maxMotorTorque_ = maxTorque;
  if (!onlyMotor) {
    applyChange("changing a motor");
    return;
  }
  // Leaving here keeps the applied copies old, so refresh delivers the new speed later.
  if (!canChange("changing a motor")) return;
  auto* j = as<b2RevoluteJoint>(joint_);
  j->SetMotorSpeed(motorSpeed_ * kDeg2Rad);
  j->SetMaxMotorTorque(maxMotorTorque_);
  // Only these two copies need an update; onlyMotor means the others already match.
  aSpeed_ = motorSpeed_;
  aTorque_ = maxMotorTorque_;
}

// Box2D has no setter for a joint's reference angle, hence the rebuild.
void HingeJoint2D::setReferenceAngle(float deg) {
  if (!usable(deg, -lim::kMaxJointAngle, lim::kMaxJointAngle, "referenceAngle")) return;
  referenceAngle_ = deg;
  rebuild();
}

// Measured from the reference angle, in degrees. A missing joint also reads 0.
float HingeJoint2D::jointAngle() const { return joint_ ? as<b2RevoluteJoint>(joint_)->GetJointAngle() * kRad2Deg : 0.f; }
float HingeJoint2D::jointSpeed() const { return joint_ ? as<b2RevoluteJoint>(joint_)->GetJointSpeed() * kRad2Deg : 0.f; }

// ---------------------------------------------------------------- Distance

void DistanceJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("distance", distance_);
  v("autoConfigureDistance", autoDistance_);
  v("maxDistanceOnly", maxOnly_);
}

b2Joint* DistanceJoint2D::build(b2World& w, const Frame& f) {
  // Automatic mode measures again at every build, so a rebuild takes the distance the anchors have
  // at that time.
  if (autoDistance_) distance_ = Vec2::distance(f.worldA, f.worldB);
  if (!usable(distance_, 0, lim::kMaxCoordinate, "distance")) return nullptr;
  // Box2D does not work with lengths below its linear slop, so a distance of 0 becomes that small
  // length while the field keeps 0.
  float len = std::max(distance_, b2_linearSlop);
  b2DistanceJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.localAnchorA = f.a->GetLocalPoint(b2(f.worldA));
  d.localAnchorB = f.b->GetLocalPoint(b2(f.worldB));
  d.collideConnected = true;
  d.length = len;
  d.minLength = maxOnly_ ? 0.f : len;  // a rope can go slack
  d.maxLength = len;
  // Without stiffness there is no spring, only the length range: equal ends make a rigid rod, a
  // minimum of 0 makes a rope.
  d.stiffness = 0;
  d.damping = 0;
  return w.CreateJoint(&d);
}

void DistanceJoint2D::applyLive() {
  if (!joint_ || !usable(distance_, 0, lim::kMaxCoordinate, "distance")) return;
  auto* j = as<b2DistanceJoint>(joint_);
  float len = std::max(distance_, b2_linearSlop);
  j->SetLength(len);
  // Box2D clamps each end of the range against the other, so the minimum is dropped first.
  // Shortening a rod from 5 to 2 would otherwise leave the maximum at 5, held up by the old
  // minimum. The real minimum comes last, because going from 2 to 5 it would be cut to 2 while the
  // maximum was still old.
  j->SetMinLength(0);
  j->SetMaxLength(len);
  j->SetMinLength(maxOnly_ ? 0.f : len);
}

void DistanceJoint2D::setDistance(float d) {
  if (!usable(d, 0, lim::kMaxCoordinate, "distance")) return;
  distance_ = d;
  // Otherwise the next build would measure the anchors and lose the given distance.
  autoDistance_ = false;
  applyChange("changing a distance");
}

void DistanceJoint2D::setMaxDistanceOnly(bool on) {
  maxOnly_ = on;
  applyChange("changing a distance joint");
}

// Works without a joint too, from the Transforms; for a rope it may be less than the distance set.
float DistanceJoint2D::currentDistance() const { return Vec2::distance(worldAnchor(), worldConnectedAnchor()); }

// ---------------------------------------------------------------- Spring

void SpringJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("distance", distance_);
  v("autoConfigureDistance", autoDistance_);
  v("frequency", frequency_);
  v("dampingRatio", damping_);
}

b2Joint* SpringJoint2D::build(b2World& w, const Frame& f) {
  if (autoDistance_) distance_ = Vec2::distance(f.worldA, f.worldB);
  if (!springUsable()) return nullptr;
  b2DistanceJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.localAnchorA = f.a->GetLocalPoint(b2(f.worldA));
  d.localAnchorB = f.b->GetLocalPoint(b2(f.worldB));
  d.collideConnected = true;
  d.length = std::max(distance_, b2_linearSlop);
  if (frequency_ > 0) {
    // The range is opened fully so that only the spring decides the length.
    d.minLength = 0;
    d.maxLength = b2_maxFloat;
    // Frequency and ratio are turned into stiffness and damping using the masses the bodies have
    // now. A body of mass 1 on a static one at 1 Hz gets a stiffness of about 39.5, and with a
    // ratio of 0.5 a damping of about 6.3.
    b2LinearStiffness(d.stiffness, d.damping, frequency_, damping_, f.a, f.b);
  } else {  // no frequency: a rod
    d.minLength = d.maxLength = d.length;
  }
  return w.CreateJoint(&d);
}

bool SpringJoint2D::springUsable() {
  return usable(distance_, 0, lim::kMaxCoordinate, "distance") && usable(frequency_, 0, lim::kMaxFrequency, "frequency") &&
         usable(damping_, 0, lim::kMaxDampingRatio, "dampingRatio");
}

void SpringJoint2D::applyLive() {
  if (!joint_ || !springUsable()) return;
  auto* j = as<b2DistanceJoint>(joint_);
  float len = std::max(distance_, b2_linearSlop);
  j->SetLength(len);
  // The minimum goes first for the same reason as in the distance joint; the rod case below raises
  // it again once the new maximum is in.
  j->SetMinLength(0);
  if (frequency_ > 0) {
    j->SetMaxLength(b2_maxFloat);
    float k, c;
    b2LinearStiffness(k, c, frequency_, damping_, joint_->GetBodyA(), joint_->GetBodyB());
    j->SetStiffness(k);
    j->SetDamping(c);
  } else {
    j->SetMaxLength(len);
    j->SetMinLength(len);
    // A joint that was a spring before still holds its old stiffness and damping, so they are
    // cleared for the rod.
    j->SetStiffness(0);
    j->SetDamping(0);
  }
}

void SpringJoint2D::setDistance(float d) {
  if (!usable(d, 0, lim::kMaxCoordinate, "distance")) return;
  distance_ = d;
  autoDistance_ = false;
  applyChange("changing a spring");
}

// 0 is accepted and turns the spring into a rigid rod, without a rebuild.
void SpringJoint2D::setFrequency(float hz) { setNonNegative(frequency_, hz, lim::kMaxFrequency, "frequency", "changing a spring"); }

void SpringJoint2D::setDampingRatio(float r) {
  setNonNegative(damping_, r, lim::kMaxDampingRatio, "dampingRatio", "changing a spring");
}

// ---------------------------------------------------------------- Fixed

void FixedJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("frequency", frequency_);
  v("dampingRatio", damping_);
}

b2Joint* FixedJoint2D::build(b2World& w, const Frame& f) {
  b2WeldJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.localAnchorA = f.a->GetLocalPoint(b2(f.worldA));
  d.localAnchorB = f.b->GetLocalPoint(b2(f.worldB));
  // The bodies keep the angle they have to each other at this moment; each rebuild takes the angle
  // anew.
  d.referenceAngle = f.b->GetAngle() - f.a->GetAngle();
  d.collideConnected = true;
  // Softness lets the weld bend in rotation only; the anchor points are still held together
  // rigidly.
  if (softness()) b2AngularStiffness(d.stiffness, d.damping, frequency_, damping_, f.a, f.b);
  return w.CreateJoint(&d);
}

void FixedJoint2D::applyLive() {
  if (!joint_) return;
  auto* j = as<b2WeldJoint>(joint_);
  // Zeros are written when there is no softness, which makes a formerly soft joint rigid again.
  float k = 0, c = 0;
  if (softness()) b2AngularStiffness(k, c, frequency_, damping_, joint_->GetBodyA(), joint_->GetBodyB());
  j->SetStiffness(k);
  j->SetDamping(c);
}

bool FixedJoint2D::softness() {
  // A refused frequency or damping leaves the joint rigid.
  return usable(frequency_, 0, lim::kMaxFrequency, "frequency") && usable(damping_, 0, lim::kMaxDampingRatio, "dampingRatio") &&
         frequency_ > 0;
}

void FixedJoint2D::setFrequency(float hz) {
  setNonNegative(frequency_, hz, lim::kMaxFrequency, "frequency", "changing a fixed joint");
}

void FixedJoint2D::setDampingRatio(float r) {
  setNonNegative(damping_, r, lim::kMaxDampingRatio, "dampingRatio", "changing a fixed joint");
}

// ---------------------------------------------------------------- Slider

void SliderJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("angle", angle_);
  v("useLimits", useLimits_);
  v("lowerTranslation", lower_);
  v("upperTranslation", upper_);
  v("useMotor", useMotor_);
  v("motorSpeed", motorSpeed_);
  v("maxMotorForce", maxMotorForce_);
}

b2Joint* SliderJoint2D::build(b2World& w, const Frame& f) {
  if (!usable(angle_, -lim::kMaxJointAngle, lim::kMaxJointAngle, "angle")) return nullptr;
  b2PrismaticJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.localAnchorA = f.a->GetLocalPoint(b2(f.worldA));
  d.localAnchorB = f.b->GetLocalPoint(b2(f.worldB));
  // The angle is a world direction at build time, then stored in body A's frame, so the rail turns
  // with that body afterwards. An angle of 90 gives (0, 1); for a body A already turned by 90
  // degrees the local axis is (1, 0).
  Vec2 axis = Vec2{1, 0}.rotated(angle_);
  d.localAxisA = f.a->GetLocalVector(b2(axis));
  d.localAxisA.Normalize();
  // A slider also locks the relative rotation, at the angle the bodies have now.
  d.referenceAngle = f.b->GetAngle() - f.a->GetAngle();
  d.collideConnected = true;
  bool limitsOk = limitsUsable();
  d.enableLimit = useLimits_ && limitsOk;
  // Translations count along the axis from the connected anchor to ours, so with an automatic
  // anchor the present pose is 0.
  d.lowerTranslation = limitsOk ? lower_ : 0.f;
  d.upperTranslation = limitsOk ? upper_ : 0.f;
  d.enableMotor = useMotor_;
  // Distance per second, so unlike the hinge's speed it is not converted from degrees.
  d.motorSpeed = usable(motorSpeed_, -lim::kMaxMotorSpeed, lim::kMaxMotorSpeed, "motorSpeed") ? motorSpeed_ : 0.f;
  d.maxMotorForce = usable(maxMotorForce_, 0, lim::kMaxJointForce, "maxMotorForce") ? maxMotorForce_ : 0.f;
  builtAngle_ = angle_;
  return w.CreateJoint(&d);
}

void SliderJoint2D::applyLive() {
  if (!joint_) return;
  auto* j = as<b2PrismaticJoint>(joint_);
  bool limitsOk = limitsUsable();
  // As with the hinge, bad limits stay out of Box2D and the limit is switched off.
  if (limitsOk) j->SetLimits(lower_, upper_);
  j->EnableLimit(useLimits_ && limitsOk);
  j->EnableMotor(useMotor_);
  j->SetMotorSpeed(usable(motorSpeed_, -lim::kMaxMotorSpeed, lim::kMaxMotorSpeed, "motorSpeed") ? motorSpeed_ : 0.f);
  j->SetMaxMotorForce(usable(maxMotorForce_, 0, lim::kMaxJointForce, "maxMotorForce") ? maxMotorForce_ : 0.f);
}

bool SliderJoint2D::limitsUsable() {
  // Limits that are switched off are judged without a warning; they are still handed over when
  // sound, ready for being switched on.
  if (!useLimits_) return lim::within(lower_, -lim::kMaxCoordinate, lim::kMaxCoordinate) &&
                          lim::within(upper_, -lim::kMaxCoordinate, lim::kMaxCoordinate) && lower_ <= upper_;
  if (!usable(lower_, -lim::kMaxCoordinate, lim::kMaxCoordinate, "lowerTranslation") ||
      !usable(upper_, -lim::kMaxCoordinate, lim::kMaxCoordinate, "upperTranslation"))
    return false;
  if (lower_ > upper_) {
    refuse("lower translation limit above the upper one; limits off");
    return false;
  }
  return true;
}

bool SliderJoint2D::liveChanged() const {
  return useLimits_ != aLimits_ || useMotor_ != aMotor_ || lower_ != aLower_ || upper_ != aUpper_ ||
         motorSpeed_ != aSpeed_ || maxMotorForce_ != aForce_;
}

// Refused values are recorded too, so refresh does not keep pushing them.
void SliderJoint2D::markApplied() {
  aLimits_ = useLimits_;
  aMotor_ = useMotor_;
  aLower_ = lower_;
  aUpper_ = upper_;
  aSpeed_ = motorSpeed_;
  aForce_ = maxMotorForce_;
}

void SliderJoint2D::setAngle(float deg) {
  if (!usable(deg, -lim::kMaxJointAngle, lim::kMaxJointAngle, "angle")) return;
  angle_ = deg;
  // The axis is fixed when the joint is created. With an automatic anchor the rebuild also makes
  // the present position the new zero of the translation.
  rebuild();
}

void SliderJoint2D::setUseLimits(bool on) {
  useLimits_ = on;
  applyChange("switching slider limits");
}

void SliderJoint2D::setLimits(float lower, float upper) {
  if (!usable(lower, -lim::kMaxCoordinate, lim::kMaxCoordinate, "lowerTranslation") ||
      !usable(upper, -lim::kMaxCoordinate, lim::kMaxCoordinate, "upperTranslation"))
    return;
  if (lower > upper) {
    Log::warn("SliderJoint2D on " + gameObject().name + ": limits " + std::to_string(lower) + " > " +
              std::to_string(upper) + " refused");
    return;
  }
  lower_ = lower;
  upper_ = upper;
  applyChange("changing slider limits");
}

void SliderJoint2D::setUseMotor(bool on) {
  useMotor_ = on;
  applyChange("switching a motor");
}

// There is no shortcut as in the hinge: each accepted call writes limits and motor again through
// applyLive.
void SliderJoint2D::setMotor(float speed, float maxForce) {
  if (!usable(speed, -lim::kMaxMotorSpeed, lim::kMaxMotorSpeed, "motorSpeed") ||
      !usable(maxForce, 0, lim::kMaxJointForce, "maxMotorForce"))
    return;
  motorSpeed_ = speed;
  maxMotorForce_ = maxForce;
  applyChange("changing a motor");
}

float SliderJoint2D::jointTranslation() const {
  return joint_ ? as<b2PrismaticJoint>(joint_)->GetJointTranslation() : 0.f;
}
float SliderJoint2D::jointSpeed() const { return joint_ ? as<b2PrismaticJoint>(joint_)->GetJointSpeed() : 0.f; }

// ---------------------------------------------------------------- Friction

void FrictionJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("maxForce", maxForce_);
  v("maxTorque", maxTorque_);
}

b2Joint* FrictionJoint2D::build(b2World& w, const Frame& f) {
  b2FrictionJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.localAnchorA = f.a->GetLocalPoint(b2(f.worldA));
  d.localAnchorB = f.b->GetLocalPoint(b2(f.worldB));
  d.collideConnected = true;
  // A refused maximum counts as 0: the joint is made but exerts no force, and the field keeps the
  // refused value.
  d.maxForce = usable(maxForce_, 0, lim::kMaxJointForce, "maxForce") ? maxForce_ : 0.f;
  d.maxTorque = usable(maxTorque_, 0, lim::kMaxJointForce, "maxTorque") ? maxTorque_ : 0.f;
  return w.CreateJoint(&d);
}

void FrictionJoint2D::applyLive() {
  if (!joint_) return;
  auto* j = as<b2FrictionJoint>(joint_);
  j->SetMaxForce(usable(maxForce_, 0, lim::kMaxJointForce, "maxForce") ? maxForce_ : 0.f);
  j->SetMaxTorque(usable(maxTorque_, 0, lim::kMaxJointForce, "maxTorque") ? maxTorque_ : 0.f);
}

void FrictionJoint2D::setMaxForce(float f) {
  setNonNegative(maxForce_, f, lim::kMaxJointForce, "maxForce", "changing a friction joint");
}

void FrictionJoint2D::setMaxTorque(float t) {
  setNonNegative(maxTorque_, t, lim::kMaxJointForce, "maxTorque", "changing a friction joint");
}

// ---------------------------------------------------------------- Target

void TargetJoint2D::visit(FieldVisitor& v) {
  Super::visit(v);
  v("target", target_);
  v("autoConfigureTarget", autoTarget_);
  v("frequency", frequency_);
  v("dampingRatio", damping_);
  v("maxForce", maxForce_);
}

b2Joint* TargetJoint2D::build(b2World& w, const Frame& f) {
  // Only a dynamic body can be pulled by forces, so other types are refused before anything is
  // created.
  if (f.b->GetType() != b2_dynamicBody) {
    refuse("needs a dynamic body; not made");
    return nullptr;
  }
  // The target starts on the anchor itself, so the body is not pulled until the target moves.
  if (autoTarget_) target_ = f.worldB;
  if (!usable(target_, lim::kMaxCoordinate, "target")) return nullptr;
  b2MouseJointDef d;
  d.bodyA = f.a;
  d.bodyB = f.b;
  d.target = b2(f.worldB);  // Box2D takes the anchor from the first target
  d.collideConnected = true;
  d.maxForce = usable(maxForce_, 0, lim::kMaxJointForce, "maxForce") ? maxForce_ : 0.f;
  if (springUsable()) b2LinearStiffness(d.stiffness, d.damping, frequency_, damping_, f.a, f.b);
  b2Joint* j = w.CreateJoint(&d);
  // Now the real target goes in. With the anchor at (0, 0) and a target of (5, 0), the body is
  // held at (0, 0) and drawn to (5, 0); giving (5, 0) at creation would have made that point the
  // anchor. The joint is not null here, because tryBuild leaves while the world is locked.
  as<b2MouseJoint>(j)->SetTarget(b2(target_));
  return j;
}

void TargetJoint2D::applyLive() {
  if (!joint_) return;
  auto* j = as<b2MouseJoint>(joint_);
  // A refused target leaves Box2D pulling towards the previous one.
  if (usable(target_, lim::kMaxCoordinate, "target")) j->SetTarget(b2(target_));
  j->SetMaxForce(usable(maxForce_, 0, lim::kMaxJointForce, "maxForce") ? maxForce_ : 0.f);
  float k = 0, c = 0;
  // Stiffness depends on the bodies' masses, so it is worked out again at each change.
  if (springUsable()) b2LinearStiffness(k, c, frequency_, damping_, joint_->GetBodyA(), joint_->GetBodyB());
  j->SetStiffness(k);
  j->SetDamping(c);
}

bool TargetJoint2D::springUsable() {
  return usable(frequency_, 0, lim::kMaxFrequency, "frequency") && usable(damping_, 0, lim::kMaxDampingRatio, "dampingRatio");
}

void TargetJoint2D::setTarget(Vec2 world) {
  if (!usable(world, lim::kMaxCoordinate, "target")) return;
  target_ = world;
  // With automatic mode left on, a rebuild would put the target back on the anchor. Moving the
  // target itself needs no rebuild.
  autoTarget_ = false;
  applyChange("moving a target");
}

void TargetJoint2D::setFrequency(float hz) {
  setNonNegative(frequency_, hz, lim::kMaxFrequency, "frequency", "changing a target joint");
}

void TargetJoint2D::setDampingRatio(float r) {
  setNonNegative(damping_, r, lim::kMaxDampingRatio, "dampingRatio", "changing a target joint");
}

// 0 is allowed and leaves the joint in place without any pull.
void TargetJoint2D::setMaxForce(float f) {
  setNonNegative(maxForce_, f, lim::kMaxJointForce, "maxForce", "changing a target joint");
}

}  // namespace eng
