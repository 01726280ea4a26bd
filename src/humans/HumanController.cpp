/*
 * Simulates one limb of a jointed body. Each frame it updates blood, cold and joint state, each
 * physics step it drives a hinge motor towards the animated pose, and in between the hit methods
 * turn contacts, weapons, water and fire into lost health. Limbs affect one another by writing
 * health and blood directly and by sharing the head's integrity. Burst, TearOff and LoseHinge
 * split the body, and becomePiece stamps a new rootIndex on what comes off, which decides whether
 * a limb still counts as attached. onStart must come first, because it caches the components and
 * the gore setting that the other methods read.
 */
#include "humans/HumanController.h"

#include <cmath>
#include <limits>

#include "humans/AnimationController.h"
#include "humans/Effects.h"
#include "humans/Head.h"
#include "humans/HumanAudio.h"
#include "humans/HumanSettings.h"
#include "humans/IsOnGround.h"
#include "humans/LimbScale.h"
#include "humans/ParticleColorSet.h"
#include "humans/Pixel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "weapons/BladeScript.h"
#include "world/DecalManager.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

REGISTER_COMPONENT(HumanController)

using namespace eng;

namespace {

// As a break force this lets no finite load break the distance joint, so an immortal limb cannot
// be torn off that way.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Damage is the speed above 10, but an excess of 5 or less is ignored. At speed 15 nothing
// happens, while at 16 the limb loses 6 health.
constexpr float kWaterSafeSpeed = 10;
constexpr float kWaterHarmless = 5;
// Degrees a joint may be forced past its limit before the bone breaks.
constexpr float kOverBend = 15;
constexpr float kSlowInterval = 0.01f;
/// Torque (N m) a limb's pose may use per unit of its `force`.
constexpr float kPoseTorque = 6;

void stopEmitting(GameObject& o) {
  for (auto* ps : o.getComponents<ParticleSystem>()) ps->stop(true, false);
}

/// Every object tagged "Particle" among the direct children (the limb's bleeding effects).
void stopChildParticles(GameObject& limb) {
  for (auto& ch : limb.children())
    if (ch->compareTag(tags::Particle)) stopEmitting(*ch);
}

/// Every object tagged "Particle" in the subtree.
void stopSubtreeParticles(GameObject& limb) {
  limb.walk([](GameObject& o) {
    if (o.compareTag(tags::Particle)) stopEmitting(o);
  }, true);
}

// Accepts null, so callers can pass a parent or an unset reference without checking first.
HumanController* controllerOf(GameObject* o) { return o ? o->getComponent<HumanController>() : nullptr; }

// Looks at the collider's own object and then at its body's object, because a blade's collider may
// sit on a child of the object that has the script.
bool carriesBlade(const Collider* c) {
  if (!c) return false;
  if (c->gameObject().getComponent<BladeScript>()) return true;
  Rigidbody2D* b = c->attachedRigidbody();
  return b && b->gameObject().getComponent<BladeScript>();
}

}  // namespace

// slowTimer_ is the one field not visited, and onStart sets it back to 0. A new field that must be
// visited has to be added here by hand.
void HumanController::visit(FieldVisitor& v) {
  Super::visit(v);
  v("partIndex", partIndex);
  v("health", health);
  v("blood", blood);
  v("restRotation", restRotation);
  v("force", force);
  v("clothesIds", clothesIds);
  v("animator", animator);
  v("hinge", hinge);
  v("grounded", grounded);
  v("grounded2", grounded2);
  v("mainObj", mainObj);
  v("head", head);
  v("headScript", headScript);
  v("BloodPuff", BloodPuff);
  v("Flesh", Flesh);
  v("PartBreak", PartBreak);
  v("BoneBreak", BoneBreak);
  v("BiteEffect", BiteEffect);
  v("FreezedBiteEffect", FreezedBiteEffect);
  v("distJoint", distJoint);
  v("rememberPos", rememberPos);
  v("isHead", isHead);
  v("hand", hand);
  v("isFlashed", isFlashed);
  v("isOnEffect", isOnEffect);
  v("isImmortal", isImmortal);
  v("infected", infected);
  v("isBoneBreak", isBoneBreak);
  v("damageMultiply", damageMultiply);
  v("healMultiply", healMultiply);
  v("onInfectMultiply", onInfectMultiply);
  v("damageTicker", damageTicker);
  v("rootIndex", rootIndex);
  v("boneLimits", boneLimits);
  v("bloodEffect", bloodEffect);
  v("takenObj", takenObj);
  v("grabTransform", grabTransform);
  v("rb", rb);
  v("fxAudio", fxAudio);
  v("animController", animController);
  v("properties", properties);
  v("takenHinge2", takenHinge2);
  v("takenHinge1", takenHinge1);
  v("frictionJoint", frictionJoint);
  v("humanControllerMainObj", humanControllerMainObj);
  v("originTransform", originTransform);
  v("healPositions", healPositions);
  v("woundsPositions", woundsPositions);
  v("woundsGameObjects", woundsGameObjects);
  v("lastTakenObjects", lastTakenObjects);
  v("pixel", pixel);
  v("color", color);
  v("localDistJointPos", localDistJointPos);
  v("restRotationAddition", restRotationAddition);
  v("hitPower", hitPower);
  v("infectedWounds", infectedWounds);
  v("isGoreOn", isGoreOn);
  v("boneIsHealing", boneIsHealing);
  v("woundsStopped", woundsStopped);
  v("painScaler", painScaler);
  v("lastHealth", lastHealth);
  v("lastTemperature", lastTemperature);
  v("particleSpawnTicker", particleSpawnTicker);
  v("woundCount", woundCount);
  v("waterTicker", waterTicker);
  v("burnTaken", burnTaken);
}

