/*
 * Eases the engine's time scale towards a target. Each eased command records the present scale and
 * real time through beginChange before choosing the target, and onFrame then moves the scale until
 * it equals that target. Progress is measured in unscaled time, so a world paused at 0 can still
 * ease back.
 */
#include "world/SlowMotion.h"

#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "saves/SettingsData.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(SlowMotion)
REGISTER_COMPONENT(StopTime)

using eng::Time;

void SlowMotion::beginChange() {
  start = Time::timeScale();
  timeStartedLerping = float(Time::unscaledTime());
}

void SlowMotion::Play() {
  beginChange();
  target = 1;
}
void SlowMotion::Pause() {
  beginChange();
  target = 0;
}
void SlowMotion::Toggle() {
  beginChange();
  target = target == 0 ? 1.f : 0.f;
}
void SlowMotion::ToggleSlow() {
  beginChange();
  target = target == slowMotionScale ? 1.f : slowMotionScale;
}
void SlowMotion::Fast() {
  beginChange();
  // A paused or pausing world stays so.
  if (target != 0) target = fastMotionScale;
}
void SlowMotion::setScale(float scale) {
  beginChange();
  target = scale;
}

void SlowMotion::setNow(float scale) {
  start = target = scale;
  Time::setTimeScale(scale);
}

void SlowMotion::onFrame() {
  if (SettingsData* s = GlobalSetting::settings.get()) slowMotionScale = s->slowMotionScale;
  if (Time::timeScale() != target) {
    float u = eng::progressSince(timeStartedLerping, Time::unscaledTime(), lerpTime);
    // The easing has to end on target exactly, since the test above compares floats for equality.
    Time::setTimeScale(eng::easeExact(start, target, u));
  }
}

void StopTime::StopTimeF() { Time::setTimeScale(0); }
void StopTime::StartTime() { Time::setTimeScale(1); }
