#pragma once
/// The undo list: entries of objects placed together (a spawn, a link, a dressed set of clothes,
/// with the debris of what broke), oldest first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

/// Objects that one undo removes together.
struct UndoContainer {
  std::vector<eng::Ref<eng::GameObject>> obj;
};

namespace eng {
template <>
struct FieldTraits<UndoContainer> {
  static Json write(const UndoContainer& u, FieldWriter& w) { return FieldTraits<decltype(u.obj)>::write(u.obj, w); }
  static bool read(UndoContainer& u, const Json& j, FieldReader& r) { return FieldTraits<decltype(u.obj)>::read(u.obj, j, r); }
  static void remap(UndoContainer& u, const CloneMap& m) { FieldTraits<decltype(u.obj)>::remap(u.obj, m); }
};
}  // namespace eng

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
