#pragma once
/// CollidersInObject: the collider tab's list. It shows one row per collider of the edited object
/// (in the object's order, each row in its own random colour) and rebuilds the rows whenever the
/// edited object changes. AddCollider() gives the object a new box and a row for it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

class SelectColliderSettingsByDropdown;

class CollidersInObject : public eng::Component {
  COMPONENT(CollidersInObject, eng::Component)
 public:
  std::vector<eng::Ref<eng::Collider>> colliders;
  /// Where the rows go.
  eng::Ref<eng::GameObject> rowsParent;
  eng::Ref<eng::GameObject> selectedObject, lastSelectedObject;
  std::vector<eng::Ref<SelectColliderSettingsByDropdown>> rows;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  void onStart();
  void onFrame();

  /// The edited object's colliders (and nothing else) into `colliders`.
  void GetColliders();
  /// Destroys every row and makes one per collider.
  void rebuild();
  /// A new box collider on the edited object and a row for it.
  void AddCollider();
  /// One row for collider i.
  SelectColliderSettingsByDropdown* AddSettingsButton(int i);
};