void HumanController::describe(TypeInfo& t) {
  t.message("MakeImmortal", &HumanController::MakeImmortal);
  t.message("MakeFireProof", &HumanController::MakeFireProof);
  t.message("UnderWaterBreath", &HumanController::UnderWaterBreath);
  t.message("StopBleeding", &HumanController::StopBleeding);
  t.message("BreakBone", &HumanController::BreakBone);
  t.message("Regen", &HumanController::Regen);
  t.message("HealBone", &HumanController::HealBone);
  // HealPx and InfectPx are overloaded, so the cast is needed to pick the version that takes just
  // a point.
  t.message("HealPx", static_cast<void (HumanController::*)(Vec2)>(&HumanController::HealPx));
  t.message("InfectPx", static_cast<void (HumanController::*)(Vec2)>(&HumanController::InfectPx));
  t.message("Active", &HumanController::Active);
}

// ---------------------------------------------------------------- lookups

GameObject* HumanController::humanRoot() const {
  // Climbs through the limbs above until an object without a controller is found. The result is
  // null when the chain ends first, and it is looked up anew on each call because limbs change
  // parents.
  GameObject* o = gameObject().parent();
  while (o && o->getComponent<HumanController>()) o = o->parent();
  return o;
}

Head* HumanController::headComponent() const {
  if (Head* h = headScript.get()) return h;
  return head ? head->getComponent<Head>() : nullptr;
}

// Prefers the controller that the Head component names and falls back to the one on the head
// object. Callers have to expect null.
HumanController* HumanController::headController() const {
  if (Head* h = headScript.get())
    if (HumanController* c = h->humanController.get()) return c;
  return controllerOf(head.get());
}

// Compares piece numbers rather than walking the hierarchy. The contact, blunt, bullet, blade and
// laser entries ask this before lowering the head's integrity, so a severed arm can be hit without
// hurting the head.
bool HumanController::inHeadPiece() const {
  HumanController* h = headController();
  return h && h->rootIndex == rootIndex;
}

float HumanController::temperature() const {
  if (Properties* p = properties.get()) return p->temperature;
  return GlobalSetting::envorimentTemperature;
}

Color HumanController::bloodColor() const {
  if (Head* h = headComponent()) return h->color;
  return color;
}

std::vector<HumanController*> HumanController::subtree() const {
  return gameObject().getComponentsInChildren<HumanController>(true);
}

void HumanController::killSubtree() {
  for (HumanController* c : subtree()) c->health = 0;
}

// The order matters: the index can be read only after the limb is the root's last child, and the
// head recounts only once the subtree carries the new number. With two pieces under the root, the
// limb becomes child 2 and its whole subtree gets rootIndex 2. Without a root nothing changes.
void HumanController::becomePiece() {
  GameObject* root = humanRoot();
  if (!root) return;
  transform().setParent(&root->transform(), true);
  transform().setAsLastSibling();
  int idx = transform().siblingIndex();
  for (HumanController* c : subtree()) c->rootIndex = idx;
  if (Head* h = headComponent()) h->CountOfControllers();
}

// ---------------------------------------------------------------- lifecycle

void HumanController::onStart() {
  // Keeps a copy of the blood colour, since bloodColor() falls back to it once the head is gone.
  if (Head* h = headComponent()) color = h->color;
  properties = gameObject().getComponent<Properties>();
  // The anchor is saved now because TearOff and LoseHinge need the joint's position when the joint
  // itself may no longer exist.
  if (DistanceJoint2D* dj = distJoint.get()) localDistJointPos = dj->anchor();
  isGoreOn = humans::goreSetting();
  rb = gameObject().getComponent<Rigidbody2D>();
  ResolveBones();
  slowTimer_ = 0;
  pixel = gameObject().getComponent<Pixel>();
  lastHealth = health;
  lastTemperature = temperature();
  humanControllerMainObj = controllerOf(mainObj.get());
  if (isImmortal)
    if (DistanceJoint2D* dj = distJoint.get()) {
      // Needs `properties`, which was assigned above. The break force is set here as well because
      // MakeImmortal skips limbs that already have the flag.
      MakeFireProof();
      dj->setBreakForce(kInf);
    }
}

// The hinge limits are applied again on each enabling. A grip is reseated only when both of its
// holding hinges exist.
void HumanController::onEnable() {
  ResolveBones();
  if (takenHinge1 && takenHinge2) startRoutine(reseatRoutine());
}

