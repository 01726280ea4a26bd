#pragma once
/// The save system of a game scene (the world settings hold it as `saveSystem`): the template
/// list whose positions are the items' save identities, placing a save into the world and saving
/// a group of objects. Writing and reading save files come with the saves subsystem; until then
/// this base places nothing and a save only says in the log what it was asked to write.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class SaveSystem : public eng::Component {
  COMPONENT(SaveSystem, eng::Component)
 public:
  /// Every spawnable template in a fixed order; a save's `objectId` is a position in it.
  std::vector<eng::Ref<eng::GameObject>> objectsIDs;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("objectsIDs", objectsIDs);
  }

  /// The position of templ in objectsIDs; -1 when it is not listed.
  int indexOf(const eng::GameObject* templ) const;
  /// True once this save system can read save files (the saves subsystem's own); until then save
  /// buttons and their drag preview place nothing.
  virtual bool canLoad() const { return false; }
  /// Places the save `name` (a file name in the saves folder) and returns the object holding it,
  /// or null when it could not be read. mustBeDestroyed with localLoadPreview is the drag
  /// preview: its holder removes itself with everything in it when told to self-destruct.
  virtual eng::GameObject* Load(const std::string& name, bool mustBeDestroyed, eng::Vec3 loadPosition, bool isFlipped,
                                bool localLoadPreview);
  /// Writes the objects as the save `name` ("Copy" is the copy buffer); verison becomes the
  /// file's version. The caller's selection is emptied afterwards, as a save does.
  virtual void Save(const std::string& name, int verison, std::vector<eng::Ref<eng::GameObject>>& selection);
};
