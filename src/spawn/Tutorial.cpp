/*
 * Scales a hint panel between 0 and 1 on unscaled time, which keeps it moving when game time is
 * slowed or stopped. onCreate sets up the growth, onFrame applies it, and Close swaps the target
 * so that onFrame shrinks and finally destroys the panel.
 */
#include "spawn/Tutorial.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(Tutorial)

void Tutorial::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("lerpTime", lerpTime);
  v("startScale", startScale);
  v("targetScale", targetScale);
  v("startTime", startTime);
  v("isClosing", isClosing);
}

void Tutorial::onCreate() {
  transform().setLocalScale({0, 0, 1});
  startScale = 0;
  targetScale = 1;
  startTime = float(eng::Time::unscaledTime());
}

void Tutorial::onFrame() {
  // At the end the target is set exactly, so a closing hint reaches 0 and goes.
  float s = eng::easeExact(startScale, targetScale, eng::progressSince(startTime, eng::Time::unscaledTime(), lerpTime));
  transform().setLocalScale({s, s, 1});
  // The flag is needed because a new hint also starts at scale 0.
  if (isClosing && s == 0) scene().destroy(&gameObject());
}

void Tutorial::Close() {
  if (isClosing) return;
  isClosing = true;
  if (eng::AudioSource* ui = GlobalSetting::UISoundSource.get(); ui && ui->clip) ui->playOneShot(ui->clip);
  // Starts from the current scale: a hint closed at 0.4 shrinks from 0.4 without a jump.
  startScale = transform().localScale().x;
  targetScale = 0;
  startTime = float(eng::Time::unscaledTime());
}
