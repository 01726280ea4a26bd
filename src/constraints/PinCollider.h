#pragma once
/// PinCollider: the touch area of a pin, shown while the constraint tool deletes or while a
/// selection rectangle is being drawn. When the area is gone the pin goes with it.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ConstraintController;
namespace eng {
class Camera;
}

class PinCollider : public eng::Component {
  COMPONENT(PinCollider, eng::Component)
 public:
  /// The touch area, tagged "Constraint".
  eng::Ref<eng::GameObject> coll;
  eng::Ref<ConstraintController> controller;
  eng::Ref<eng::Camera> mainCamera;

  void visit(eng::FieldVisitor& v) override;
  void onStart();
  void onFrame();
};
