#pragma once
/// SpawnModPrefab: one button of the new-item chooser. Its tap starts an edit from its template
/// (unless an item is being edited already): the clone sits under the preview at the middle of
/// the screen, holds still (every rigid body static) and becomes the edited object. A human is
/// shown faint, with its first limb (the head) fully opaque as the limb being edited.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SpawnModPrefab : public eng::Component {
  COMPONENT(SpawnModPrefab, eng::Component)
 public:
  eng::Ref<eng::GameObject> prefab;
  /// 0 an object, 1 a human.
  int mode = 0;

  void visit(eng::FieldVisitor& v) override;
  static void describe(eng::TypeInfo& t);
  /// Starts the edit; false when one is going on already or there is nothing to clone.
  bool SpawnPrefab();

  /// Human edits: every sprite of the human white at alpha 0.3, the clone becomes the camera's
  /// human root and its first child the edited limb (white, alpha 1).
  static void prepareHuman(eng::GameObject& human);
  /// Every rigid body of obj and below it made static.
  static void holdStill(eng::GameObject& obj);
};

/// DestroyModObject: the builder's close action: the edited item goes and the stage comes back.
class DestroyModObject : public eng::Component {
  COMPONENT(DestroyModObject, eng::Component)
 public:
  static void describe(eng::TypeInfo& t);
  void DestroyObject();
};
