#pragma once
/// The undo list: entries of objects placed together, oldest first. Undo itself and the entries
/// written by spawning, the constraint tool and clothing come with the undo subsystem; breaking
/// already adds its debris to the entry of the broken object.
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
  /// The entry whose first object is obj; null when there is none.
  UndoContainer* find(const eng::GameObject& first) {
    for (auto& u : history)
      if (!u.obj.empty() && u.obj.front().get() == &first) return &u;
    return nullptr;
  }
};
