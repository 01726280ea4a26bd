/*
 * Turns the mod files on disk into chooser buttons, and a tapped button into a running edit.
 * Refresh parses each candidate file before it makes a button, yet the button keeps only the file
 * name, so open() reads the file again at the tap. The edit is handed over through
 * ModMenuGlobalSettings: open() first sets the mode and the selected object, then has ModPacker
 * fill the clone, then copies the file settings, and calls beginEdit last. A child under the
 * preview is the sign that an edit is going on.
 */
#include "modbuilder/SelectLoadedPrefab.h"

#include <algorithm>

#include "modbuilder/ModMenuGlobalSettings.h"
#include "modbuilder/SpawnModPrefab.h"
#include "mods/ModFiles.h"
#include "mods/ModPacker.h"
#include "mods/ModRecords.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "platform/render/Camera.h"
#include "ui/ShowDebugText.h"

using namespace eng;

namespace {

// Passes on the message of whichever step fails: resolving the name, reading the file with
// kMaxModBytes as the limit, or parsing the text.
Result<Json> readModJson(const std::string& fileName) {
  auto file = mods::modFile(fileName);
  if (!file) return fail(file.message());
  auto text = readTextFile(*file, kMaxModBytes);
  if (!text) return fail(text.message());
  return mods::parseModText(*text);
}

// Gives null for a null object or a child that is not there, so calls can be nested without checks
// in between. i must be zero or more.
GameObject* childAt(GameObject* o, int i) {
  if (!o || o->transform().childCount() <= i) return nullptr;
  return &o->transform().child(i)->gameObject();
}

}  // namespace

void SelectLoadedPrefab::visit(FieldVisitor& v) {
  Super::visit(v);
  v("container", container);
  v("selectButton", selectButton);
  v("verticalContainer", verticalContainer);
  v("fileNames", fileNames);
}

void SelectLoadedPrefab::describe(TypeInfo& t) { t.message("Refresh", &SelectLoadedPrefab::Refresh); }

// Each time the chooser opens it shows the folder as it is now.
void SelectLoadedPrefab::onEnable() { Refresh(); }

void SelectLoadedPrefab::Refresh() {
  fileNames.clear();
  GameObject* parent = container.get();
  GameObject* button = selectButton.get();
  GameObject* column = verticalContainer.get();
  if (!parent || !button || !column) return;
  // The old list goes before the folder is read, so a folder that cannot be listed leaves the
  // chooser empty instead of showing stale buttons.
  for (auto& c : parent->children()) scene().destroy(c.get());
  auto listing = listFolder(mods::modsFolder());
  if (!listing) return;
  std::vector<FolderEntry> files = std::move(listing.value());
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  GameObject* list = scene().instantiate(*column, parent);
  list->name = "LoadedMods";
  list->setActive(true);
  for (const FolderEntry& f : files) {
    if (f.isFolder || !mods::hasModExtension(f.name) || !safeFileName(f.name)) continue;
    auto j = readModJson(f.name);
    if (!j) continue;
    std::vector<std::uint8_t> png;
    int w = 0, h = 0;
    // The two layouts have separate readers and record types; only the icon bytes and their size
    // are taken from either, so the code below need not know the layout. A record that does not
    // read is skipped without a message.
    if (mods::isCurrentLayout(*j)) {
      auto rec = mods::readModObjectN(*j);
      if (!rec) continue;
      png = std::move(rec->icon), w = rec->iconWidth, h = rec->iconHeight;
    } else {
      auto rec = mods::readModObject(*j);
      if (!rec) continue;
      png = std::move(rec->icon), w = rec->iconWidth, h = rec->iconHeight;
    }
    // Reached only after the file has read as a mod, so fileNames gets one entry for each button
    // made below.
    fileNames.push_back(f.name);
    GameObject* b = scene().instantiate(*button, list);
    std::string shown = mods::displayName(f.name);
    b->name = "OpenMod" + shown;
    b->setActive(true);
    auto* spawn = b->getComponent<SpawnModPrefabLoaded>();
    if (!spawn) continue;
    spawn->fileName = f.name;
    if (Text* t = spawn->text.get()) t->text = shown;
    // The picture is found by position: the second child of the button's first child. When the
    // icon cannot be made or that child is missing, the button stays usable with the template's
    // picture.
    if (auto icon = ModPacker::makeIcon(png, w, h, "modopen/" + f.name))
      if (GameObject* img = childAt(childAt(b, 0), 1))
        if (auto* ui = img->getComponent<UiImage>()) ui->sprite = (*icon)->name;
  }
}

