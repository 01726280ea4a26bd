#pragma once
/// The mouse variant of the touch controller, for running with a mouse and no touches: the wheel
/// zooms, the left button holds an object under the pointer with a target joint or, on empty
/// space, drags the camera. The touch controller (CameraMovementForPhone) does all of this and
/// more from the same mouse through eng::Input's finger 0; this one stays for scenes that want
/// only the plain mouse.
#include "platform/core/Component.h"
#include "platform/physics/Joints.h"
#include "platform/render/Camera.h"

class CameraMovement : public eng::Component {
  COMPONENT(CameraMovement, eng::Component)
 public:
  float scrollSensitivity = 0.5f;
  bool canDrag = false;
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::GameObject> held;
  eng::Ref<eng::TargetJoint2D> joint;
  /// The pointer's world point at the end of the previous frame.
  eng::Vec2 mousePos;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

 private:
  eng::Vec2 pointerWorld() const;
};
