/*
 * Shifts its object along x by a share of the camera's movement since the last frame, against that
 * movement. onStart must record the camera position first, because onFrame measures from it and
 * then renews it.
 */
#include "spawn/Paralax.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(Paralax)

namespace {
eng::Vec3 cameraPosition() {
  eng::Camera* c = GlobalSetting::camera();
  if (!c) c = eng::Camera::main();
  return c ? c->transform().position() : eng::Vec3{};
}
}  // namespace

void Paralax::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("paralaxEffect", paralaxEffect);
  v("lastCameraPosition", lastCameraPosition);
}

void Paralax::onStart() { lastCameraPosition = cameraPosition(); }

void Paralax::onFrame() {
  eng::Vec3 now = cameraPosition();
  eng::Vec3 p = transform().position();
  // With an effect of 0.5 and a camera going from x 10 to 12, the layer moves by 0.5 * (10 - 12) =
  // -1.
  p.x += paralaxEffect * (lastCameraPosition.x - now.x);
  transform().setPosition(p);
  lastCameraPosition = now;
}
