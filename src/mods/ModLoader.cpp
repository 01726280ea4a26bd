/*
 * Runs a loading pass as a chain of routines spread over frames. GetList starts listing, which
 * collects the readable, not yet registered files into fileNames and filePaths_; LoadMods then
 * queues one step per index, and loadStep hands the file to loadFile. A file of the older layout
 * continues in olderLayoutSteps, and both ways end in registerMod or OnCorruptedFile followed by
 * LoadMods for the next index. The step past the last file closes the pass and passes the new
 * registry entries to the spawn menu. listing_, pendingSteps_ and loadIndex together tell whether
 * a pass is running.
 */
#include "mods/ModLoader.h"

#include <algorithm>

#include "mods/ModExamples.h"
#include "mods/ModFiles.h"
#include "mods/ModPacker.h"
#include "mods/ModRecords.h"
#include "mods/ModedObjectData.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/gui/RectTransform.h"
#include "platform/io/Files.h"
#include "platform/io/SafeName.h"
#include "saves/SaveSystem.h"
#include "spawn/SpawnButtonsList.h"
#include "spawn/SpawnMenuSorting.h"
#include "spawn/SpawnRecords.h"
#include "spawn/SpawnUtil.h"
#include "ui/LogMessage.h"
#include "ui/UISmoothSlide.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(ModLoader)

using eng::GameObject;

void ModLoader::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("logText", logText);
  v("logMessage", logMessage);
  v("logMessagePosition", logMessagePosition);
  v("logsContainer", logsContainer);
  v("logsMenu", logsMenu);
  v("log", log);
  v("defaultObject", defaultObject);
  v("defaultLivingObject", defaultLivingObject);
  v("icon", icon);
  v("fileNames", fileNames);
  v("loadIndex", loadIndex);
  v("builtInMods", builtInMods);
}

void ModLoader::describe(eng::TypeInfo& t) {
  t.message("GetList", &ModLoader::GetList);
  t.message("Log", &ModLoader::Log);
}

void ModLoader::onStart() {
  GetList("");
}

GameObject& ModLoader::templatesHolder(eng::Scene& scene) {
  static const char* kName = "ModTemplates";
  // A root counts only if it is persistent and not on its way out, so a scene object that happens
  // to bear the same name is not taken for the holder.
  for (auto& r : scene.roots())
    if (r->name == kName && r->persistent && !r->isDestroying()) return *r;
  GameObject* h = scene.create(kName);
  h->setActive(false);  // built mods never run; the spawner activates each clone it places
  h->persistent = true;
  return *h;
}

void ModLoader::installSaveHooks() {
  // An empty string means that the object did not come from a mod.
  SaveSystem::itemResolver.identify = [](const GameObject& placed) -> std::string {
    auto* d = placed.getComponent<ModedObjectData>();
    return d ? d->id : std::string();
  };
  // The whole registry is searched by identifier before a name is compared, so a mod whose name
  // equals another mod's identifier cannot win. Entries whose template is gone are passed over.
  SaveSystem::itemResolver.find = [](const std::string& id) -> GameObject* {
    // The first mod of that identifier, failing that the first of that name.
    for (const ModedObject& m : SpawnButtonsList::modedObjects)
      if (m.id == id && m.Object) return m.Object.get();
    for (const ModedObject& m : SpawnButtonsList::modedObjects)
      if (m.name == id && m.Object) return m.Object.get();
    return nullptr;
  };
}

namespace {
// Placed mod objects are saved by their identifier from the start of the program.
[[maybe_unused]] const bool saveHooks = (ModLoader::installSaveHooks(), true);
}  // namespace

// A request made during a pass is dropped, not queued. A path given by the caller turns off both
// the making of the folder and the shipped mods.
void ModLoader::GetList(const std::string& path) {
  if (loading()) return;  // one pass at a time
  startRoutine(listing(path.empty() ? mods::modsFolder() : std::filesystem::path(path), path.empty()));
}

