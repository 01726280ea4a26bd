// The limb's slow processes: the healing and infection spreads, rotting, and setting a broken
// bone. Every spread keeps limb-local points and a progress number; each tick repaints the
// picture around the points with a radius that grows with the progress and passes the spread to
// the neighbouring limbs once, when the progress crosses a window.
#include <cmath>

#include "humans/Effects.h"
#include "humans/Head.h"
#include "humans/HumanController.h"
#include "humans/ParticleColorSet.h"
#include "humans/Pixel.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "world/Properties.h"
#include "world/WorldTags.h"

using namespace eng;

namespace {

// A progress of 0 means no spread, so starting at 0.1 is what switches one on. From there a heal
// needs 43 ticks to pass kSpreadEnd (0.1 + 43 * 0.7 = 30.2) and an infection 75 (0.1 + 75 * 0.4 =
// 30.1).
constexpr float kHealStep = 0.7f, kInfectStep = 0.4f, kSpreadStart = 0.1f;
// The pass window is 1 wide, more than either step, so a spread cannot jump over it: healing goes
// 9.9, 10.6, 11.3. Keep it wider than the larger step when changing these numbers.
constexpr float kPassLow = 10, kPassHigh = 11, kSpreadEnd = 30;
constexpr float kRefill = 14, kIntegrityRefill = 32;

void stopChildEffects(GameObject& limb) {
  for (auto& ch : limb.children())
    if (ch->compareTag(tags::Particle))
      for (auto* ps : ch->getComponents<ParticleSystem>()) ps->stop(true, false);
}

}  // namespace

// ---------------------------------------------------------------- starting a spread

void HumanController::clearWounds() {
  stopChildEffects(gameObject());
  woundCount = 0;
  infectedWounds = 0;
  woundsPositions.clear();
  woundsGameObjects.clear();
}

void HumanController::clearEffects() {
  isFlashed = false;
  if (Head* hd = headComponent()) hd->isFlashed = false;
  if (Effects* fx = gameObject().getComponent<Effects>()) fx->acidMultiply = 0;
  if (Properties* p = properties.get())
    if (p->thisMaterial) p->thisMaterial->setFloat("_BurnScale", 0);
}

void HumanController::HealPx(Vec2 pos) {
  if (Head* hd = headComponent()) hd->color = hd->originalColor;
  HealPx(pos, nullptr);
}

void HumanController::HealPx(Vec2 pos, GameObject* origin) {
  clearWounds();
  healPositions.push_back(pos);
  infected = false;
  // Added, not set: a second call while healing runs contributes another point and moves the
  // shared progress on by 0.1 instead of restarting it.
  healMultiply += kSpreadStart;
  originTransform = origin;
  clearEffects();
}

void HumanController::InfectPx(Vec2 pos) {
  // Tested before the colour changes, so an infected limb keeps everything as it is. infectStep
  // sets infected at its end, so calls made while the infection is still spreading add further
  // points.
  if (infected) return;
  if (Head* hd = headComponent()) hd->color = kInfectedBlood;
  InfectPx(pos, nullptr);
}

void HumanController::InfectPx(Vec2 pos, GameObject* origin) {
  if (infected) return;
  clearWounds();
  damageMultiply = 1;
  healPositions.push_back(pos);
  originTransform = origin;
  onInfectMultiply += kSpreadStart;
  clearEffects();
}

// ---------------------------------------------------------------- the slow update

void HumanController::slowUpdate() {
  if (healMultiply != 0) healStep();
  else isOnEffect = false;
  if (onInfectMultiply != 0) infectStep();
  else isOnEffect = false;  // this write decides: true exactly while an infection spreads
  if (infected && infectedWounds <= 1 && isGoreOn) {
    startRoutine(infectionWound());
    // Counted here rather than in the routine, which first sleeps for 1 to 3 seconds; otherwise
    // the ticks in between would start more wounds than the limit allows.
    ++infectedWounds;
  }
  // Cleared on each tick, so the turn that infectionWound gives the limb lasts until the next slow
  // update at most.
  restRotationAddition = 0;
}

void HumanController::spreadPaint(float progress) {
  Pixel* px = pixel.get();
  if (!px || !isGoreOn) return;
  // The points are limb-local, so they are turned into world positions on each tick and follow the
  // moving limb. At progress 10 the disc has a radius of 10 texture pixels and a power of 9.
  for (Vec2 p : healPositions) px->Heal(transform().transformPoint(p), progress - 1, progress, 0.3f);
}

void HumanController::refill() {
  // A value already above 100 is left alone; below it, 96 + 14 is cut to 100.
  if (health < 100) health = std::min(100.f, health + kRefill);
  if (Head* hd = headComponent(); hd && hd->integrity < Head::kMaxIntegrity)
    hd->integrity = std::min(Head::kMaxIntegrity, hd->integrity + kIntegrityRefill);
  if (blood < 100) blood = std::min(100.f, blood + kRefill);
}

