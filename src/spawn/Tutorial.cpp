#include "spawn/Tutorial.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(Tutorial)
REGISTER_COMPONENT(Paralax)
REGISTER_COMPONENT(Exit)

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
  float u = lerpTime > 0 ? eng::mathf::clamp01((float(eng::Time::unscaledTime()) - startTime) / lerpTime) : 1.f;
  // At the end the target is set exactly, so a closing hint reaches 0 and goes.
  float s = u >= 1 ? targetScale : startScale + (targetScale - startScale) * (3 * u * u - 2 * u * u * u);
  transform().setLocalScale({s, s, 1});
  if (isClosing && s == 0) scene().destroy(&gameObject());
}

void Tutorial::Close() {
  if (isClosing) return;
  isClosing = true;
  if (eng::AudioSource* ui = GlobalSetting::UISoundSource.get(); ui && ui->clip) ui->playOneShot(ui->clip);
  startScale = transform().localScale().x;
  targetScale = 0;
  startTime = float(eng::Time::unscaledTime());
}

void Paralax::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("paralaxEffect", paralaxEffect);
  v("lastCameraPosition", lastCameraPosition);
}

namespace {
eng::Vec3 cameraPosition() {
  eng::Camera* c = GlobalSetting::camera();
  if (!c) c = eng::Camera::main();
  return c ? c->transform().position() : eng::Vec3{};
}
}  // namespace

void Paralax::onStart() { lastCameraPosition = cameraPosition(); }

void Paralax::onFrame() {
  eng::Vec3 now = cameraPosition();
  eng::Vec3 p = transform().position();
  p.x += paralaxEffect * (lastCameraPosition.x - now.x);
  transform().setPosition(p);
  lastCameraPosition = now;
}

void Exit::GameExit() {
  eng::Log::info("Exit");
  eng::Console::requestQuit();
}
