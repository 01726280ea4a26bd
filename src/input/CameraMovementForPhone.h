#pragma once
/// The touch controller of a game scene, on the main camera's object. Once per frame it turns the
/// fingers on the screen into one gesture: moving the camera with one finger on empty space,
/// pinch zoom, picking up, dragging and turning objects, firing a held weapon by spreading two
/// fingers, the 0.2 s holds that open the selection rectangle (empty space) or the context menu
/// (an object), the double tap, and showing the activation buttons of a touched device. It also
/// follows an object, shakes after explosions and keeps the camera inside the map's bounds.
///
/// It reads touches only (eng::Input), so the mouse, the wheel, the keyboard's gesture forms,
/// real touchscreens and console scripts all drive it the same way.
///
/// Operations are grouped by the files that hold them: CameraMovementForPhone.cpp (the frame,
/// camera, zoom, follow, shake, magnifier), Dragging.cpp (picking, dragging, turning, weapons) and
/// SelectZone.cpp (the selection rectangle and the group container).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Toggle.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "ui/UISmoothSlide.h"

class ConstraintController;

class CameraMovementForPhone : public eng::Component {
  COMPONENT(CameraMovementForPhone, eng::Component)
 public:
  // ---- interface elements and templates (set in the scene) ----
  /// The magnifier frame (anchored at the centre of the canvas) and the camera that fills it.
  eng::Ref<eng::RectTransform> pointPreview;
  eng::Ref<eng::Camera> pointCamera;
  /// Grid snapping, moving the camera with one finger, the magnifier.
  eng::Ref<eng::Toggle> snapToggle, dragToggle, previewToggle;
  /// The trigger panel shown while a weapon is held; its Slider shows the finger spread.
  eng::Ref<UISmoothSlide> shootingSlider;
  /// The context menu template and the screen canvas that hosts menus and the rectangle.
  eng::Ref<eng::GameObject> menu, mainCanvas;
  /// The selection rectangle and group container templates.
  eng::Ref<eng::GameObject> selectZone, selectedContainer;
  /// The panel with the button that stops following.
  eng::Ref<UISmoothSlide> UnfollowMenu;
  /// Panels with the activation buttons, open while an activatable object is touched.
  std::vector<eng::Ref<UISmoothSlide>> activationButtons;
  /// The constraint tool; picking and dragging only while its `selectedID` is 0 or 12.
  eng::Ref<ConstraintController> constraintController;
  /// Layers searched when a touch misses every collider.
  uint32_t grabMask = eng::kAllLayers;
  /// Upper bounds of the camera position.
  eng::Vec2 maxPos{200, 100};

  // ---- settings and state ----
  float minZoom = 0.5f;
  float maxZoom = 10;
  float scrollSensitivity = 0.1f;
  float snapScale = 4;
  float rotationSnapScale = 4;
  float shakeIntensity = 0;
  bool follow = false;
  eng::Ref<eng::GameObject> followGO;
  bool snap = false;
  bool canZoom = true;
  bool canDrag = false;
  eng::Ref<eng::GameObject> GOtarget;
  std::vector<eng::Ref<eng::GameObject>> selectedObjects;
  eng::Ref<eng::GameObject> capturedSelectZone;

  // ---- gesture state (declared so that dumps and scripts can read it) ----
  eng::Ref<eng::Camera> mainCamera;
  eng::Ref<eng::GameObject> thisSelectContainer;
  eng::Ref<eng::GameObject> lastGO;
  eng::Ref<eng::TargetJoint2D> trgJoint;
  eng::Ref<eng::Rigidbody2D> rb;
  eng::Vec2 mousePos, mouseDifference, shakePos, capturedSelectZonePos;
  /// The last picking hit: its collider and point.
  eng::Ref<eng::Collider> hitCollider;
  eng::Vec2 hitPoint;
  int fingerId = -1;
  float angleDifference = 0, trgAngle = 0;
  float tapRate = 0;
  bool startRotating = false, isRotating = false, isDraging = false, wasDragged = false, canRotate = false,
       wasRotated = false, wasActivated = false, justStopped = false;
  eng::Vec2 lastTouchPos;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  void onStep();