void HumanController::onFrame() {
  // The head's parts are looked up only where a rule needs them: every limb runs this each frame
  // and most frames need neither.
  float dt = Time::deltaTime();

  // The refill is repeated each frame because killSubtree and a neighbour's bleeding write 0 into
  // this limb without asking whether it is immortal.
  if (isImmortal) {
    health = 100;
    blood = 100;
    if (Head* hd = headComponent()) hd->integrity = Head::kMaxIntegrity;
  }
  countKill();
  float t = temperature();
  // Reacts to a change, not to a level, so a limb resting at a steady temperature does no work
  // here.
  if (t != lastTemperature) temperatureReaction(t);

  HingeJoint2D* hj = hinge.get();
  if (hj) {
    // The hinge is the source of truth for the broken state: whatever switches its limits back on
    // also clears the flag in the next frame.
    isBoneBreak = !hj->useLimits();
  } else if (FrictionJoint2D* fj = frictionJoint.get()) {
    // Cold friction makes sense only beside a hinge. Left in place, it would go on dragging
    // against the limb this one has come away from.
    scene().destroy(fj);
    frictionJoint.reset();
  }
  // A dead limb hanging directly from the head drains the head's health by 10 a second, so a full
  // head lasts 10 seconds.
  if (health == 0 && gameObject().parent() == head.get())
    if (HumanController* headC = headController()) headC->health = std::max(0.f, headC->health - 10 * dt);
  // The recent damage fades by 700 a second: a total of 14000 is forgotten after 20 seconds.
  // Bursting therefore takes a lot of damage in a short time, not a long series of small hits.
  damageTicker = std::max(0.f, damageTicker - 700 * dt);

  // A reference that was never set means the limb had no hinge to lose, while one that is set but
  // resolves to null means the hinge is gone. Only the second case calls LoseHinge.
  if (!isHead) {
    // A hinge that was there and is gone (broken, destroyed): the limb hangs free.
    if (!hinge.isUnset() && !hj) LoseHinge();
    else if (hj) overBendCheck();
  } else if (health == 0) {
    // Once the head is dead its integrity runs out at 1000 a second, so a full 1500 is gone in 1.5
    // seconds.
    if (Head* hd = headComponent()) hd->integrity = std::max(0.f, hd->integrity - 1000 * dt);
  }
  bleed(dt);
  // The bleed can empty the head in this very frame: count it before health is remembered.
  countKill();
  releasedCheck();
  // Stored at the end of the frame, so damage dealt before the next one shows up as a difference
  // that countKill can detect.
  lastHealth = health;
  lastTemperature = temperature();
  // The slow update: every 0.01 s of scaled time from 0.01 s after start, missed calls caught up.
  // Counted here rather than by the scheduler: fourteen limbs a human at 100 calls a second.
  for (slowTimer_ += dt; slowTimer_ >= kSlowInterval; slowTimer_ -= kSlowInterval) slowUpdate();
}

// Setting lastHealth to 0 makes the second call in the same frame do nothing. A head that is
// refilled and dies again is counted again.
void HumanController::countKill() {
  if (!isHead || health != 0 || lastHealth == 0) return;
  int n = humans::addKill();
  Log::info("Kill count: " + std::to_string(n));
  lastHealth = 0;
}

void HumanController::bleed(float dt) {
  // The division is between integers: one wound drains nothing, two or three drain 1 a second, and
  // four drain 2. The clamp also lifts blood back to 0 after Burn has pushed it below.
  blood = std::clamp(blood - dt * float(woundCount / 2), 0.f, 100.f);
  if (blood != 0) return;
  // An empty limb empties its parent, its children and the top of its piece. Each of them does the
  // same in its own bleed, so the loss runs through the whole piece within a few frames.
  if (HumanController* p = controllerOf(gameObject().parent())) p->blood = 0;
  for (auto& ch : gameObject().children())
    if (HumanController* c = ch->getComponent<HumanController>()) c->blood = 0;
  health = 0;
  // Finds the top limb by position under the root, which works only while rootIndex equals the
  // sibling index that becomePiece stored.
  if (GameObject* root = humanRoot())
    if (Transform* top = root->transform().child(rootIndex))
      if (HumanController* c = controllerOf(&top->gameObject())) c->blood = 0;
  stopChildParticles(gameObject());
}

void HumanController::temperatureReaction(float t) {
  if (t < 0) {
    // Freezing stops the effects but keeps woundsPositions, from which the thaw below rebuilds the
    // bleeding. The flag makes this happen once per frost.
    if (!woundsStopped) {
      stopSubtreeParticles(gameObject());
      woundsStopped = true;
      woundCount = 0;
      woundsGameObjects.clear();
    }
    if (FrictionJoint2D* fj = frictionJoint.get()) {
      // Friction grows with the cold: at -20 the torque limit is 5. The joint itself is created at
      // the first change below zero, and later changes adjust it.
      fj->setMaxTorque(-0.25f * t);
    } else if (HingeJoint2D* hj = hinge.get()) {
      // Cold stiffens the joint: friction against the limb it hangs from.
      auto* made = gameObject().addComponent<FrictionJoint2D>();
      made->setConnectedBody(hj->connectedBody());
      frictionJoint = made;
    }
    return;
  }
  if (woundsStopped) {
    // Works on a copy because placeBleeding calls woundCap, which may erase the first element of
    // woundsPositions and would invalidate a loop over the member itself.
    std::vector<Vec2> stored = woundsPositions;
    for (Vec2 p : stored) placeBleeding(bloodEffect.get(), transform().transformPoint(p), 0);
    woundsStopped = false;
    woundCount = int(woundsPositions.size());
  }
  if (FrictionJoint2D* fj = frictionJoint.get()) {
    scene().destroy(fj);
    frictionJoint.reset();
  }
}