// The folder comes by value because the routine goes on running after GetList has returned, when a
// reference to the caller's path would dangle.
eng::Routine ModLoader::listing(std::filesystem::path folder, bool withBuiltIn) {
  folder_ = folder;
  fileNames.clear();
  filePaths_.clear();
  // The mods folder of a new player does not exist yet; the shipped mods load all the same.
  if (withBuiltIn && !eng::pathExists(folder)) (void)eng::createFolders(folder);
  auto entries = eng::listFolder(folder);
  if (!entries) {
    eng::Log::error("List error");
    if (GameObject* m = logsMenu.get()) m->setActive(false);
    co_return;
  }
  // Set only once the folder could be read: the early return above would otherwise leave loading()
  // true for good.
  listing_ = true;
  passStart_ = SpawnButtonsList::modedObjects.size();
  std::vector<eng::FolderEntry> files = std::move(entries.value());
  // The platform lists in no fixed order; by name the pass is the same on every device.
  auto byName = [](const auto& a, const auto& b) { return a.name < b.name; };
  std::sort(files.begin(), files.end(), byName);
  // Shipped files go to the end of the list, and one is left out when its file name is in the list
  // already. If their folder cannot be read, the pass simply goes on without them.
  if (withBuiltIn && !builtInMods.empty())
    if (auto shipped = eng::listFolder(builtInMods)) {
      std::vector<eng::FolderEntry> more = std::move(shipped.value());
      std::sort(more.begin(), more.end(), byName);
      for (eng::FolderEntry& f : more)
        if (std::none_of(files.begin(), files.end(), [&](const eng::FolderEntry& e) { return e.name == f.name; }))
          files.push_back(std::move(f));
    }
  for (const eng::FolderEntry& f : files) {
    co_await eng::endOfFrame();
    if (f.isFolder || !mods::hasModExtension(f.name) || !eng::safeFileName(f.name)) continue;
    // This read only weeds out broken files; the text is dropped and loadFile reads it again, so
    // the pass never holds the text of the whole folder in memory.
    auto text = eng::readTextFile(f.path, eng::kMaxModBytes);
    if (!text || !mods::parseModText(*text)) {
      OnCorruptedFile(f.name, "Broken JSON!", nullptr);
      continue;
    }
    // Each mod loads once per run; its template survives scene changes.
    std::string name = mods::displayName(f.name);
    auto& reg = SpawnButtonsList::modedObjects;
    if (std::any_of(reg.begin(), reg.end(), [&](const ModedObject& m) { return m.name == name; })) continue;
    // The two lists run in parallel: loadFile uses one index for both, so they must grow together.
    fileNames.push_back(f.name);
    filePaths_.push_back(f.path);
  }
  // No frame passes between this and the call of LoadMods below, which raises pendingSteps_, so
  // loading() does not turn false halfway through a pass.
  listing_ = false;
  if (fileNames.empty()) {
    if (GameObject* m = logsMenu.get()) m->setActive(false);
    co_return;
  }
  LoadMods(0);
}

void ModLoader::LoadMods(int index) {
  // Counts the step while it waits for the end of the frame; without it a new pass could start
  // before the first step has set loadIndex.
  ++pendingSteps_;
  startRoutine(loadStep(index));
}

eng::Routine ModLoader::loadStep(int index) {
  co_await eng::endOfFrame();
  // Lowered before the test below, so that a repeated step leaves the count balanced too.
  --pendingSteps_;
  if (loadIndex == index) co_return;  // this step ran already
  loadIndex = index;
  // With three files, steps 0 to 2 load them and step 3 lands here to end the pass.
  if (index < 0 || size_t(index) >= fileNames.size()) {
    loadIndex = -1;
    // A menu that was built before these mods were registered shows them now.
    auto& reg = SpawnButtonsList::modedObjects;
    // Only entries added since the pass began are handed over: with passStart_ at 4 and 6 entries
    // now, the menu gets numbers 4 and 5.
    SpawnMenuSorting* menu = GlobalSetting::spawnMenu.get();
    if (menu && menu->engineState.started && passStart_ < reg.size())
      menu->AddMods(std::vector<ModedObject>(reg.begin() + std::ptrdiff_t(passStart_), reg.end()));
    if (GameObject* m = logsMenu.get())
      if (auto* slide = m->getComponent<UISmoothSlide>()) {
        slide->Open();
        slide->hold = true;
      }
    co_return;
  }
  loadFile(index);
}

GameObject* ModLoader::cloneTemplate(GameObject* tpl, const std::string& fileName) {
  if (!tpl) return nullptr;
  // The clone goes under the inactive holder, so it is not in play while it is being built. A null
  // template was answered with null above, and the callers report the file.
  GameObject* clone = scene().instantiate(*tpl, &templatesHolder(scene()));
  // Placed copies are named after the mod ("Lamp(Clone)"), as items are after their template.
  clone->name = mods::displayName(fileName);
  return clone;
}

// The match is exact, including upper and lower case; -1 means the type has no tab and the mod is
// refused.
int ModLoader::tabIndex(const std::string& type) const {
  const auto& tabs = *SpawnButtonsList::spawnButtonList;
  if (!tabs.empty()) {
    for (size_t i = 0; i < tabs.size(); ++i)
      if (tabs[i].name == type) return int(i);
    return -1;
  }
  // A scene without a spawn menu (the main menu at the first start) has no tabs yet: the
  // catalogue's own tabs say which types there are, so good mods are not taken for broken ones.
  static const std::vector<std::string> catalogueTabs = [] {
    // Filled at the first call that needs it and kept, so the catalogue is read once for this
    // purpose.
    std::vector<std::string> names;
    for (const auto& t : spawn::loadCatalogueFile().tabs) names.push_back(t.name);
    return names;
  }();
  for (size_t i = 0; i < catalogueTabs.size(); ++i)
    if (catalogueTabs[i] == type) return int(i);
  return -1;
}