REGISTER_COMPONENT(SelectLoadedPrefab)

void SpawnModPrefabLoaded::visit(FieldVisitor& v) {
  Super::visit(v);
  v("fileName", fileName);
  v("objectPrefab", objectPrefab);
  v("humanPrefab", humanPrefab);
  v("text", text);
}

void SpawnModPrefabLoaded::describe(TypeInfo& t) { t.message("SpawnPrefab", &SpawnModPrefabLoaded::SpawnPrefab); }

// An empty failure message means that the tap is to be ignored quietly; other failures go to the
// log and, where there is one, to the banner.
bool SpawnModPrefabLoaded::SpawnPrefab() {
  Status s = open();
  if (!s && !s.message().empty()) {
    Log::warn("Could not open " + fileName + ": " + s.message());
    if (ShowDebugText* banner = ModMenuGlobalSettings::showDebugText.get()) banner->Log(s.message(), Color{1, 0.4f, 0.4f, 1});
  }
  return bool(s);
}

Status SpawnModPrefabLoaded::open() {
  GameObject* preview = ModMenuGlobalSettings::preview.get();
  // Must come before any global is changed, so that a second tap cannot disturb the edit in
  // progress.
  if (!preview || preview->transform().childCount() > 0) return fail("");
  // Only the current layout can hold a human; a file that does not read opens as an object.
  ModObjectN rec;
  // When the file cannot be read or has the older layout, rec keeps its default values. The read
  // error is not reported here; ConvertJsonToObject is given the file name below and returns its
  // own failure.
  if (auto j = readModJson(fileName); j && mods::isCurrentLayout(*j))
    if (auto r = mods::readModObjectN(*j)) rec = std::move(*r);
  const bool human = rec.modType == 1;
  GameObject* tpl = human ? humanPrefab.get() : objectPrefab.get();
  if (!tpl) return fail("No template to open the mod in");
  GameObject* root = nullptr;
  if (human) {
    Vec2 at{0, 0};
    if (GameObject* c = ModMenuGlobalSettings::worldCanvas.get()) at = c->transform().position2();
    root = scene().instantiate(*tpl, Vec3{at, 0}, 0, preview);
    root->transform().setPosition(Vec3{at, 0});
    root->setActive(true);
    // Set before prepareHuman, which moves the selection on to the first limb; a clone without
    // children keeps the root selected.
    ModMenuGlobalSettings::selectedObject = root;
    ModMenuGlobalSettings::objectMode = 1;
    SpawnModPrefab::prepareHuman(*root);
  } else {
    ModMenuGlobalSettings::objectMode = 0;
    Vec2 at{0, 0};
    if (Camera* cam = ModMenuGlobalSettings::mainCamera.get()) at = cam->viewportToWorld({0.5f, 0.5f});
    root = scene().instantiate(*tpl, Vec3{at, 0}, 0, preview);
    root->transform().setPosition(Vec3{at, 0});
    ModMenuGlobalSettings::selectedObject = root;
  }
  root->name = tpl->name;
  // For a human this is now the first limb, not root; for an object the two are the same.
  GameObject* edited = ModMenuGlobalSettings::selectedObject.get();
  edited->setActive(true);
  SpawnModPrefab::holdStill(*edited);
  if (Camera* cam = ModMenuGlobalSettings::mainCamera.get())
    if (auto* packer = cam->gameObject().getComponent<ModPacker>()) packer->objectToConvert = root;
  // Fills the whole clone from root, also for a human. The file settings below are copied only
  // once this succeeds, so a failed file does not replace the builder's current name, type and
  // category.
  auto opened = ModPacker::ConvertJsonToObject(fileName, *root, ModMenuGlobalSettings::physicMaterials);
  if (!opened) return fail(opened.message());
  ModMenuGlobalSettings::fileName = opened->fileName;
  ModMenuGlobalSettings::fileType = opened->type;
  ModMenuGlobalSettings::category = opened->category;
  ModMenuGlobalSettings::customCategory = opened->customCategory;
  ModMenuGlobalSettings::iconSprite = opened->iconSprite;
  ModMenuGlobalSettings::beginEdit();
  return Status::success();
}

REGISTER_COMPONENT(SpawnModPrefabLoaded)
