#pragma once
/// CameraMovementForModMenu: on the builder camera. One finger (not over the interface) drags
/// the stage; two fingers zoom; a human's limb is picked by a tap. The stage never leaves
/// [-10, 10] in x and y; zoom keeps the camera's size in [minZoom, maxZoom] and moves the camera
/// between z = -10 (zoomed in) and z = -20 (zoomed out).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {
class Camera;
}

class CameraMovementForModMenu : public eng::Component {
  COMPONENT(CameraMovementForModMenu, eng::Component)
 public:
  /// The stage one-finger drags move.
  eng::Ref<eng::GameObject> canvasContainer;
  float minZoom = 0.1f, maxZoom = 5, scrollSensitivity = 0.1f;
  bool canMoveCamera = false;
  /// The limb a tap is about to pick (human mode).
  eng::Ref<eng::GameObject> selectedObject;
  /// The human's root (human mode).
  eng::Ref<eng::GameObject> selectedObjectRoot;
  eng::Vec2 startMousePos, startCanvasPos;
  bool wasZoommed = false;
  eng::Vec2 lastTouchPos;
  eng::Ref<eng::Camera> mainCamera;

  static constexpr float kStageLimit = 10;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();

  /// The camera size after a pinch whose finger distance went from previous to current (pixels).
  float zoomed(float size, float previousDistance, float currentDistance) const;
  /// The camera's z for a size: (size - minZoom) / (maxZoom - minZoom) * -10 - 10.
  float cameraZ(float size) const;
  /// The stage position clamped to [-10, 10] in x and y.
  static eng::Vec3 clampStage(eng::Vec3 p);
  /// True when the first finger (or the last known one) is over an interface element.
  bool IsPointerOverUIObject();

 private:
  void pickLimb();
  float lastPinch_ = -1;
};