// Each way out must lead to exactly one LoadMods(index + 1), here or in olderLayoutSteps. Without
// it the pass stops with loadIndex still set, and loading() stays true, so GetList ignores later
// requests.
void ModLoader::loadFile(int index) {
  // One handler around the whole step: whatever fails, the file is reported and the next loads.
  const std::string file = fileNames[size_t(index)];
  Log("Reading file");
  auto text = eng::readTextFile(filePaths_[size_t(index)], eng::kMaxModBytes);
  // A failed read is turned into a failed parse, so that one test below covers both.
  auto j = text ? mods::parseModText(*text) : eng::Result<eng::Json>(eng::fail(text.message()));
  if (!j) {
    OnCorruptedFile(file, "Broken JSON!", nullptr);
    LoadMods(index + 1);
    return;
  }
  if (!mods::isCurrentLayout(*j)) {
    // clone stays null when the record cannot be read or when there is no template; the warning
    // tells which it was.
    auto old = mods::readModObject(*j);
    GameObject* clone = old ? cloneTemplate(defaultObject.get(), file) : nullptr;
    if (!clone) {
      eng::Log::warn(file + ": " + (old ? std::string("no object template") : old.message()));
      OnCorruptedFile(file, "Broken object data!", nullptr);
      LoadMods(index + 1);
      return;
    }
    // The record moves into shared ownership because the routine needs it for several frames after
    // this function has returned.
    startRoutine(olderLayoutSteps(file, index, clone, std::make_shared<ModObject>(std::move(*old))));
    return;
  }
  auto mod = mods::readModObjectN(*j);
  GameObject* clone = nullptr;
  if (mod) clone = cloneTemplate(mod->modType == 1 ? defaultLivingObject.get() : defaultObject.get(), file);
  if (!clone) {
    eng::Log::warn(file + ": " + (mod ? std::string("no template for its kind") : mod.message()));
    OnCorruptedFile(file, "", nullptr);
    LoadMods(index + 1);
    return;
  }
  std::string id = ModPacker::idOrName(mod->uniqueId, file);
  ModPacker::setModId(*clone, id);
  if (eng::Text* t = logText.get()) t->text = file;
  Log("Loading icon");
  auto built = ModPacker::applyMod(*mod, *clone, GlobalSetting::physicMaterials, file);
  if (!built) {
    eng::Log::warn(file + ": " + built.message());
    // The half-built clone is handed over to be destroyed; applyMod does not undo what it has
    // done.
    OnCorruptedFile(file, "", clone);
    LoadMods(index + 1);
    return;
  }
  showIcon((*built)->name);
  // The type is looked up only after the object is built, so an unknown one still has a clone to
  // destroy.
  int tab = tabIndex(mod->type);
  Log(std::to_string(tab) + " " + mod->type);
  if (tab < 0) {
    OnCorruptedFile(file, "Unknown type: " + mod->type, clone);
  } else {
    registerMod(file, id, mod->category, mod->customCategory, mod->type, *clone, *built);
    Log("Done");
  }
  LoadMods(index + 1);
}