void HumanController::overBendCheck() {
  HingeJoint2D* hj = hinge.get();
  if (!hj || isBoneBreak || Time::timeScale() == 0) return;
  float a = hj->jointAngle();
  // With limits of 0 to 90 degrees the bone breaks above 105 or below -15.
  if (hj->upperAngle() < a - kOverBend || hj->lowerAngle() > a + kOverBend) BreakBone();
}

// ---------------------------------------------------------------- pose

void HumanController::onStep() {
  particleSpawnTicker = std::max(0.f, particleSpawnTicker - Time::deltaTime());
  // When no pose applies the motor has to be switched off, or it would keep pushing with the last
  // speed it was given.
  if (!pose()) relax();
}

bool HumanController::pose() {
  float dt = Time::deltaTime();
  Rigidbody2D* body = rb.get();
  // Dead limbs, limbs without a body and static bodies hold no pose. The negated comparison also
  // turns away a NaN health.
  if (!(health > 0) || !body || body->isStatic()) return false;

  // A flashed limb passes the flash on to the head (the head is only looked at then).
  if (isFlashed)
    if (Head* hd = headComponent(); hd && !hd->isFlashed) {
      // The head's flag doubles as a latch: Blind runs once, and not again until the flag is
      // cleared.
      hd->isFlashed = true;
      if (HumanController* hc = headController())
        if (Pixel* px = hc->pixel.get()) px->Blind();
    }
  if (!(Time::timeScale() > 0)) return false;

  IsOnGround* g1 = grounded.get();
  IsOnGround* g2 = grounded2.get();
  // Ground contact adds a weak drag against sideways sliding. At a horizontal speed of 5 the force
  // is -0.5.
  if ((g1 && g1->isGrounded) || (g2 && g2->isGrounded)) body->addForce({-body->velocity().x / 10, 0});

  HumanController* main = humanControllerMainObj.get();
  // Angles are measured against the main limb, so a limb in another piece has nothing to pose
  // against and goes limp.
  if (!main || main->rootIndex != rootIndex) return false;
  Animator* anim = animator.get();
  if (!anim || anim->currentClipName(0).empty()) return false;
  Rigidbody2D* mainBody = main->rb.get();
  if (!mainBody) return false;

  AnimationController* ac = animController.get();
  // Scales both the step towards the target and the motor's torque. The weak 0.1 applies only with
  // rememberPos set, an animationIndex of 1 or less (or no controller), and animationDebug off.
  float k = ((ac && ac->animationIndex > 1) || !rememberPos || (ac && ac->animationDebug)) ? 1.f : 0.1f;
  float target = mainBody->rotation() + restRotation * humans::facing(transform());
  float cur = body->rotation();
  // Moves a fraction of the shortest way round, and the clamp keeps it from passing the target.
  // With k 1, force 0.2 and a step of 0.02 s the fraction is 0.004, so a gap of 90 degrees closes
  // by 0.36.
  float next = cur + mathf::deltaAngle(cur, target) * mathf::clamp01(k * force * dt);
  // The twitch offset is added after the easing, so a hit jerks the limb by its full angle instead
  // of a small fraction of it.
  turn(*body, *mainBody, next + restRotationAddition, k);
  return true;
}

HingeJoint2D* HumanController::poseHinge() const {
  HumanController* main = humanControllerMainObj.get();
  // The main limb is the reference for the others and has no pose of its own. Its hinge may be
  // serving the head, so relax() on the main limb must not switch that motor off.
  if (!main || main == this) return nullptr;
  if (isHead) {
    // The head has no hinge of its own: it is held by the main limb's hinge when that hangs from it.
    HingeJoint2D* h = main->hinge.get();
    Rigidbody2D* c = h ? h->connectedBody() : nullptr;
    return c && &c->gameObject() == &gameObject() ? h : nullptr;
  }
  return hinge.get();
}

void HumanController::turn(Rigidbody2D& body, Rigidbody2D&, float angle, float k) {
  // The limb turns through its joint: the hinge's motor gets the relative speed that would bring
  // the limb to the new angle within one step, with a bounded torque. The parent takes the
  // reaction, so a loaded leg holds the body up, a hard knock bends it, and the body as a whole
  // still falls like a body.
  HingeJoint2D* h = poseHinge();
  if (!h) return;
  // A turn of 2 degrees in a step of 0.02 s asks for 100 degrees a second.
  float speed = mathf::deltaAngle(body.rotation(), angle) / Time::fixedDeltaTime;
  if (isHead) speed = -speed;  // the hinge measures the main limb against the head
  h->setUseMotor(true);
  // Force 0.2 allows a torque of 1.2 at k 1 and 0.12 at k 0.1. A negative force counts as 0.
  h->setMotor(speed, std::max(0.f, force) * kPoseTorque * k);
}

void HumanController::relax() {
  if (HingeJoint2D* h = poseHinge(); h && h->useMotor()) h->setUseMotor(false);
}

// ---------------------------------------------------------------- contacts, water, joints

