#pragma once
/// The catalogue records of the spawn menu: tabs (types) of named categories of buttons, the
/// loaded mods waiting to be placed in them, and the tab bar's buttons. The catalogue file
/// (assets/catalogue/catalogue.json) is read into these records by loadCatalogue.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Record.h"
#include "platform/render/Sprite.h"

/// One button: an item template, or a save file relative to the saves folder.
struct SpawnButton : eng::Record {
  std::string name;
  std::string path;
  std::shared_ptr<eng::Sprite> Icon;
  eng::Ref<eng::GameObject> Object;
  SpawnButton() = default;
  SpawnButton(std::string n, std::string p, std::shared_ptr<eng::Sprite> icon, eng::GameObject* object)
      : name(std::move(n)), path(std::move(p)), Icon(std::move(icon)), Object(object) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("path", path);
    v("Icon", Icon);
    v("Object", Object);
  }
};

struct Category : eng::Record {
  std::string name;
  std::vector<SpawnButton> buttons;
  Category() = default;
  Category(std::string n, std::vector<SpawnButton> b) : name(std::move(n)), buttons(std::move(b)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("buttons", buttons);
  }
};

/// A tab; its name is the type that mods name.
struct SpawnButtonList : eng::Record {
  std::string name;
  std::vector<Category> category;
  SpawnButtonList() = default;
  SpawnButtonList(std::string n, std::vector<Category> c) : name(std::move(n)), category(std::move(c)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("category", category);
  }
};

/// A loaded mod as the menu places it.
struct ModedObject {
  std::string name, id, category, customCategory, type;
  eng::Ref<eng::GameObject> Object;
  std::shared_ptr<eng::Sprite> icon;
};

/// A tab bar button.
struct TypeButton : eng::Record {
  std::string name;
  std::shared_ptr<eng::Sprite> icon;
  TypeButton() = default;
  TypeButton(std::string n, std::shared_ptr<eng::Sprite> i) : name(std::move(n)), icon(std::move(i)) {}
  void visit(eng::FieldVisitor& v) override {
    v("name", name);
    v("icon", icon);
  }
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

