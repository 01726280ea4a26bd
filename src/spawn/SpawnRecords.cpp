/*
 * Turns catalogue JSON into the spawn menu's records: tabs holding categories of buttons, plus a
 * matching list of tab bar buttons. loadCatalogueFile reads and parses the text, passes the parsed
 * value to loadCatalogue and logs the problems that it collects. A button whose template is
 * missing is reported but kept, while a file that cannot be read or parsed yields empty data.
 */
#include "spawn/SpawnRecords.h"

#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "spawn/IconCache.h"

namespace spawn {

CatalogueData loadCatalogue(const eng::Json& j, std::vector<std::string>* problems) {
  CatalogueData out;
  auto report = [problems](const std::string& p) {
    if (problems) problems->push_back(p);
  };
  // Without this array the result is empty. Missing "category" or "buttons" arrays are milder: the
  // tab or category is still added, with nothing in it.
  const eng::Json* tabs = eng::readArray(j, "tabs");
  if (!tabs) {
    report("no tabs");
    return out;
  }
  for (const eng::Json& t : *tabs) {
    SpawnButtonList tab;
    tab.name = eng::readString(t, "name");
    // Copies the name before tab is moved away below. Both lists grow once per pass, so
    // typeButtons[i] belongs to tabs[i].
    TypeButton type{tab.name, nullptr};
    if (std::string icon = eng::readString(t, "icon"); !icon.empty()) type.icon = eng::Sprites::get(icon);
    if (const eng::Json* cats = eng::readArray(t, "category")) {
      for (const eng::Json& c : *cats) {
        Category cat;
        cat.name = eng::readString(c, "name");
        if (const eng::Json* buttons = eng::readArray(c, "buttons")) {
          for (const eng::Json& b : *buttons) {
            SpawnButton button;
            button.name = eng::readString(b, "name");
            button.path = eng::readString(b, "path");
            std::string tpl = eng::readString(b, "template");
            if (!tpl.empty()) {
              button.Object = eng::Templates::find(tpl);
              if (!button.Object) report("button " + button.name + ": no template " + tpl);
            }
            if (eng::GameObject* o = button.Object.get()) button.Icon = IconCache::iconFor(*o);
            if (!button.Icon)
              if (std::string icon = eng::readString(b, "icon"); !icon.empty()) button.Icon = eng::Sprites::get(icon);
            cat.buttons.push_back(std::move(button));
          }
        }
        tab.category.push_back(std::move(cat));
      }
    }
    out.tabs.push_back(std::move(tab));
    out.typeButtons.push_back(std::move(type));
  }
  return out;
}

CatalogueData loadCatalogueFile(const std::string& path) {
  std::string file = path.empty() ? eng::assetsDir() + "/catalogue/catalogue.json" : path;
  auto text = eng::readTextFile(file, 4u << 20);
  std::optional<eng::Json> j;
  // j stays empty when either reading or parsing fails, so the single check below covers both.
  if (text.ok()) j = eng::parseJson(text.value());
  if (!j) {
    eng::Log::error("Catalogue not loaded: " + file);
    return {};
  }
  std::vector<std::string> problems;
  CatalogueData data = loadCatalogue(*j, &problems);
  for (auto& p : problems) eng::Log::warn("Catalogue: " + p);
  return data;
}

}  // namespace spawn