void HumanController::onContactBegin(const Collision& c) {
  float speed = c.relativeVelocity.length();
  Collider* other = c.otherCollider;
  // The call to back() below needs at least one contact.
  if (c.contacts.empty()) return;
  const ContactPoint2D& last = c.contacts.back();
  if (speed > 10 && blood > 0 && other && !other->gameObject().compareTag(tags::Ragdoll) && !isImmortal)
    if (DecalManager* dm = GlobalSetting::decalManager.get()) {
      Color col = bloodColor();
      col.a += 0.3f;
      dm->AddDecal(&other->gameObject(), 0, last.point, {0.3f, 0.3f, 0.3f}, col);
    }
  // Runs from the last contact to the first and stops at the first one that counts, so a collision
  // hurts the limb at most once. Bullets and blades are passed over because they do damage through
  // their own Hit overloads.
  for (size_t i = c.contacts.size(); i-- > 0;) {
    const ContactPoint2D& cp = c.contacts[i];
    if (cp.otherCollider && (cp.otherCollider->gameObject().compareTag(tags::Bullet) || carriesBlade(cp.otherCollider)))
      continue;
    const PhysicsMaterial* m = cp.collider ? cp.collider->sharedMaterial() : nullptr;
    if (!m || m->materialCode() != '3') continue;
    // The geometric mean of speed and impulse: speed 16 with impulse 25 gives 20. The max keeps a
    // negative impulse out of the square root.
    hitPower = std::sqrt(speed * std::max(0.f, last.normalImpulse));
    ContactEntry(cp.point);
    break;
  }
}

// Takes its strength from the hitPower field, which must be set before the call. A strength of 20
// costs 100 health and adds 2000 to damageTicker. On an infected limb other than the head it
// shrinks to 1, which is under the threshold of 10 and does no damage.
void HumanController::ContactEntry(Vec2 p) {
  if (infected && !isHead) hitPower /= 20;
  if (hitPower > 10) {
    damageMultiply += hitPower / 400;
    health = std::clamp(health - 5 * hitPower, 0.f, 100.f);
    damageTicker += 100 * hitPower;
    burstCheck();
    if (inHeadPiece()) loseIntegrity(hitPower);
    if (Pixel* px = pixel.get(); px && isGoreOn && !isImmortal)
      px->Hit(p, std::clamp(hitPower * damageMultiply, 0.f, 1.3f), hitPower / 3, 0);
  }
  endEntry();
}

void HumanController::onTriggerStay(Collider& other) {
  if (!other.gameObject().compareTag(tags::Water) || isImmortal) return;
  // A pause between harmful entries that counts down only while the limb is in water. With a step
  // of 0.02 s, 0.05 lets three calls pass before the speed is tested again.
  if (waterTicker > 0) {
    waterTicker -= Time::fixedDeltaTime;
    return;
  }
  if (Rigidbody2D* body = rb.get()) WaterEntry(body->velocity().length());
}

// At speed 20 the excess is 10, which is taken from both health and blood, while the head's
// integrity loses the full 20. The pause starts only after real harm, so a slow limb is tested
// again on the next call.
void HumanController::WaterEntry(float speed) {
  float a = speed - kWaterSafeSpeed;
  if (a <= kWaterHarmless) return;
  damageMultiply += a / 10000;
  health = std::max(0.f, health - a);
  blood = std::max(0.f, blood - a);
  if (Head* hd = headComponent()) hd->integrity = std::clamp(hd->integrity - speed, 0.f, 2000.f);
  if (Pixel* px = pixel.get()) px->AreaHit(transform().position2(), a / 50 * damageMultiply, 100, 50, 0.01f);
  waterTicker = 0.05f;
}

void HumanController::onJointBreak(Joint& j) {
  // Reacts to the distance joint alone. A lost hinge is noticed by onFrame instead.
  if (&j == static_cast<Joint*>(distJoint.get())) TearOff();
}

// ---------------------------------------------------------------- entry points

void HumanController::twitch() { restRotationAddition = float(Random::range(-painScaler, painScaler)); }

void HumanController::loseIntegrity(float amount) {
  if (Head* hd = headComponent()) hd->integrity = std::clamp(hd->integrity - amount, 0.f, Head::kMaxIntegrity);
}

// Death passes down to the limbs hanging from this one, not up to its parent. The exact comparison
// works because the entry points clamp health to 0.
void HumanController::endEntry() {
  if (health == 0) killSubtree();
}

// Callers carry on using this limb after Burst has asked for its destruction, so that destruction
// must not take effect before they return.
void HumanController::burstCheck() {
  if (damageTicker > kBurstTicker && !isImmortal) Burst();
}

// Splashes blood on nearby surfaces that are not part of a ragdoll, placing each decal at the
// point of the collider closest to the wound.
void HumanController::bloodPaint(Vec2 p) {
  DecalManager* dm = GlobalSetting::decalManager.get();
  if (!dm) return;
  const ContactFilter2D& f = GlobalSetting::contactFilter;
  Color col = bloodColor();
  col.a += 0.3f;
  for (Collider* c : Physics2D::overlapCircleAll(scene(), p, 0.2f, f.layerMask, f.useTriggers)) {
    if (c->gameObject().compareTag(tags::Ragdoll)) continue;
    dm->AddDecal(&c->gameObject(), 0, c->closestPoint(p), {0.3f, 0.3f, 0.3f}, col);
  }
}

// Damage near a joint has to show on both sides of it, so the paint also reaches the parent. The
// flag handed to `paint` is true for this limb and its subtree, false for the parent.
template <class F>
void HumanController::paintSubtreeAndParent(F&& paint, bool parentToo) {
  for (Pixel* px : gameObject().getComponentsInChildren<Pixel>(true)) paint(*px, true);
  if (!parentToo) return;
  if (GameObject* par = gameObject().parent())
    if (Pixel* px = par->getComponent<Pixel>()) paint(*px, false);
}

