/*
 * Slides a rectangle between two anchored positions on unscaled time. Open and Close hand a
 * destination to begin(), which records clock, target and start for the slide() routine; that
 * moves the rectangle frame by frame until it lands. onCreate must come first, since the closed
 * position it stores is the base of both destinations.
 */
#include "ui/UISmoothSlide.h"

#include "platform/time/Time.h"
#include "world/GlobalSetting.h"
#include "platform/time/Tween.h"

REGISTER_COMPONENT(UISmoothSlide)

using eng::Time;
using eng::Vec2;

void UISmoothSlide::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("rectTransform", rectTransform);
  v("startPos", startPos);
  v("targetPos", targetPos);
  v("target", target);
  v("start", start);
  v("timeStartedLerping", timeStartedLerping);
  v("lerpTime", lerpTime);
  v("customLerpSpeed", customLerpSpeed);
  v("deactivate", deactivate);
  v("deactivateList", deactivateList);
  v("isMoving", isMoving);
  v("hold", hold);
  v("animator", animator);
  v("toggle", toggle);
  v("deactivatedObject", deactivatedObject);
}

void UISmoothSlide::describe(eng::TypeInfo& t) {
  t.message("Open", &UISmoothSlide::Open);
  t.message("Close", &UISmoothSlide::Close);
  t.message("Toggle", &UISmoothSlide::Toggle);
}

eng::RectTransform* UISmoothSlide::rect() {
  if (!rectTransform) rectTransform = &eng::rectOf(gameObject());
  return rectTransform.get();
}

void UISmoothSlide::onCreate() {
  // With target equal to startPos, closedTarget() holds from the beginning, so a first Toggle
  // opens.
  startPos = target = rect()->anchoredPosition();
  start = startPos;
  if (deactivate) switchList(false);
}

void UISmoothSlide::onDisable() {
  // Routines stop with the object; a slide cut short lands where it was going.
  if (!isMoving) return;
  if (auto* r = rect()) r->setAnchoredPosition(target);
  isMoving = false;
}

float UISmoothSlide::duration() const {
  return customLerpSpeed ? lerpTime : GlobalSetting::menuLerpTime;
}

namespace {
// The panels' positions compare as the same point within float noise.
bool samePoint(eng::Vec2 a, eng::Vec2 b) { return (a - b).sqrLength() < 1e-10f; }
}  // namespace

// samePoint compares squared lengths, so its 1e-10 allows a gap of 0.00001 units.
bool UISmoothSlide::closedTarget() const { return samePoint(target, startPos); }

void UISmoothSlide::switchList(bool on) {
  for (auto& r : deactivateList)
    if (auto* o = r.get()) o->setActive(on);
}

void UISmoothSlide::begin(Vec2 to) {
  timeStartedLerping = float(Time::unscaledTime());
  target = to;
  // Starting from where the rectangle is now lets a slide reversed halfway turn back without a
  // jump; it then takes the full duration again.
  start = rect()->anchoredPosition();
  startRoutine(slide());
}

void UISmoothSlide::Open() {
  if (hold) return;
  // targetPos is an offset: startPos (0, -200) with targetPos (0, 200) opens at (0, 0).
  begin(startPos + targetPos);
  if (deactivate) switchList(true);
}

void UISmoothSlide::Close() {
  if (hold) return;
  begin(startPos);
}

void UISmoothSlide::Toggle() {
  if (hold) return;
  if (closedTarget()) Open();
  else Close();
  if (auto* a = animator.get()) a->setBool("Toggle", toggle);
  toggle = !toggle;
}

eng::Routine UISmoothSlide::slide() {
  // Every slide started follows the shared start, target and clock, so overlapping routines agree.
  for (;;) {
    eng::RectTransform* r = rect();
    if (!r || r->anchoredPosition() == target) break;
    isMoving = true;
    float u = eng::progressSince(timeStartedLerping, Time::unscaledTime(), duration());
    r->setAnchoredPosition(eng::easeExact(start, target, u, eng::mathf::sqrtSmoothStep01));
    if (u >= 1.f) break;  // landed exactly on target
    co_await eng::endOfFrame();
  }
  isMoving = false;
  // Tests the position reached, so the listed objects stay on while the panel is still closing and
  // after it lands open.
  if (auto* r = rect(); r && deactivate && samePoint(r->anchoredPosition(), startPos)) switchList(false);
}
