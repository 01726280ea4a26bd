/*
 * Keeps the head's vitals on each frame and its balance on each physics step. Both paths meet in
 * integrity: drowning and cold lower it, it sets the strength of the balance, and at 0 the frame
 * update kills the limbs through the controller. The controller also supplies the body, the ground
 * sensors and the animator, so onStart has to copy those references before the balance can work.
 */
#include "humans/Head.h"

#include <cmath>

#include "humans/AnimationController.h"
#include "humans/HumanController.h"
#include "humans/IsOnGround.h"
#include "humans/Pixel.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/time/Time.h"
#include "world/Properties.h"
#include "world/Splash.h"

REGISTER_COMPONENT(Head)

using namespace eng;

namespace {
constexpr float kLeanMin = 0.01f, kLeanMax = 0.15f;
}

void Head::visit(FieldVisitor& v) {
  Super::visit(v);
  v("humanController", humanController);
  v("mouth", mouth);
  v("color", color);
  v("originalColor", originalColor);
  v("canBreathUnderWater", canBreathUnderWater);
  v("integrity", integrity);
  v("oxygen", oxygen);
  v("controllersCount", controllersCount);
  v("lowerBody", lowerBody);
  v("rb", rb);
  v("grounded", grounded);
  v("grounded2", grounded2);
  v("properties", properties);
  v("isFlashed", isFlashed);
  v("balanceForce", balanceForce);
}

void Head::describe(TypeInfo& t) {
  t.message("Flash", &Head::Flash);
  t.message("CountOfControllers", &Head::CountOfControllers);
}

void Head::onStart() {
  CountOfControllers();
  if (HumanController* hc = humanController.get()) {
    rb = hc->rb ? hc->rb : Ref<Rigidbody2D>(hc->gameObject().getComponent<Rigidbody2D>());
    grounded = hc->grounded;
    grounded2 = hc->grounded2;
  }
  properties = gameObject().getComponent<Properties>();
  originalColor = color;
}

void Head::CountOfControllers() {
  int n = 0;
  gameObject().walk([&n](GameObject& o) {
    // Objects already being destroyed may still hang in the tree; skipping them keeps a lost limb
    // out of the count.
    if (!o.isDestroying() && o.getComponent<HumanController>()) ++n;
  }, true);
  controllersCount = n;
}

void Head::ChangeBloodColorOnStart(Color c) {
  originalColor = color;
  color = c;
}

void Head::Flash() {
  isFlashed = true;
  if (HumanController* hc = humanController.get())
    if (Pixel* px = hc->pixel.get()) px->Blind();
}

void Head::onFrame() {
  float dt = Time::deltaTime();
  HumanController* hc = humanController.get();
  bool immortal = hc && hc->isImmortal;
  if (canBreathUnderWater || immortal) oxygen = 100;

  Animator* anim = hc ? hc->animator.get() : nullptr;
  Splash* m = mouth.get();
  // A head without a mouth sensor counts as breathing. Air refills at 30 per second and drains at
  // 5, so a full breath lasts 20 seconds.
  if (!m || !m->isUnderWater || canBreathUnderWater || immortal) {
    if (anim) anim->setBool("IsDrowning", false);
    if (oxygen < 100) oxygen = std::min(100.f, oxygen + 30 * dt);
  } else {
    if (anim) anim->setBool("IsDrowning", true);
    if (oxygen > 0) oxygen = std::max(0.f, oxygen - 5 * dt);
  }
  bool dies = false;
  // Tested after the refill, so a head that has just surfaced takes no more drowning damage.
  // Without air, a full 1500 integrity is gone in 6 seconds.
  if (oxygen <= 0) {
    if (integrity > 0) integrity = std::max(0.f, integrity - 250 * dt);
    dies = !(integrity > 0);
  }
  // The exact test for 0 holds because the reductions in this class clamp at 0.
  if (integrity == 0 && hc) {
    hc->health = 0;
    dies = true;
  }
  if (dies && hc) hc->killSubtree();
}

void Head::onStep() {
  // Cleared first, so that balancing() and balanceForce describe this step alone, even when a
  // condition below fails.
  balancing_ = false;
  balanceForce = {};
  HumanController* hc = humanController.get();
  Rigidbody2D* body = rb.get();
  float temp = properties ? properties->temperature : 20.f;
  if (hc && body && !body->isStatic()) {
    bool animated = false;
    if (Animator* anim = hc->animator.get()) {
      std::string clip = anim->currentClipName(0);
      // Cold to -20 or below, fire or the "Sit" clip stops the normal balance.
      animated = !clip.empty() && clip != "Sit" && !(properties && properties->isOnFire) && temp > -20;
    }
    AnimationController* ac = hc->animController.get();
    bool debug = ac && ac->animationDebug && controllersCount == kFullBody;
    GameObject* lb = lowerBody.get();
    HumanController* lbc = lowerBodyController(lb);
    // Equal root indexes mean that head and lower body still belong to the same piece.
    bool connected = lbc && lbc->rootIndex == hc->rootIndex;
    IsOnGround* g1 = grounded.get();
    IsOnGround* g2 = grounded2.get();
    // The second sensor does not count while the head rises at 5 or faster.
    bool ground = (g1 && g1->isGrounded) || (g2 && g2->isGrounded && body->velocity().y < 5);
    if ((animated || debug) && connected && !isFlashed && ground) balance(Time::deltaTime());
  }
  // A frozen head slowly fails.
  if (temp < 0) integrity = std::clamp(integrity + std::clamp(temp, -1.f, 0.f), 0.f, kMaxIntegrity);
}

// A failed lookup is not remembered, so it is tried again on the next call.
HumanController* Head::lowerBodyController(GameObject* lb) {
  HumanController* c = lowerBodyController_.get();
  if (c && &c->gameObject() == lb) return c;
  c = lb ? lb->getComponent<HumanController>() : nullptr;
  lowerBodyController_ = c;
  return c;
}

// Requires a body and a lower body, both checked by onStep. Integrity above 1000 adds no strength.
void Head::balance(float dt) {
  Rigidbody2D& body = *rb.get();
  balancing_ = true;
  float I = std::clamp(integrity, 0.f, 1000.f);
  Vec2 hp = transform().position2();
  Vec2 lp = lowerBody->transform().position2();
  float dx = hp.x - lp.x;
  // Damping falls steeply with lost limbs: 14 limbs give 1, 7 give 0.0625.
  float k = std::pow(float(controllersCount) / kFullBody, 4.f);
  Vec2 v = body.velocity();
  float adx = std::fabs(dx);
  // The sideways push acts only within this band of lean. At integrity 1000 a lean of 0.1 gives
  // -3200 * dt, back toward the lower body, before damping.
  if (adx > kLeanMin && adx < kLeanMax) {
    balanceForce.x = std::clamp(-(dt * I * 32 * dx), -5735 * dt, 5735 * dt) + dt * (v.x * -2500) * k;
    body.addForce({balanceForce.x, 0});
  }
  float lift = hp.y - lp.y - 0.22f - transform().localScale().y;
  // At integrity 1000 a lift of 0.8 gives 30500 - 25600 = 4900 times dt, while a lift of 0 is
  // capped at 7716 * dt. Damping is added after the clamp, so a fast rising head can be pulled
  // down.
  balanceForce.y = std::clamp(30500 * dt - dt * I * 32 * lift, 0.f, 7716 * dt) + dt * (v.y * -2500) * k;
  body.addForce({0, balanceForce.y});
}