// A damage of 40 takes 40 health and, in the head's piece, 24 integrity. Infection cuts the health
// loss to 2 but leaves damageTicker, integrity and the painted damage at full size.
void HumanController::Hit(Vec2 p, float d) {
  if (isImmortal) return;
  bloodPaint(p);
  twitch();
  damageMultiply += d / 40000;
  bool inf = infected && !isHead;
  health = std::clamp(health - (inf ? d / 20 : d), 0.f, 100.f);
  damageTicker += d;
  burstCheck();
  if (inHeadPiece()) loseIntegrity(0.6f * d);
  if (pixel && isGoreOn) {
    float dm = damageMultiply;
    paintSubtreeAndParent([&](Pixel& px, bool) { px.AreaHit(p, d / 120 * dm, d / 10, 2, 0.8f); }, true);
  }
  endEntry();
}

void HumanController::Hit(Vec2 p, float d, float ang) {
  if (isImmortal) return;
  bloodPaint(p);
  twitch();
  damageTicker += d;
  burstCheck();
  wound(p, ang, true);
  damageMultiply += d / 120000;
  bool inf = infected && !isHead;
  // While the head exists a damage of 30 costs 10 health, or 0.5 when infected. With the head gone
  // it costs 3.75.
  float loss = head ? (inf ? d / 60 : d / 3) : (inf ? d / 160 : d / 8);
  health = std::clamp(health - loss, 0.f, 100.f);
  if (inHeadPiece()) loseIntegrity(d / 10);
  if (pixel && isGoreOn) {
    float dm = damageMultiply, s = std::max(d, 200.f);
    // A small bullet still leaves a proper hole in the limb it hits; the neighbour sees the real size.
    paintSubtreeAndParent([&](Pixel& px, bool own) {
      if (own) px.DirectHit(p, s / 180 * dm, s / 30, 2);
      else px.DirectHit(p, d / 180 * dm, d / 40, 2);
    }, true);
  }
  endEntry();
}

void HumanController::Hit(Vec2 p, float d, float ang, bool /*bloodPuff*/) {
  if (isImmortal) return;
  // Scales the damage itself, so unlike in the blunt and bullet versions, an infected limb's
  // ticker, integrity loss and painted cut shrink as well.
  if (infected && !isHead) d /= 20;
  bloodPaint(p);
  twitch();
  damageTicker += d;
  burstCheck();
  wound(p, ang, false);
  damageMultiply += d / 40000;
  health = std::clamp(health - d, 0.f, 100.f);
  if (inHeadPiece()) loseIntegrity(d / 10);
  if (pixel && isGoreOn) {
    // Keeps every cut visible but bounded: at a multiplier of 1, damage 20 is raised to 0.5 and
    // damage 200 is held at 1.1.
    float q = std::clamp(d / 100 * damageMultiply, 0.5f, 1.1f);
    paintSubtreeAndParent([&](Pixel& px, bool) { px.DirectHit(p, q, d / 15, 2); }, true);
  }
  endEntry();
}

void HumanController::HitCustomColor(Vec2 p, float d, Color /*colorMain*/) {
  if (isImmortal) return;
  if (infected && !isHead) d /= 20;
  twitch();
  // Adds to the recent damage without testing for a burst. The total is judged by the next entry
  // that calls burstCheck.
  damageTicker += d;
  damageMultiply += d / 120000;
  health = std::clamp(health - d, 0.f, 100.f);
  if (inHeadPiece()) loseIntegrity(d);
  if (pixel && isGoreOn) {
    float dm = damageMultiply;
    paintSubtreeAndParent([&](Pixel& px, bool) { px.DirectHit(p, d / 180 * dm, d / 40, 2); }, true);
  }
  endEntry();
}

void HumanController::Burn(float d) {
  if (isImmortal) return;
  if (Properties* p = properties.get(); p && !p->canBurn) return;
  burnTaken += d;
  damageMultiply += 0.1f;
  // The usual dose of 0.3 costs 8 health and 8 blood. Blood may fall below 0 here and is clamped
  // in the next bleed.
  float a = d / 0.3f * 8;
  health = std::clamp(health - a, 0.f, 100.f);
  blood -= a;
  if (Pixel* px = pixel.get(); px && humans::goreSetting()) px->Burn(damageMultiply * d);
}

// ---------------------------------------------------------------- wounds

void HumanController::wound(Vec2 p, float ang, bool puff) {
  // These conditions govern the visible effects only. The wound is counted and its position stored
  // regardless, so it still drains blood and can start to show after a thaw.
  if (blood > 0 && isGoreOn && temperature() > 0) {
    placeBleeding(bloodEffect.get(), p, ang);
    // Limits the puffs to one per 0.1 s, however many bullets hit. onStep counts the ticker down.
    if (puff && particleSpawnTicker == 0) {
      if (GameObject* fx = spawnEffect(BloodPuff.get(), p, ang + 90)) tint(*fx, bloodColor());
      particleSpawnTicker += 0.1f;
    }
  }
  // Runs after placeBleeding so that woundCap makes room first: at the fifth visible wound four
  // stored positions drop to three, and this one makes them four again.
  ++woundCount;
  // Stored in limb coordinates so the wound stays in place on the limb as it moves.
  woundsPositions.push_back(transform().inverseTransformPoint(p));
}

