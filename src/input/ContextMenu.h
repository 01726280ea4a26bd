#pragma once
/// The context menu of one object (or of the selection it is part of): a small panel of actions
/// opened by a hold or a double tap next to the finger.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class ContextMenu : public eng::Component {
  COMPONENT(ContextMenu, eng::Component)
 public:
  /// The object the menu acts on, and the object of the collider under the finger (a merged child
  /// itself while trg is its root).
  eng::Ref<eng::GameObject> trg, origin;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("trg", trg);
    v("origin", origin);
  }
};