eng::Routine ModLoader::olderLayoutSteps(std::string file, int index, eng::Ref<GameObject> clone,
                                         std::shared_ptr<ModObject> rec) {
  // Five steps, a frame each; a failing step reports the file and the pass goes on.
  auto failed = [this, &file, &clone, index](const std::string& message) {
    // The captured references reach the routine's own copies of file and clone, which last as long
    // as the routine does.
    OnCorruptedFile(file, message, clone.get());
    LoadMods(index + 1);
  };
  co_await eng::endOfFrame();
  Log("Loading icon");
  auto iconSprite = ModPacker::makeIcon(rec->icon, rec->iconWidth, rec->iconHeight,
                                        "mod/" + ModPacker::idOrName(rec->uniqueId, file) + "#" + file);
  // The clone is held by a Ref and tested after each wait, because the object may be destroyed
  // between two frames.
  if (!iconSprite || !clone) {
    failed("Broken icon!");
    co_return;
  }
  showIcon((*iconSprite)->name);

  co_await eng::endOfFrame();
  Log("Loading texture");
  if (!clone || !ModPacker::applyOldTexture(*rec, *clone)) {
    failed("Broken texture!");
    co_return;
  }
  co_await eng::endOfFrame();
  Log("Loading properties");
  // Has to follow the texture step: the glow map is made against the picture that step has put on
  // the clone.
  if (!clone || !ModPacker::applyOldProperties(*rec, *clone)) {
    failed("Broken properties data!");
    co_return;
  }
  co_await eng::endOfFrame();
  Log("Loading colliders");
  if (!clone) {
    failed("Broken colliders data!");
    co_return;
  }
  if (eng::Status s = ModPacker::applyOldColliders(*rec, *clone, GlobalSetting::physicMaterials); !s) {
    eng::Log::warn(file + ": " + s.message());
    failed("Broken colliders data!");
    co_return;
  }
  co_await eng::endOfFrame();
  Log("Converting");
  if (!clone) {
    failed("Broken object data!");
    co_return;
  }
  int tab = tabIndex(rec->type);
  Log(std::to_string(tab) + " " + rec->type);
  if (tab < 0) {
    // Reported directly and not through failed, which would call LoadMods here and again at the
    // end.
    OnCorruptedFile(file, "Unknown type: " + rec->type, clone.get());
  } else {
    std::string id = ModPacker::idOrName(rec->uniqueId, file);
    ModPacker::setModId(*clone, id);
    registerMod(file, id, rec->category, rec->customCategory, rec->type, *clone, *iconSprite);
    Log("Done");
  }
  LoadMods(index + 1);
}

void ModLoader::registerMod(const std::string& fileName, const std::string& id, const std::string& category,
                            const std::string& customCategory, const std::string& type, GameObject& clone,
                            std::shared_ptr<eng::Sprite> iconSprite) {
  ModedObject m;
  m.name = mods::displayName(fileName);
  m.id = id;
  m.category = category;
  // Stored in lower case, so "Examples" and "examples" name the same custom category.
  m.customCategory = spawn::lower(customCategory);
  m.type = type;
  m.Object = &clone;
  m.icon = std::move(iconSprite);
  SpawnButtonsList::modedObjects.push_back(std::move(m));
  // The templates stay out of play: the loader's own and every built one.
  if (GameObject* d = defaultObject.get(); d && d->activeSelf() && !d->persistent) d->setActive(false);
}

void ModLoader::showIcon(const std::string& spriteName) {
  if (eng::UiImage* img = icon.get()) {
    // The image takes its picture by name, so the sprite must be registered under that name first;
    // makeIcon does so when it is given one.
    img->sprite = spriteName;
    img->color = eng::Color::white();
  }
}

void ModLoader::Log(const std::string& text) {
  eng::Log::info(text);
  GameObject* parent = logsContainer.get();
  GameObject* tpl = log.get();
  // Without a container or a line template, the text still reaches the engine log above.
  if (!parent || !tpl) return;
  GameObject* line = scene().instantiate(*tpl, parent);
  line->setActive(true);
  if (auto* t = line->getComponentInChildren<eng::Text>(true)) t->text = text;
  logs.emplace_back(line);
  // The oldest line goes first. One that was destroyed elsewhere is only dropped from the list.
  while (logs.size() > 2) {
    if (GameObject* old = logs.front().get()) scene().destroy(old);
    logs.pop_front();
  }
}

void ModLoader::OnCorruptedFile(const std::string& fileName, const std::string& errorMessage, GameObject* brokenObject) {
  if (brokenObject) {
    // The name is read before the object is destroyed. brokenObject is null when the file failed
    // before a clone was made.
    eng::Log::info("Broken object: " + brokenObject->name);
    scene().destroy(brokenObject);
  }
  std::string text = fileName + " is corrupted! " + errorMessage;
  GameObject* tpl = logMessage.get();
  GameObject* menu = logsMenu.get();
  if (tpl) {
    float height = 0;
    if (auto* r = tpl->getComponent<eng::RectTransform>()) height = r->sizeDelta().y;
    // Older notices move up first, so the new one does not move itself.
    LogMessage::corruptedFile().invoke(height);
    // The notice becomes a sibling of the log panel, not its child, so it stays visible when the
    // panel is switched off.
    GameObject* parent = menu && menu->parent() ? menu->parent() : nullptr;
    GameObject* notice = scene().instantiate(*tpl, parent);
    notice->setActive(true);
    if (auto* t = notice->getComponentInChildren<eng::Text>(true)) t->text = text;
    if (GameObject* at = logMessagePosition.get()) {
      auto* mine = notice->getComponent<eng::RectTransform>();
      auto* where = at->getComponent<eng::RectTransform>();
      // Interface positions are copied only if both sides have a RectTransform; otherwise the
      // plain world position is used.
      if (mine && where) mine->setAnchoredPosition(where->anchoredPosition());
      else notice->transform().setPosition(at->transform().position());
    }
  }
  eng::Log::warn(text);
}