GameObject* HumanController::spawnEffect(GameObject* effect, Vec2 pos, float ang, GameObject* parent) {
  if (!effect) return nullptr;
  return scene().instantiate(*effect, Vec3(pos, transform().position().z), ang, parent);
}

void HumanController::tint(GameObject& effect, Color c) {
  // The colour is set before play so that the first particles already have it.
  if (auto* set = effect.getComponent<ParticleColorSet>()) set->SetColor(c);
  for (auto* ps : effect.getComponentsInChildren<ParticleSystem>(true)) ps->play(false);
}

void HumanController::placeBleeding(GameObject* effect, Vec2 pos, float ang) {
  GameObject* fx = spawnEffect(effect, pos, ang);
  if (!fx) return;
  tint(*fx, bloodColor());
  woundsGameObjects.emplace_back(fx);
  // The effect is created in world coordinates and then attached, so that it follows the limb.
  fx->transform().setParent(&transform(), true);
  woundCap();
}

void HumanController::woundCap() {
  if (woundsPositions.size() >= 4) {
    woundsPositions.erase(woundsPositions.begin());
    woundCount = 3;
  }
  if (woundsGameObjects.size() >= 4) {
    // References to effects that no longer exist go first, so the one stopped below is the oldest
    // still present.
    std::erase_if(woundsGameObjects, [](const Ref<GameObject>& r) { return !r; });
    if (!woundsGameObjects.empty()) {
      if (GameObject* first = woundsGameObjects.front().get()) stopEmitting(*first);
      woundsGameObjects.erase(woundsGameObjects.begin());
    }
    woundCount = 3;
  }
}

void HumanController::StopBleeding() {
  stopChildParticles(gameObject());
  woundsStopped = true;
  woundCount = 0;
  // Unlike freezing, this forgets the positions, so a later change of temperature brings no
  // bleeding back.
  woundsPositions.clear();
  woundsGameObjects.clear();
}

// Refills severed pieces too, but does not reattach them or mend bones. The flash, originTransform
// and acid are reset on this limb, not on the others.
void HumanController::Regen(Vec2) {
  if (GameObject* root = humanRoot())
    for (HumanController* c : root->getComponentsInChildren<HumanController>(true)) {
      stopChildParticles(c->gameObject());
      c->health = 100;
      c->blood = 100;
      c->woundCount = 0;
      c->woundsPositions.clear();
      c->woundsGameObjects.clear();
    }
  Head* hd = headComponent();
  if (hd) {
    hd->integrity = Head::kMaxIntegrity;
    hd->isFlashed = false;
  }
  originTransform.reset();
  isFlashed = false;
  if (Effects* fx = gameObject().getComponent<Effects>()) fx->acidMultiply = 0;
}

// ---------------------------------------------------------------- bones

void HumanController::ResolveBones() {
  // Computes the limits from boneLimits rather than from the hinge's current ones, so repeated
  // calls do not flip a mirrored limb back and forth.
  HingeJoint2D* hj = hinge.get();
  if (isHead || !hj) return;
  // A template that gives no bone range keeps the hinge's own.
  if (boneLimits == Vec2{}) boneLimits = {hj->lowerAngle(), hj->upperAngle()};
  // Mirroring swaps and negates the ends: a range of -10 to 90 becomes -90 to 10.
  if (transform().lossyScale().x < 0) hj->setLimits(-boneLimits.y, -boneLimits.x);
  else hj->setLimits(boneLimits.x, boneLimits.y);
}

void HumanController::BreakBone() {
  HingeJoint2D* hj = hinge.get();
  if (!hj || isImmortal) return;
  if (isGoreOn) {
    if (GameObject* fx = spawnEffect(BoneBreak.get(), transform().position2(), 0)) tint(*fx, bloodColor());
    if (HumanAudio* a = fxAudio.get()) PlaySound(HumanAudio::pick(a->breakSounds), 0.3f);
  }
  // Without limits the joint swings freely, and onFrame reads the broken state from this setting.
  // The flag below is set at once so that overBendCheck does not break the bone again.
  hj->setUseLimits(false);
  health = 0;
  if (Head* hd = headComponent()) hd->integrity = std::max(0.f, hd->integrity - 300);
  isBoneBreak = true;
}

// ---------------------------------------------------------------- states

void HumanController::PlaySound(const AudioClipPtr& clip, float volume) {
  if (clip) GlobalSetting::emitSound(scene(), clip, volume, transform().position(), &gameObject());
}

void HumanController::playSplat() {
  if (HumanAudio* a = fxAudio.get()) PlaySound(HumanAudio::pick(a->splatSounds), 0.3f);
}

void HumanController::MakeImmortal() {
  auto make = [](HumanController& c) {
    if (c.isImmortal) return;
    c.isImmortal = true;
    if (DistanceJoint2D* dj = c.distJoint.get()) dj->setBreakForce(kInf);
  };
  make(*this);
  if (GameObject* root = humanRoot())
    for (HumanController* c : root->getComponentsInChildren<HumanController>(true))
      if (c->rootIndex == rootIndex) make(*c);
  // Only this limb is refilled here. The others in the piece refill themselves in their next
  // onFrame.
  health = 100;
  blood = 100;
  if (Head* hd = headComponent()) hd->integrity = Head::kMaxIntegrity;
  MakeFireProof();
}

