#pragma once
/// The save system of a game scene (the world settings hold it as `saveSystem`): the template
/// list whose positions are the items' save identities, saving a group of objects to
/// "/Saves/" + name + ".vyxsave" with its icon, and placing a save back into the world.
///
/// Object numbers in a file (`parentId`, `startObjectId`, `endObjectId`, `takenObjectId`) are
/// positions in the order a reader creates the objects: entries in file order, each entry's
/// object and then its parts. The writer numbers them the same way, so glued objects keep their
/// glue, links and held items in any reader that follows the file order.
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "saves/SaveRecords.h"

class Properties;
class HumanController;

class SaveSystem : public eng::Component {
  COMPONENT(SaveSystem, eng::Component)
 public:
  /// Every spawnable template in a fixed order; a save's `objectId` is a position in it. The list
  /// is shared with every copy of the game: append only, index 0 is a placeholder.
  std::vector<eng::Ref<eng::GameObject>> objectsIDs;
  /// Template of the group a save is loaded under (an empty object when unset).
  eng::Ref<eng::GameObject> loadContainer;
  /// The last save's or load's object list.
  std::vector<eng::Ref<eng::GameObject>> saveIds;
  /// Set while a load is a preview.
  bool loadPreview = false;

  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("objectsIDs", objectsIDs);
    v("loadContainer", loadContainer);
    v("loadPreview", loadPreview);
  }

  /// Items that are not in the built-in template list (objects placed from a mod). The mods code
  /// installs both functions: a save then names such an item by its identifier (`modedObjectId`)
  /// and a load re-creates it from the installed mod. Unset functions, or an empty identifier or
  /// null template, mean "not a mod item" / "not installed".
  struct ItemResolver {
    /// The identifier to save for a placed top-level object; "" for objects of the template list.
    std::function<std::string(const eng::GameObject&)> identify;
    /// The template to clone for an identifier read from a file; null when it is not installed.
    std::function<eng::GameObject*(const std::string&)> find;
  };
  static inline ItemResolver itemResolver;

  /// The position of templ in objectsIDs; -1 when it is not listed.
  int indexOf(const eng::GameObject* templ) const;
  /// True: this save system reads save files.
  virtual bool canLoad() const { return true; }
  /// Places the save `name` (a file name in the saves folder) and returns the object holding it,
  /// or null when it could not be read ("Broken save: " and the reason is logged). mustBeDestroyed
  /// with localLoadPreview is the drag preview.
  virtual eng::GameObject* Load(const std::string& name, bool mustBeDestroyed, eng::Vec3 loadPosition, bool isFlipped,
                                bool localLoadPreview);
  /// Writes the objects as the save `name` ("Copy" is the copy buffer); verison becomes the
  /// file's version. The caller's selection is emptied afterwards, as a save does.
  virtual void Save(const std::string& name, int verison, std::vector<eng::Ref<eng::GameObject>>& selection);

  // ---- the same work on records, for tests, tools and the autosave ----

  /// How a record is made: with the icon, about the group's own centre, clearing the selection
  /// tint (a save of the selection); the autosave of the whole world draws no icon, keeps world
  /// positions (centre (0, 0)) and leaves the player's selection as it is.
  struct MakeOptions {
    bool icon = true;
    std::optional<eng::Vec2> centre;
    bool clearSelectionTint = true;
  };
  /// Builds the record of a group of objects (objects that may not be saved are removed from
  /// the selection first). Fills saveIds.
  SaveObjectDataContainer MakeSave(int verison, std::vector<eng::Ref<eng::GameObject>>& selection,
                                   const MakeOptions& how);
  SaveObjectDataContainer MakeSave(int verison, std::vector<eng::Ref<eng::GameObject>>& selection) {
    return MakeSave(verison, selection, MakeOptions{});
  }
  /// Builds a read record under a new group object at the world origin (see Load); null and the
  /// reason in `why` when nothing could be placed.
  eng::GameObject* Place(const SaveObjectDataContainer& save, bool mustBeDestroyed, eng::Vec3 loadPosition,
                         bool isFlipped, bool localLoadPreview, std::string* why = nullptr);
  /// Writes a record to the saves folder atomically; false (and logged) when it could not be written.
  static bool WriteFile(const std::string& fileName, const SaveObjectDataContainer& save);
  /// Makes or replaces the menu button of a save just written ("Copy" gets none).
  static void AddSaveToSpawnMenu(const SaveObjectDataContainer& save, const std::string& name);

  /// The icon's PNG bytes: the group drawn by the save camera, centred on `centre`.
  std::vector<std::uint8_t> GetIcon(eng::Vec2 centre, const std::vector<eng::GameObject*>& roots);

  static std::vector<HingeJointSaveData> GetHingeJoints(const Properties& p);
  static std::vector<DistJointSaveData> GetDistJoints(const Properties& p);
  static std::vector<int> GetBrokenJoints(const Properties& p);
  /// Sibling indexes from the top-most object down to obj (a root gives an empty list).
  static std::vector<int> GetChildIndex(const eng::GameObject& obj);

  /// A link read from a file and handed to the constraint tool, which makes it one physics step
  /// after the load (far point = endPoint + offset in the far object's frame).
  struct PendingLink {
    eng::Ref<eng::GameObject> start, end;  // end null: the world
    ConstraintSaveData link;
    eng::Vec2 offset;
  };
  /// The links scheduled by the last load, in order.
  const std::vector<PendingLink>& pendingLinks() const { return pendingLinks_; }
  /// The offset of a link to the world (kinds 1 to 5 and 9 with endObjectId -2), else (0, 0).
  static eng::Vec2 linkOffset(const ConstraintSaveData& k, const eng::GameObject& start, bool isFlipped,
                              eng::Vec3 loadPosition);
  /// Mods named by the last load that are not installed.
  const std::vector<std::string>& missingMods() const { return missingMods_; }
  /// Template numbers of the last load that this game does not have ("item 512").
  const std::vector<std::string>& missingItems() const { return missingItems_; }

 private:
  void AddConstraint(const ConstraintSaveData& k, bool isFlipped, eng::Vec3 loadPosition);
  void SetProperties(Properties& p, const SaveObject& rec);
  void restoreLimb(HumanController& h, const SaveObjectChild& c, int versionId);
  /// Puts the clothes and dressings of a limb record back on (clothing templates only).
  void restoreClothes(HumanController& h, const std::vector<int>& ids);
  std::vector<PendingLink> pendingLinks_;
  /// Limb pictures decoded during one load, by their stored text.
  struct LimbPicture {
    int width = 0, height = 0;
    std::vector<eng::Color32> pixels;
    std::string error;  // why the stored bytes are no picture, when they are not
  };
  std::unordered_map<std::string, std::shared_ptr<const LimbPicture>> limbPictures_;
  std::vector<std::string> missingMods_;
  std::vector<std::string> missingItems_;
};
