/*
 * Eases a square marker's size towards target while pinning it to an object's screen position.
 * onFrame does it all in order: start the shrink if asked, resize, follow the object, then destroy
 * the marker once it has shrunk to nothing.
 */
#include "ui/SetUIObjectPos.h"

#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(SetUIObjectPos)

using eng::Time;

void SetUIObjectPos::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("trgObject", trgObject);
  v("lerpTime", lerpTime);
  v("isDetroying", isDetroying);
  v("target", target);
  v("start", start);
  v("timeStartedLerping", timeStartedLerping);
}

void SetUIObjectPos::onCreate() {
  eng::rectOf(gameObject()).setSize({0, 0});
  timeStartedLerping = float(Time::unscaledTime());
}

void SetUIObjectPos::onFrame() {
  float now = float(Time::unscaledTime());
  // The test on target lets the shrink begin only once; otherwise the start time would be reset
  // every frame and the size would never fall.
  if (isDetroying && target != 0) {
    start = target;
    target = 0;
    timeStartedLerping = now;
  }
  eng::RectTransform& r = eng::rectOf(gameObject());
  if (r.size().x != target) {
    float s = eng::easeExact(start, target, eng::progressSince(timeStartedLerping, now, lerpTime));
    r.setSize({s, s});
  }
  if (eng::GameObject* o = trgObject.get()) {
    if (eng::Camera* cam = GlobalSetting::camera()) transform().setPosition(cam->worldToScreen(o->transform().position2()));
    if (transform().childCount() > 0) transform().child(0)->setRotation(o->transform().rotation());
  } else {
    // Takes effect at the top of the next frame, where the shrink is started.
    isDetroying = true;
  }
  // Only a marker on its way out goes at size zero; a new one starts from zero too.
  if (r.size().x == 0 && target == 0) scene().destroy(&gameObject());
}
