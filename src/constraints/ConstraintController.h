#pragma once
/// The constraint tool, on the object named "ConstraintButton". The player picks a kind on its
/// panel, puts a finger on a first object and lifts it over a second object or over empty space:
/// the tool adds the joint, clones the link object (line, bookkeeping, touch area) under the first
/// object and records the link in its Properties. The delete, activate and levitate kinds act on
/// the touched object instead. Saves re-create links through DelayedAddConstraint.
///
/// The touch controller only needs selectedID and allowsDrag(); the header stays small for it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {
class Camera;
class Collider;
class Toggle;
}  // namespace eng

class ConstraintController : public eng::Component {
  COMPONENT(ConstraintController, eng::Component)
 public:
  /// The current kind: 0 off, 1 delete ... 12 levitate, 13 wire (set by the panel).
  int selectedID = 0;
  /// Snapping is on while this control is on (read every frame into `snap`).
  eng::Ref<eng::Toggle> snapToggle;
  /// The ten link templates (rope, breakable rope, rod, breakable rod, weld, breakable weld,
  /// spring, pin, breakable pin, wire).
  std::vector<eng::Ref<eng::GameObject>> constraints;
  /// Template of the preview line shown while a link is drawn.
  eng::Ref<eng::GameObject> ropePreview;
  /// The object tinted under the finger.
  eng::Ref<eng::GameObject> lastGO;
  eng::Ref<eng::GameObject> selectedObj;
  /// Template of the levitation handle, and the handle while one is out.
  eng::Ref<eng::GameObject> rotationBall, thisBall;
  /// Template of the burst played where an object is deleted.
  eng::Ref<eng::GameObject> DeleteEffect;
  /// Grid factor for snapping: 0.1 makes a grid of 10 local units.
  float snapScale = 0.1f;
  eng::Ref<eng::GameObject> lastRopePreview;
  /// The object on which the current touch began.
  eng::Ref<eng::GameObject> trg;
  eng::Ref<eng::Camera> mainCamera;
  /// The start point in trg's frame.
  eng::Vec2 posBegin;
  bool snap = false;
  /// Screen position of the last touch, used while no touch is down.
  eng::Vec2 lastTouchPos;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();

  /// True while the touch controller may pick and drag: the tool is off or levitating.
  bool allowsDrag() const { return selectedID == 0 || selectedID == 12; }

  /// Makes one link from first (to second, or to the world when second is null or first), or
  /// performs one of the kinds that link nothing. With customConstraint the far point is
  /// endPos + positionAddition in second's frame and dist the rest length (loading).
  void AddConstraint(eng::GameObject* first, eng::GameObject* second, eng::Vec2 firstPosBegin, int constraintId,
                     eng::Vec2 endPos, eng::Vec2 positionAddition, bool customConstraint, float dist);
  /// Appends a record to target's Properties (trg's when target is null); nothing without Properties.
  void AddConstraintLink(int id, eng::Vec3 start, eng::Vec3 end, eng::GameObject* endObject, eng::Joint* joint,
                         eng::GameObject* target, float dist);
  /// AddConstraint at the next physics step, for links read from a save. Only kinds that make
  /// links are taken, with a length that is a number and not negative; others are logged and
  /// skipped. Returns false when the request was refused at once.
  bool DelayedAddConstraint(eng::GameObject* first, eng::GameObject* second, eng::Vec2 firstPosBegin,
                            int constraintId, eng::Vec2 endPos, eng::Vec2 positionAddition, bool customConstraint,
                            float dist);
  /// v on the grid of snapScale, per axis, a tie going to the even neighbour.
  eng::Vec3 Snap(eng::Vec3 v) const;
  eng::Vec2 Snap(eng::Vec2 v) const;
  /// True when the first touch (or lastTouchPos with none, kept up to date here) is over the interface.
  bool IsPointerOverUIObject();
  /// Selects a kind (the panel's buttons, the console); unknown kinds switch the tool off.
  void Select(int kind);

  /// The link object made by the last AddConstraint (null when it made none).
  eng::GameObject* lastLink() const { return lastLink_.get(); }
  /// The pointer (first touch, else the last one) as a world point.
  eng::Vec2 pointerWorld() const;

 private:
  void reset();
  void levitateTouches();
  void touchBegan();
  void touchMoved();
  void touchEnded();
  void complete();
  void tint(eng::GameObject* o, float r, float g, float b);
  eng::Collider* queryPointer() const;
  eng::GameObject* makeLink(int templateIndex, eng::GameObject& first);
  void levitate();
  void deleteObject(eng::GameObject& first);
  eng::Ref<eng::GameObject> lastLink_;
};
