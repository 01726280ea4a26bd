#pragma once
/// The world's speed: pause, slow motion and fast forward, eased over one second of real time.
#include "platform/core/Component.h"

/// The slow-motion speed follows the user setting each frame while the world has settings.
class SlowMotion : public eng::Component {
  COMPONENT(SlowMotion, eng::Component)
 public:
  float slowMotionScale = 0.25f;
  float fastMotionScale = 2.f;
  float target = 1;
  float start = 1;
  float timeStartedLerping = 0;
  float lerpTime = 1;
  /// Optional display of the current time scale (a Slider component's object).
  eng::Ref<eng::GameObject> slider;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("slowMotionScale", slowMotionScale);
    v("fastMotionScale", fastMotionScale);
    v("target", target);
    v("start", start);
    v("timeStartedLerping", timeStartedLerping);
    v("lerpTime", lerpTime);
    v("slider", slider);
  }
  void onFrame();
  void Play();
  void Pause();
  void Toggle();
  void ToggleSlow();
  void Fast();
  void setScale(float scale);
  /// Sets the time scale at once, without easing, and keeps it as the target.
  void setNow(float scale);
  static void describe(eng::TypeInfo& t) {
    t.message("Play", &SlowMotion::Play);
    t.message("Pause", &SlowMotion::Pause);
    t.message("Toggle", &SlowMotion::Toggle);
    t.message("ToggleSlow", &SlowMotion::ToggleSlow);
    t.message("Fast", &SlowMotion::Fast);
    t.message("setScale", &SlowMotion::setScale);
  }

 private:
  void beginChange();
};

/// Two immediate switches of the time scale.
class StopTime : public eng::Component {
  COMPONENT(StopTime, eng::Component)
 public:
  void StopTimeF();
  void StartTime();
  static void describe(eng::TypeInfo& t) {
    t.message("StopTimeF", &StopTime::StopTimeF);
    t.message("StartTime", &StopTime::StartTime);
  }
};
