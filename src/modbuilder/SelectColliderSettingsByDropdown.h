#pragma once
/// SelectColliderSettingsByDropdown: one row of the collider tab: the collider's shape and
/// physics material (dropdowns), its numbers (typed; an entry that is not a number changes
/// nothing), the lock switch of its handles, a remove button, and its outline with handles over
/// the edited object. Switching the shape puts a collider of the new shape in the same place of
/// the list with the same material.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Toggle.h"
#include "platform/physics/Collider.h"

class CollidersInObject;
class ColliderPreviewResizer;

class SelectColliderSettingsByDropdown : public eng::Component {
  COMPONENT(SelectColliderSettingsByDropdown, eng::Component)
 public:
  eng::Ref<eng::Dropdown> dropdown, dropdownMaterial;
  eng::Ref<eng::Collider> coll;
  eng::Ref<CollidersInObject> collidersInObject;
  int index = 0;
  /// The numbers: x, y and width and height (a circle: radius); a polygon shows its point count.
  std::vector<eng::Ref<eng::InputField>> fields;
  eng::Ref<eng::Toggle> lockToggle;
  eng::Ref<ColliderPreviewResizer> thisColliderSelectBox;
  eng::Ref<eng::GameObject> polygonRow;
  int lastDropdownValue = -1;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();
  /// The outline and handles on the world canvas go with the row (a closed tab, a closed item).
  void onDestroy();

  /// The shape dropdown changed: a collider of that shape takes this row's place.
  void ChangeColliderType();
  /// Gives the collider the builder material at the material dropdown's position.
  void SetMaterial();
  /// Removes the collider, its outline and the row.
  void RemoveCollider();
  /// Removes the outline and the row; the collider stays (the list is rebuilt).
  void RemoveRowOnly();
  /// The collider's numbers into the fields.
  void GetData();
  /// The fields' numbers into the collider (an entry that is not a number changes nothing).
  void SetFromFields();
  /// Polygon: the next tap on the object adds a point on the nearest edge.
  void AddPoint();
  /// Polygon: removes its last point (never below 3).
  void RemovePoint();
  /// Polygon: a point added on the nearest edge at a world point.
  void addPointAt(eng::Vec2 world);
  bool addingPoint = false;

 private:
  void makeOutline();
};
