#pragma once
/// The catalogue records of the spawn menu: tabs (types) of named categories of buttons, the
/// loaded mods waiting to be placed in them, and the tab bar's buttons. The catalogue file
/// (assets/catalogue/catalogue.json) is read into these records by loadCatalogue.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"

/// One button: an item template, or a save file relative to the saves folder.
struct SpawnButton {
  std::string name;
  std::string path;
  std::shared_ptr<eng::Sprite> Icon;
  eng::Ref<eng::GameObject> Object;
};

struct Category {
  std::string name;
  std::vector<SpawnButton> buttons;
};

/// A tab; its name is the type that mods name.
struct SpawnButtonList {
  std::string name;
  std::vector<Category> category;
};

/// A loaded mod as the menu places it.
struct ModedObject {
  std::string name, id, category, customCategory, type;
  eng::Ref<eng::GameObject> Object;
  std::shared_ptr<eng::Sprite> icon;
};

/// A tab bar button.
struct TypeButton {
  std::string name;
  std::shared_ptr<eng::Sprite> icon;
};

/// What the catalogue file holds.
struct CatalogueData {
  std::vector<SpawnButtonList> tabs;
  std::vector<TypeButton> typeButtons;
};

namespace spawn {
/// Reads {"tabs": [{"name", "icon", "category": [{"name", "buttons": [{"name", "template",
/// "icon", "path"}]}]}]}. A button's icon is rendered from its template (IconCache) and falls back
/// to the named picture; a template that does not exist is reported and leaves the button empty.
CatalogueData loadCatalogue(const eng::Json& j, std::vector<std::string>* problems = nullptr);
/// Reads the catalogue file of the assets folder; empty (and logged) when it is missing or broken.
CatalogueData loadCatalogueFile(const std::string& path = {});
}  // namespace spawn

namespace eng {
template <>
struct FieldTraits<SpawnButton> {
  static Json write(const SpawnButton& b, FieldWriter& w);
  static bool read(SpawnButton& b, const Json& j, FieldReader& r);
  static void remap(SpawnButton& b, const CloneMap& m) { FieldTraits<Ref<GameObject>>::remap(b.Object, m); }
};
template <>
struct FieldTraits<Category> {
  static Json write(const Category& c, FieldWriter& w);
  static bool read(Category& c, const Json& j, FieldReader& r);
  static void remap(Category& c, const CloneMap& m) { FieldTraits<std::vector<SpawnButton>>::remap(c.buttons, m); }
};
template <>
struct FieldTraits<SpawnButtonList> {
  static Json write(const SpawnButtonList& l, FieldWriter& w);
  static bool read(SpawnButtonList& l, const Json& j, FieldReader& r);
  static void remap(SpawnButtonList& l, const CloneMap& m) { FieldTraits<std::vector<Category>>::remap(l.category, m); }
};
template <>
struct FieldTraits<TypeButton> {
  static Json write(const TypeButton& b, FieldWriter& w);
  static bool read(TypeButton& b, const Json& j, FieldReader& r);
};
}  // namespace eng
