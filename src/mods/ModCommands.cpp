// Console commands of mods: packmod (a live object packed into a mod file, as the builder's save
// does), installmod (a shipped mod file dropped into the mods folder), modactivate (the mod list's
// switch) and mods (the registry, one line per mod).
#include <string>

#include "humans/HumanController.h"
#include "mods/GetModsList.h"
#include "mods/ModExamples.h"
#include "mods/ModPacker.h"
#include "platform/core/Console.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "spawn/IconCache.h"
#include "spawn/SpawnButtonsList.h"
#include "world/GlobalSetting.h"

namespace mods {
namespace {

using eng::Console;

std::string packMod(const Console::Args& a) {
  if (a.size() < 4) {
    Console::fail("packmod OBJECT NAME TYPE CATEGORY [CUSTOM]");
    return {};
  }
  eng::Scene* scene = eng::Scene::active();
  eng::GameObject* obj = scene ? scene->find(a[0]) : nullptr;
  if (!obj) {
    Console::fail("packmod: no object " + a[0]);
    return {};
  }
  // The builder packs the first child of its preview; here a preview holds a copy of the object.
  eng::GameObject* preview = scene->create("ModPreview");
  preview->setActive(false);
  eng::GameObject* copy = scene->instantiate(*obj, preview);
  copy->transform().setLocalPosition({0, 0, 0});
  copy->transform().setLocalRotation(0);
  PackSettings s;
  s.objectMode = copy->getComponentInChildren<HumanController>(true) ? 1 : 0;
  s.fileName = a[1];
  s.type = a[2];
  s.category = a[3];
  if (a.size() > 4) s.customCategory = a[4];
  s.defaultIconSprite = eng::Sprite::create(IconCache::render(*copy), {}, {0.5f, 0.5f}, 100);
  s.physicMaterials = GlobalSetting::physicMaterials;
  ModPacker packer;
  eng::Status st = packer.ConvertObjectToJson(*preview, s);
  scene->destroy(preview);
  if (!st) Console::fail("packmod: " + st.message());
  return {};
}

std::string installMod(const Console::Args& a) {
  if (a.size() != 1) {
    Console::fail("installmod FILE");
    return {};
  }
  if (eng::Status s = installShippedMod(a[0]); !s) Console::fail("installmod: " + s.message());
  return {};
}

std::string activate(const Console::Args& a) {
  if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
    Console::fail("modactivate FILE on|off");
    return {};
  }
  if (eng::Status s = ModButtonLinks::setActivation(a[0], a[1] == "on"); !s) Console::fail("modactivate: " + s.message());
  return {};
}

std::string list(const Console::Args&) {
  std::string out;
  for (const ModedObject& m : SpawnButtonsList::modedObjects)
    out += m.name + " " + m.id + " " + m.type + " " + (m.category.empty() ? "-" : m.category) + " " +
           (m.customCategory.empty() ? "-" : m.customCategory) + "\n";
  return out;
}

const bool registered = [] {
  Console::add("packmod", "packmod OBJECT NAME TYPE CATEGORY [CUSTOM]: pack a scene object into /Mods/NAME.vyxmod", packMod);
  Console::add("installmod", "installmod FILE: copy a shipped mod file into the mods folder", installMod);
  Console::add("modactivate", "modactivate FILE on|off: the mod list's switch for a mod file", activate);
  Console::add("mods", "mods: the loaded mods (name, id, type, category, custom category)", list);
  return true;
}();

}  // namespace
}  // namespace mods
