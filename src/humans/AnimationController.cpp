/*
 * Turns the state of a human's body into animator parameters on each frame. Start-up looks up the
 * controllers and properties that the frame step reads. That step sets foot speed, then walking
 * and lean if both feet stand on the ground, then burning. Poses take another path: they are
 * triggers fired once, through SetAnimation.
 */
#include "humans/AnimationController.h"

#include <cmath>

#include "humans/HumanController.h"
#include "humans/IsOnGround.h"
#include "humans/LimbScale.h"
#include "platform/anim/Animator.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/Properties.h"

REGISTER_COMPONENT(AnimationController)

using namespace eng;

namespace {
constexpr float kWalkMin = 0.1f, kWalkMax = 0.16f;
bool strictlyBetween(float v, float a, float b) { return v > std::min(a, b) && v < std::max(a, b); }
}  // namespace

void AnimationController::visit(FieldVisitor& v) {
  Super::visit(v);
  v("animator", animator);
  v("foot1", foot1);
  v("foot2", foot2);
  v("grounded", grounded);
  v("grounded2", grounded2);
  v("groundedController", groundedController);
  v("groundedController2", groundedController2);
  v("headController", headController);
  v("head", head);
  v("headProperties", headProperties);
  v("lowerBody", lowerBody);
  v("animationName", animationName);
  v("animationDebug", animationDebug);
  v("animationIndex", animationIndex);
}

void AnimationController::describe(TypeInfo& t) {
  t.message("Sit", &AnimationController::Sit);
  t.message("WalkPermanently", &AnimationController::WalkPermanently);
  t.message("StopAnimation", &AnimationController::StopAnimation);
  t.message("SetAnimation", &AnimationController::SetAnimation);
}

void AnimationController::onStart() {
  if (IsOnGround* g = grounded.get()) groundedController = g->controller;
  if (IsOnGround* g = grounded2.get()) groundedController2 = g->controller;
  if (GameObject* h = head.get()) {
    headController = h->getComponent<HumanController>();
    headProperties = h->getComponent<Properties>();
  }
  if (!animator) animator = gameObject().getComponent<Animator>();
  // Runs after the animator lookup above, so the trigger also reaches an animator found on this
  // object.
  if (!animationName.empty())
    if (Animator* a = animator.get()) a->setTrigger(animationName);
}

void AnimationController::onFrame() {
  // Once its last child is gone the root has nothing left to animate and removes itself.
  if (gameObject().children().empty()) {
    scene().destroy(&gameObject());
    return;
  }
  Animator* a = animator.get();
  if (!a) return;
  Rigidbody2D* f1 = foot1.get();
  Rigidbody2D* f2 = foot2.get();
  // The mean speed of the two feet: 1 and 3 give 2.
  if (f1 && f2) a->setFloat("Velocity", (f1->velocity().length() + f2->velocity().length()) * 0.5f);

  GameObject* h = head.get();
  GameObject* lb = lowerBody.get();
  if (!h || !lb) return;
  IsOnGround* g1 = grounded.get();
  IsOnGround* g2 = grounded2.get();
  HumanController* hc = headController.get();
  HumanController* c1 = groundedController.get();
  HumanController* c2 = groundedController2.get();
  // Both feet must touch the ground and still share the head's rootIndex, so a foot that belongs
  // to another root does not count as standing.
  bool standing = g1 && g2 && g1->isGrounded && g2->isGrounded && hc && c1 && c2 && c1->rootIndex == hc->rootIndex &&
                  c2->rootIndex == hc->rootIndex;
  if (standing) {
    float dx = h->transform().position().x - lb->transform().position().x;
    float sy = 1;
    // The lean is divided by the first child's world scale, which makes it independent of body
    // size: an offset of 0.12 at scale 0.5 gives 0.24.
    if (Transform* first = transform().child(0)) sy = humans::worldScaleY(*first);
    // A human squashed to nothing has no lean to speak of.
    a->setFloat("Angle", std::fabs(sy) > 1e-4f && std::isfinite(sy) ? dx / sy : 0.f);
    float s = humans::facing(h->transform());
    // With s at 1, an offset of 0.12 walks forward and -0.12 backward, while 0.05 or 0.2 does
    // neither. With s at -1 the two directions change places.
    a->setBool("Walk", strictlyBetween(dx, kWalkMin * s, kWalkMax * s));
    a->setBool("WalkBackward", strictlyBetween(dx, -kWalkMin * s, -kWalkMax * s));
  } else {
    // The animator keeps its last values, so they are reset here; otherwise a falling human would
    // go on walking.
    a->setBool("Walk", false);
    a->setBool("WalkBackward", false);
    a->setFloat("Angle", 0);
  }
  // Outside the branch, so burning is also updated while the human is not standing.
  if (Properties* p = headProperties.get()) a->setBool("IsOnFire", p->isOnFire);
}

void AnimationController::SetAnimation(int index) {
  static const char* const triggers[3] = {"StopAnimation", "Sit", "WalkPermanently"};
  // Checked before the index reaches the three-entry table; a bad index leaves the current pose
  // alone.
  if (index < 0 || index > 2) return;
  animationIndex = index;
  if (Animator* a = animator.get()) a->setTrigger(triggers[index]);
}

void AnimationController::Sit() { SetAnimation(1); }
void AnimationController::WalkPermanently() { SetAnimation(2); }
void AnimationController::StopAnimation() { SetAnimation(0); }
