/*
 * Zooms by the wheel first, then treats the left button as press, hold and release. A press on a
 * body creates a target joint, the hold moves its target and the release destroys it; joint, held
 * and mousePos carry this between frames. While no joint exists, a hold pans the camera instead.
 */
#include "input/CameraMovement.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(CameraMovement)

using eng::Input;
using eng::MouseButton;
using eng::Vec2;
using eng::Vec3;

void CameraMovement::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("scrollSensitivity", scrollSensitivity);
  v("canDrag", canDrag);
  v("mainCamera", mainCamera);
  v("held", held);
  v("joint", joint);
  v("mousePos", mousePos);
}

Vec2 CameraMovement::pointerWorld() const {
  eng::Camera* cam = mainCamera.get();
  // Without a camera the point stays in screen units.
  return cam ? cam->screenToWorld(Input::mousePosition()) : Input::mousePosition();
}

void CameraMovement::onStart() {
  if (!mainCamera) mainCamera = gameObject().getComponent<eng::Camera>();
  if (!mainCamera) mainCamera = GlobalSetting::camera();
  mousePos = pointerWorld();
}

void CameraMovement::onFrame() {
  eng::Camera* cam = mainCamera.get();
  if (!cam) return;
  // Scrolling up by 1 at sensitivity 0.5 takes size 5 to 4.5, a closer view.
  cam->orthographicSize = std::clamp(cam->orthographicSize - Input::mouseScrollDelta().y * scrollSensitivity, 0.5f, 10.f);
  Vec2 world = pointerWorld();
  if (Input::getMouseButtonDown(MouseButton::Left)) {
    eng::RaycastHit2D hit = eng::Physics2D::raycast(scene(), world, Vec2{}, 0);
    if (hit && hit.collider->gameObject().getComponent<eng::Rigidbody2D>()) {
      eng::GameObject& obj = hit.collider->gameObject();
      auto* j = obj.addComponent<eng::TargetJoint2D>();
      // The anchor is in the body's own space, so the body hangs from the grabbed point.
      j->setAnchor(obj.transform().inverseTransformPoint(world));
      j->setTarget(world);
      j->setFrequency(20);
      held = &obj;
      joint = j;
    }
    canDrag = !Input::isScreenPointOverUI(Input::mousePosition());
    mousePos = world;
  } else if (Input::getMouseButton(MouseButton::Left)) {
    if (auto* j = joint.get()) {
      j->setTarget(world);
    } else if (canDrag) {
      // If the pointer went from x 3 to x 5, the camera moves by -2 and point 3 is under the
      // pointer again.
      Vec2 d = mousePos - world;
      Vec3 p = cam->transform().position();
      cam->transform().setPosition(Vec3{p.x + d.x, p.y + d.y, p.z});
    }
  } else if (Input::getMouseButtonUp(MouseButton::Left)) {
    if (auto* j = joint.get()) scene().destroy(j);
    joint.reset();
    held.reset();
  }
  // Read again because a pan or zoom changes which world point lies under the pointer.
  mousePos = pointerWorld();
}
