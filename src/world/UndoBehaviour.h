#pragma once
/// The undo list: entries of objects placed together (a spawn, a link, a dressed set of clothes,
/// with the debris of what broke), oldest first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"

/// Objects that one undo removes together.
struct UndoContainer : eng::Record {
  std::vector<eng::Ref<eng::GameObject>> obj;
  UndoContainer() = default;
  UndoContainer(std::vector<eng::Ref<eng::GameObject>> objects) : obj(std::move(objects)) {}
  void visit(eng::FieldVisitor& v) override { v("obj", obj); }
};

class UndoBehaviour : public eng::Component {
  COMPONENT(UndoBehaviour, eng::Component)
 public:
  std::vector<UndoContainer> history;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("history", history);
  }
  /// Appends an entry holding those objects.
  void AddElement(std::vector<eng::Ref<eng::GameObject>> objs) { history.push_back(UndoContainer{std::move(objs)}); }
  /// Appends an entry holding the one object.
  void AddElement(eng::GameObject* obj) { AddElement(std::vector<eng::Ref<eng::GameObject>>{obj}); }
  /// The entry whose first object is obj; null when there is none.
  UndoContainer* find(const eng::GameObject& first) {
    for (auto& u : history)
      if (!u.obj.empty() && u.obj.front().get() == &first) return &u;
    return nullptr;
  }
};
