#pragma once
/// The rotation handle of a levitated object: a round screen handle beside it. The object turns so
/// that its right-hand axis points at the handle, dragging the handle around turns it, and for a
/// weapon the handle is also a trigger: pulled 2 world units or more away, it fires.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/EventHandlers.h"

class CameraMovementForPhone;
namespace eng {
class Rigidbody2D;
}

class RotateObject : public eng::Component, public eng::IDragHandler {
  COMPONENT(RotateObject, eng::Component)
 public:
  /// The object the handle turns.
  eng::Ref<eng::GameObject> trg;
  eng::Ref<eng::Rigidbody2D> rb;
  /// The touch controller, for its trigger slider.
  eng::Ref<CameraMovementForPhone> controller;
  eng::Vec2 startSize{0.01f, 0.01f}, targetSize{100, 100};
  float startTime = 0;
  /// Seconds of real time to grow or shrink.
  float lerpTime = 0.3f;
  /// The handle's offset from the object, in world units.
  eng::Vec2 positionAddition;
  bool wasActivated = false;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  void onDestroy();
  void onDrag(const eng::PointerEventData& e) override;

  /// The handle follows the pointer's world point.
  void Drag();
  /// Shrinks the handle to nothing (its owner destroys it).
  void Close();
  void ActivateWeapon();
  void DeactivateWeapon();

  /// The angle that points an object's right axis from `object` toward `handle`, in degrees.
  static float angleToward(eng::Vec2 object, eng::Vec2 handle);

 private:
  eng::Vec2 handleWorld() const;
  void closeSlider();
};