void HumanController::healStep() {
  isOnEffect = true;
  damageMultiply = 1;
  spreadPaint(healMultiply);
  refill();
  healMultiply += kHealStep;
  if (healMultiply >= kPassLow && healMultiply <= kPassHigh) passSpread(false);
  if (healMultiply > kSpreadEnd) {
    HealBone();
    originTransform.reset();
    healPositions.clear();
    healMultiply = 0;
  }
}

void HumanController::infectStep() {
  isOnEffect = true;
  isImmortal = true;
  damageMultiply = 1;
  spreadPaint(onInfectMultiply);
  refill();
  onInfectMultiply += kInfectStep;
  if (onInfectMultiply >= kPassLow && onInfectMultiply <= kPassHigh) passSpread(true);
  if (onInfectMultiply > kSpreadEnd) {
    HealBone();
    restRotationAddition = 0;
    originTransform.reset();
    healPositions.clear();
    onInfectMultiply = 0;
    isImmortal = false;
    // Set last. The rotting check in slowUpdate runs after this step, so the first wound can be
    // started in the same tick.
    infected = true;
  }
}

void HumanController::passSpread(bool infection) {
  Vec2 here = transform().position2();
  GameObject* origin = originTransform.get();
  auto give = [&](GameObject& to, HumanController& c) {
    Collider* col = to.getComponent<Collider>();
    if (!col) return;
    // The spread enters a neighbour at the point of its collider nearest to this limb, kept in the
    // neighbour's own space.
    Vec2 local = to.transform().inverseTransformPoint(col->closestPoint(here));
    if (infection) c.InfectPx(local, &gameObject());
    else c.HealPx(local, &gameObject());
  };
  // The origin is left out so that the spread travels outward and does not bounce back to the limb
  // it came from.
  if (GameObject* par = gameObject().parent(); par && par != origin)
    if (HumanController* c = par->getComponent<HumanController>()) give(*par, *c);
  std::vector<GameObject*> kids;
  for (auto& ch : gameObject().children()) kids.push_back(ch.get());
  for (GameObject* ch : kids) {
    HumanController* c = ch->getComponent<HumanController>();
    if (c && !c->isOnEffect && ch != origin) give(*ch, *c);
  }
}

// ---------------------------------------------------------------- rotting

Routine HumanController::infectionWound() {
  co_await waitSeconds(Random::range(1.f, 3.f));
  // Healing may have cleared infected during the wait.
  if (!infected) co_return;
  restRotationAddition = float(Random::range(-painScaler, painScaler));
  Vec2 dir{Random::range(-1.f, 1.f), Random::range(-1.f, 1.f)};
  dir = dir.length() > 0 ? dir.normalized() : Vec2{1, 0};
  Vec2 toward = transform().transformPoint(dir);
  auto* col = gameObject().getComponent<Collider>();
  Vec2 point = col ? col->closestPoint(toward) : transform().position2();
  if (Pixel* px = pixel.get()) px->DirectHit(point, 4, 10, 2);
  GameObject* effect = temperature() <= 0 ? FreezedBiteEffect.get() : BiteEffect.get();
  if (effect) {
    GameObject* fx = scene().instantiate(*effect, Vec3(point, transform().position().z), 0);
    if (auto* set = fx->getComponent<ParticleColorSet>()) set->SetColor(bloodColor());
    for (auto* ps : fx->getComponentsInChildren<ParticleSystem>(true)) ps->play(false);
  }
}

// ---------------------------------------------------------------- setting a bone

void HumanController::HealBone() {
  // One routine at a time: a splint asks again every frame while the bone is broken.
  if (!isBoneBreak || boneIsHealing) return;
  boneIsHealing = true;
  startRoutine(boneHealRoutine());
}

// Waits frame by frame until the limb swings strictly inside its range, and only then switches the
// limits back on. Clearing boneIsHealing from elsewhere ends the wait.
Routine HumanController::boneHealRoutine() {
  while (boneIsHealing) {
    co_await endOfFrame();
    HingeJoint2D* hj = hinge.get();
    if (!hj) {
      // Cleared so that a later HealBone can start a new routine.
      boneIsHealing = false;
      co_return;
    }
    float angle = hj->jointAngle();
    // fmod keeps the sign and drops whole turns: 725 gives 5 and -370 gives -10. For 725 the
    // reference angle below moves by 720.
    float a = std::fmod(angle, 360.f);
    // Mirroring negates the range and so swaps its ends: limits of -10 to 90 become -90 to 10,
    // which is why min and max are taken afresh.
    float s = mathf::sign(transform().lossyScale().x);
    float lo = std::min(boneLimits.x * s, boneLimits.y * s), hi = std::max(boneLimits.x * s, boneLimits.y * s);
    if (a > lo && a < hi) {
      // The bone is set where it lies: its angle is measured afresh so that it reads a (a joint
      // wound round by whole turns would otherwise snap back through them), and its range is back.
      hj->setReferenceAngle(hj->referenceAngle() + (angle - a));
      ResolveBones();
      hj->setUseLimits(true);
      isBoneBreak = false;
      boneIsHealing = false;
    }
  }
}
