/*
 * Shows or hides a pin's touch area each frame and destroys the pin once that area is gone.
 * onStart takes the camera and the controller and hides the area, and onFrame then reads both to
 * decide.
 */
#include "constraints/PinCollider.h"

#include "constraints/ConstraintController.h"
#include "input/CameraMovementForPhone.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "world/GlobalSetting.h"

using namespace eng;

namespace {
constexpr int kDeleteKind = 1;
}

void PinCollider::visit(FieldVisitor& v) {
  Super::visit(v);
  v("coll", coll);
  v("controller", controller);
  v("mainCamera", mainCamera);
}

void PinCollider::onStart() {
  mainCamera = Camera::main();
  controller = GlobalSetting::defaultConstraintController;
  if (GameObject* c = coll.get()) c->setActive(false);
}

void PinCollider::onFrame() {
  GameObject* c = coll.get();
  // An area that is being destroyed counts as gone even while its reference still resolves.
  if (!c || c->isDestroying()) {
    scene().destroy(&gameObject());
    return;
  }
  ConstraintController* tool = controller.get();
  bool show = tool && tool->selectedID == kDeleteKind;
  // The camera is asked only when the tool is not deleting; with no camera or no touch component,
  // show stays false.
  if (!show)
    if (Camera* cam = mainCamera.get())
      if (auto* touch = cam->gameObject().getComponent<CameraMovementForPhone>()) show = bool(touch->capturedSelectZone);
  if (c->activeSelf() != show) c->setActive(show);
}

REGISTER_COMPONENT(PinCollider)