  // ---- interfaces ----
  /// scrollSensitivity = the user's zoom sensitivity (when the settings provide one).
  void SetScrollSensitivity();
  /// Ends the current gesture.
  void ResetValues();
  /// Opens the context menu of GOtarget at the first touch.
  void ContextMenuOpen();
  /// Sends the activation message `Active` to GOtarget.
  void ActivateTarget();
  /// Stops following.
  void Unfollow();
  /// True when that touch (or, with no touch down, the last one tested) lies over the interface.
  bool IsPointerOverUIObject(int touchIndex);
  bool IsPointerOverUIObject() { return IsPointerOverUIObject(0); }
  /// Pinch zoom with the first two touches.
  void Zoom();
  /// Moves the camera toward followGO.
  void Follow();
  /// Shows the magnifier at the first touch.
  void PointPreview();

  // ---- dragging and turning ----
  /// Begins holding the collider's object (joint frequency 20).
  void StartDragging(eng::Collider& collider);
  /// Begins holding an object (joint frequency 200, maximum force 1000).
  void StartDragging(eng::GameObject& object);
  /// The held object follows the first finger.
  void MoveObject();
  /// Two-finger turn while time runs (weapons aim at the second finger).
  void Rotate();
  /// Two-finger turn while time is stopped.
  void RotatePaused();
  /// Pulls the held device's trigger.
  void ActivateWeapon();
  /// Releases it.
  void DeactivateWeapon();

  // ---- selection ----
  /// Opens the selection rectangle at the pointer.
  void SelectZoneOpen();
  /// Rebuilds the selection from the rectangle.
  void GetObjectsInSelectZone();
  /// Restores the tint of every selected object.
  void CleanSelected();
  /// Tints every selected object.
  void PaintSelected();
  /// Dissolves the group container: its children go back to the top level where they are.
  void releaseContainer();

  /// Tint of a selected object.
  static constexpr eng::Color kSelectedTint{1, 1, 1, 0.7f};
  /// Radius of the fallback pick around a touch that hit nothing, or water or a world boundary.
  static constexpr float kGrabRadius = 0.08f;
  /// Real seconds a finger must stay still to open the rectangle or the menu.
  static constexpr float kHoldDelay = 0.2f;
  /// Drift of the pointer's world point allowed by a hold while following.
  static constexpr float kFollowDrift = 0.01f;

  /// The camera shakes after explosions and shots (the user setting `CameraShake`).
  static bool cameraShakeOn();

  /// The screen and world points of the pointer (the first touch; with none, the last one seen).
  eng::Vec2 pointerScreen() const;
  eng::Vec2 pointerWorld() const;
  eng::Vec2 screenToWorld(eng::Vec2 s) const;
  eng::Vec2 worldToScreen(eng::Vec2 w) const;

 private:
  void oneFinger();
  void twoFingers();
  void noFingers();
  void unfollowPanel();
  void clampCamera();
  void beganTouch(const eng::Touch& t);
  void pick(eng::Vec2 world, eng::Collider*& found);
  void pickUp(eng::Collider& c);
  void takeGrabOffset();
  void beginHold(eng::GameObject& obj, bool fromCollider);
  void destroyDragJoints();
  void switchWeaponOff();
  void closeShootingSlider();
  void setMagnifierShown(bool shown);
  bool timeRuns() const;
  bool toolAllowsDrag() const;
  bool isSelected(const eng::GameObject* obj) const;
  void pruneSelection();
  void formContainer(eng::Vec2 at);
  void stretchSelectZone();
  void tint(eng::GameObject& obj, eng::Color c) const;
  /// Schedules a hold check: after the delay, run op if the pointer has not moved.
  void delayedCall(int op, eng::Vec2 position);
  eng::Routine delayed(int op, float delay, eng::Vec2 position, uint32_t gesture);

  bool previewShown_ = false;
  // Raised at every reset: hold checks from an ended gesture do nothing.
  uint32_t gesture_ = 0;
  eng::Vec2 lastPointer_;
};

namespace input {
/// A copy of a transform's child list, for loops that re-parent the children.
std::vector<eng::Transform*> childrenOf(eng::Transform& t);
}  // namespace input