void HumanController::MakeFireProof() {
  if (Properties* p = properties.get()) p->canBurn = false;
  if (GameObject* root = humanRoot())
    for (HumanController* c : root->getComponentsInChildren<HumanController>(true))
      if (c->rootIndex == rootIndex)
        if (Properties* p = c->gameObject().getComponent<Properties>()) p->canBurn = false;
  // Comes after canBurn is cleared, so the limb cannot catch fire again once it is put out.
  if (Properties* p = properties.get()) p->Extinguish();
}

void HumanController::UnderWaterBreath() {
  if (!inHeadPiece()) return;
  if (Head* hd = headComponent()) hd->canBreathUnderWater = true;
}

// ---------------------------------------------------------------- leaving the body

void HumanController::Burst() {
  // damageTicker stays above the threshold after a burst, so another hit before the limb
  // disappears would otherwise spawn the effects twice.
  if (isImmortal || gameObject().isDestroying()) return;
  stopSubtreeParticles(gameObject());
  // A separate list is needed because moving a child to the root changes the child list being
  // walked.
  std::vector<GameObject*> kids;
  for (auto& ch : gameObject().children()) kids.push_back(ch.get());
  for (GameObject* ch : kids) {
    auto* b = ch->getComponent<Rigidbody2D>();
    // Children without a body of their own, or with a kinematic one, stay attached and are
    // destroyed with the limb.
    if (!b || b->isKinematic()) continue;
    if (HumanController* c = ch->getComponent<HumanController>()) {
      c->becomePiece();
    } else if (GameObject* root = humanRoot()) {
      ch->transform().setParent(&root->transform(), true);
      ch->transform().setAsLastSibling();
    }
  }
  Vec2 pos = transform().position2();
  if (isGoreOn && blood > 0) {
    playSplat();
    if (GameObject* fx = spawnEffect(Flesh.get(), pos, 0)) tint(*fx, color);
  } else if (GameObject* fx = spawnEffect(PartBreak.get(), pos, transform().rotation())) {
    // The effect has no parent to inherit a scale from, so it takes the limb's world scale. Its
    // particles then start from the shape of the limb's own sprite.
    fx->transform().setLocalScale(transform().lossyScale());
    auto* sr = gameObject().getComponent<SpriteRenderer>();
    for (auto* ps : fx->getComponentsInChildren<ParticleSystem>(true)) {
      ps->shape = ParticleShape::Sprite;
      if (sr) ps->shapeSprite = sr->sprite;
    }
    if (fx->getComponent<ParticleColorSet>()) tint(*fx, color);
    else
      for (auto* ps : fx->getComponentsInChildren<ParticleSystem>(true)) ps->play(false);
  }
  scene().destroy(&gameObject());
  if (Head* hd = headComponent()) hd->CountOfControllers();
}

void HumanController::TearOff() {
  if (blood > 0 && isGoreOn) {
    Vec2 joint = transform().transformPoint(localDistJointPos);
    auto* col = gameObject().getComponent<Collider>();
    // Moves the stored anchor onto the limb's surface, so the stump bleeds from its edge.
    Vec2 tear = col ? col->closestPoint(joint) : joint;
    playSplat();
    if (temperature() > 0) {
      // The spray leaves the stump away from the limb's middle.
      float ang = (tear - transform().position2()).angle() - 90;
      placeBleeding(BiteEffect.get(), tear, ang);
      if (particleSpawnTicker == 0) {
        if (GameObject* fx = spawnEffect(BloodPuff.get(), tear, ang)) tint(*fx, bloodColor());
        particleSpawnTicker += 0.1f;
      }
    }
    ++woundCount;
    woundsPositions.push_back(transform().inverseTransformPoint(tear));
    health = 0;
    // The parent has to be reached before becomePiece, which hangs this limb from the root.
    if (HumanController* p = controllerOf(gameObject().parent())) p->health = 0;
  }
  becomePiece();
  // The `hinge` reference is deliberately not reset: the next onFrame finds it set but empty and
  // calls LoseHinge, which kills the rest of the subtree.
  if (HingeJoint2D* hj = hinge.get()) scene().destroy(hj);
}

void HumanController::LoseHinge() {
  killSubtree();
  GameObject* par = gameObject().parent();
  Collider* pc = par ? par->getComponent<Collider>() : nullptr;
  // A limb that TearOff has already moved has a new rootIndex and its own stump wound, so it gets
  // no second one here.
  if (rootIndex == 0 && pc) {
    Vec2 joint = pc->closestPoint(transform().transformPoint(localDistJointPos));
    // The limb takes a light blunt hit. The parent takes a bullet-type hit of 200 that leaves the
    // bleeding stump and costs an uninfected parent about 67 health while the head exists.
    Hit(joint, 10);
    if (HumanController* parentC = controllerOf(par))
      if (Rigidbody2D* body = rb.get()) parentC->Hit(joint, 200, body->rotation() - 90);
  }
  // Torn limbs already hang from the root; a limb still inside a piece becomes a piece of its own.
  if (GameObject* root = humanRoot(); root && gameObject().parent() != root) becomePiece();
  hinge.reset();  // the rule runs once
}
