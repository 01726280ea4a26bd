/*
 * Tells whether saving the edited item would replace a mod file, and performs the save. Check()
 * writes nothing itself; it only fires the event that fits. saveEditedItem() copies the builder's
 * global settings into PackSettings, hands them to a ModPacker with the preview and reports a
 * failure to both the log and the caller. overwriteEditedItem() ends in the same save.
 */
#include "modbuilder/CheckObjectBeforeSave.h"

#include "modbuilder/ModMenuGlobalSettings.h"
#include "mods/ModFiles.h"
#include "mods/ModPacker.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/render/Camera.h"
#include "spawn/IconCache.h"
#include "ui/ShowDebugText.h"

using namespace eng;

void CheckObjectBeforeSave::visit(FieldVisitor& v) {
  Super::visit(v);
  v("overwriteEvent", overwriteEvent.persistent);
  v("writeEvent", writeEvent.persistent);
}

void CheckObjectBeforeSave::describe(TypeInfo& t) { t.message("Check", &CheckObjectBeforeSave::Check); }

void CheckObjectBeforeSave::Check() {
  auto file = mods::modFileForName(ModMenuGlobalSettings::fileName);
  Log::info((mods::modsFolder() / (ModMenuGlobalSettings::fileName + std::string(mods::kModExtension))).string());
  // A name that cannot be a file goes on to the save, which refuses it with its reason.
  if (!file || !pathExists(*file)) {
    writeEvent.invoke();
    return;
  }
  Log::info(ModMenuGlobalSettings::fileName);
  overwriteEvent.invoke();
}

REGISTER_COMPONENT(CheckObjectBeforeSave)

namespace modbuilder {

bool modFileExists() {
  auto file = mods::modFileForName(ModMenuGlobalSettings::fileName);
  return file && pathExists(*file);
}

namespace {

// A named default sprite that cannot be loaded falls through to a drawing of the item; null when
// that fails too.
std::shared_ptr<Sprite> defaultIcon(const GameObject& item) {
  if (!ModMenuGlobalSettings::defaultIconSprite.empty())
    if (auto s = Sprites::get(ModMenuGlobalSettings::defaultIconSprite)) return s;
  if (auto tex = IconCache::render(item)) return Sprite::create(tex, {}, {0.5f, 0.5f}, 100);
  return nullptr;
}

}  // namespace

Status saveEditedItem() {
  GameObject* preview = ModMenuGlobalSettings::preview.get();
  ShowDebugText* banner = ModMenuGlobalSettings::showDebugText.get();
  if (!preview || preview->children().empty()) {
    if (banner) banner->Log("Nothing to save");
    return fail("Nothing to save");
  }
  ModPacker* packer = nullptr;
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get()) packer = cam->gameObject().getComponent<ModPacker>();
  // Stands in when there is no builder camera or it carries no packer, so saving does not depend
  // on the scene's setup.
  ModPacker local;
  if (!packer) packer = &local;
  mods::PackSettings s;
  s.objectMode = ModMenuGlobalSettings::objectMode;
  s.fileName = ModMenuGlobalSettings::fileName;
  s.type = ModMenuGlobalSettings::fileType;
  s.category = ModMenuGlobalSettings::category;
  s.customCategory = ModMenuGlobalSettings::customCategory;
  s.iconSprite = ModMenuGlobalSettings::iconSprite;
  // The default is made only when no icon was chosen, which spares drawing the item. The first
  // child of the preview is the item; the check above guarantees that it exists.
  if (!s.iconSprite) s.defaultIconSprite = defaultIcon(*preview->children()[0]);
  s.physicMaterials = ModMenuGlobalSettings::physicMaterials;
  s.banner = banner;
  Status st = packer->ConvertObjectToJson(*preview, s);
  if (!st) {
    Log::error("Could not save the mod: " + st.message());
    // A refused name is on the banner already.
    if (banner && mods::modFileForName(s.fileName)) banner->Log(st.message(), Color{1, 0.4f, 0.4f, 1});
    return st;
  }
  // Read back from the settings after packing, so the icon stored with this save is the chosen one
  // for the next. A failed save returns earlier and leaves the choice alone.
  if (!ModMenuGlobalSettings::iconSprite) ModMenuGlobalSettings::iconSprite = s.iconSprite;
  return st;
}

Status overwriteEditedItem() {
  // Comes before the save, while the name in the settings still names the old mod.
  ModPacker::OverWrite(ModMenuGlobalSettings::fileName);
  return saveEditedItem();
}

}  // namespace modbuilder
