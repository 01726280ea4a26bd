#pragma once
/// The undo list: entries of objects placed together (a spawn, a link, a dressed set of clothes,
/// with the debris of what broke), oldest first, and redo.
///
/// Undo and redo share one history with a cursor: the entries before it are done, the entries
/// from it on were undone, newest undo first. Undoing an entry keeps an inactive copy of its
/// objects (cloned as the spawner clones, under this object) and moves the cursor back over it;
/// redoing puts the copies back where the objects were and moves the cursor on. A new entry
/// drops every undone entry after the cursor, so redo is only offered until the next action.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"

/// Objects that one undo removes together.
struct UndoContainer : eng::Record {
  std::vector<eng::Ref<eng::GameObject>> obj;
  /// While undone: the parent each kept copy goes back under (null: the top level).
  std::vector<eng::Ref<eng::GameObject>> parents;
  UndoContainer() = default;
  UndoContainer(std::vector<eng::Ref<eng::GameObject>> objects) : obj(std::move(objects)) {}
  void visit(eng::FieldVisitor& v) override {
    v("obj", obj);
    v("parents", parents);
  }
};

class UndoBehaviour : public eng::Component {
  COMPONENT(UndoBehaviour, eng::Component)
 public:
  /// Done entries first, then the undone ones (see above).
  std::vector<UndoContainer> history;
  /// How many entries at the end of history are undone and can be redone.
  int undone = 0;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("history", history);
    v("undone", undone);
  }
  static void describe(eng::TypeInfo& t) {
    t.message("Undo", &UndoBehaviour::Undo);
    t.message("Redo", &UndoBehaviour::Redo);
    t.message("Clear", &UndoBehaviour::Clear);
  }

  /// Appends an entry holding those objects (and forgets what could be redone).
  void AddElement(std::vector<eng::Ref<eng::GameObject>> objs);
  /// Appends an entry holding the one object.
  void AddElement(eng::GameObject* obj) { AddElement(std::vector<eng::Ref<eng::GameObject>>{obj}); }
  /// Removes the objects of the newest done entry that still has any; entries left empty on the
  /// way are dropped. Nothing happens when nothing recorded is left.
  void Undo();
  /// Puts back the objects of the entry undone last; false when there is none.
  bool Redo();
  /// Empties the history, redo included.
  void Clear();
  /// Number of done entries.
  size_t doneCount() const { return history.size() - size_t(undone); }
  /// The done entry whose first object is obj; null when there is none.
  UndoContainer* find(const eng::GameObject& first);

 private:
  eng::GameObject& stash();
  void dropUndone();
  eng::Ref<eng::GameObject> stash_;
};
