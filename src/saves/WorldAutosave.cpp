/*
 * Turns the scene's kept root objects into save text, compares it with the text last written, and
 * touches the disk only when the two differ. SaveNow is reached from a repeating timer and from
 * the scene service at unloading. The way back starts in the menu: continuable checks the file,
 * Continue sets a static flag, and the next WorldAutosave to start consumes it and calls Restore.
 * Files that fail to read, parse or place are renamed, so they are not found again.
 */
#include "saves/WorldAutosave.h"

#include "platform/core/Log.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "saves/SaveData.h"
#include "saves/SaveSystem.h"
#include "spawn/ChangeScene.h"
#include "spawn/SaveBridge.h"
#include "world/GlobalSetting.h"
#include "world/Properties.h"

REGISTER_COMPONENT(WorldAutosave)

using eng::GameObject;

namespace {
constexpr const char* kFolder = "/Autosave";

/// Sets a file aside for the player to look at; the game goes on without it.
void setAside(const std::filesystem::path& file, const std::string& why) {
  eng::Log::warn("Broken autosave (" + why + "), set aside");
  // The suffix is appended to the full name, giving "world.vyxsave.broken". An earlier broken file
  // of that name is replaced, so one at most is kept.
  std::filesystem::path aside = file;
  aside += ".broken";
  if (auto moved = eng::moveFile(file, aside, eng::Replace::Yes); !moved.ok())
    eng::Log::warn("Could not set the broken autosave aside: " + moved.message());
}

/// A placed item the world keeps: it has a save identity (or comes from a mod).
bool keeps(const GameObject& o) {
  // Properties takes precedence: when it is present, SaveData is not consulted. An object without
  // a positive id is still kept if the resolver is set and returns a non-empty identity for it.
  if (o.isDestroying() || !o.activeSelf()) return false;
  if (auto* p = o.getComponent<Properties>()) {
    if (p->objectId > 0) return true;
  } else if (auto* d = o.getComponent<SaveData>(); d && d->objectId > 0) {
    return true;
  }
  const auto& identify = SaveSystem::itemResolver.identify;
  return identify && !identify(o).empty();
}
}  // namespace

void WorldAutosave::describe(eng::TypeInfo& t) {
  t.message("SaveNow", &WorldAutosave::SaveNow);
  t.message("Restore", &WorldAutosave::Restore);
}

std::filesystem::path WorldAutosave::worldFile() {
  std::filesystem::path f = eng::DataFolder::path(kFolder);
  return f.empty() ? f : f / "world.vyxsave";
}
std::filesystem::path WorldAutosave::mapFile() {
  std::filesystem::path f = eng::DataFolder::path(kFolder);
  return f.empty() ? f : f / "world.txt";
}

std::optional<std::string> WorldAutosave::continuable() {
  std::filesystem::path file = worldFile();
  if (file.empty() || !eng::pathExists(file)) return std::nullopt;
  auto text = eng::readTextFile(file, eng::kMaxSaveBytes);
  if (!text.ok()) {
    setAside(file, text.message());
    return std::nullopt;
  }
  auto save = saves::readSave(text.value());
  if (!save.ok()) {
    setAside(file, save.message());
    return std::nullopt;
  }
  // The map is optional: an unreadable or malformed map file gives an empty string, which still
  // means the world can be continued, unlike nullopt.
  std::string map;
  if (auto m = eng::readTextFile(mapFile(), 4096); m.ok())
    if (auto j = eng::parseJson(m.value()); j && j->is_object() && j->contains("map") && (*j)["map"].is_string())
      map = (*j)["map"].get<std::string>();
  return map;
}

void WorldAutosave::onCreate() { scene().service<WorldAutosaveService>(); }

void WorldAutosave::onStart() {
  started_ = true;
  // The flag is cleared before the attempt, so a failed restore is not tried again in a later
  // scene. last_ is taken after Restore, so the restored world counts as unchanged.
  if (continuePending) {
    continuePending = false;
    Restore();
  }
  // What the world holds now is not a change: a fresh sandbox left at once keeps the old world.
  last_ = worldText();
  invokeRepeating([this] { SaveNow(); }, kInterval, kInterval, true);
}

std::string WorldAutosave::worldText() {
  SaveSystem* sys = GlobalSetting::saveSystem.get();
  if (!sys) return {};
  std::vector<eng::Ref<GameObject>> all;
  for (auto& r : scene().roots())
    if (keeps(*r)) all.emplace_back(r.get());
  if (all.empty()) return "";
  // The centre is fixed at the origin so that positions are stored as world positions; the icon is
  // left out, and a save leaves the selection tint as it is.
  SaveSystem::MakeOptions how;
  how.icon = false;
  how.centre = eng::Vec2{};
  how.clearSelectionTint = false;
  return saves::writeSave(sys->MakeSave(saves::kVersion, all, how));
}

bool WorldAutosave::SaveNow() {
  if (!started_) return false;
  std::string text = worldText();
  if (text == last_) return false;
  std::filesystem::path file = worldFile();
  if (file.empty() || !eng::createFolders(file.parent_path()).ok()) return false;
  if (text.empty()) {
    // Everything was cleared away: there is nothing to continue.
    if (eng::pathExists(file)) (void)eng::deleteFile(file);
    // The map file may stay behind, since continuable looks for the world file first.
    last_ = text;
    return true;
  }
  eng::Json map = eng::Json::object();
  map["map"] = ScenesTransitionVariables::mapName;
  // The map goes first, and if it fails the world is not written, so a new world file never lands
  // without its map. last_ changes only after both succeed, so a failed save is tried again at the
  // next look.
  auto m = eng::writeFileAtomic(mapFile(), eng::dumpCompact(map));
  auto w = m.ok() ? eng::writeFileAtomic(file, text) : m;
  if (!w.ok()) {
    eng::Log::error("Could not write the autosave: " + w.message());
    return false;
  }
  last_ = std::move(text);
  return true;
}

bool WorldAutosave::Restore() {
  SaveSystem* sys = GlobalSetting::saveSystem.get();
  std::filesystem::path file = worldFile();
  // Without a SaveSystem the file is left untouched, as nothing is known to be wrong with it.
  if (!sys || file.empty() || !eng::pathExists(file)) return false;
  auto text = eng::readTextFile(file, eng::kMaxSaveBytes);
  if (!text.ok()) {
    setAside(file, text.message());
    return false;
  }
  auto save = saves::readSave(text.value());
  if (!save.ok()) {
    setAside(file, save.message());
    return false;
  }
  std::string why;
  GameObject* g = sys->Place(save.value(), false, {}, false, false, &why);
  if (!g) {
    setAside(file, why);
    return false;
  }
  spawn::selfDestroy(*g, true);
  eng::Log::info("World continued");
  return true;
}

void WorldAutosaveService::sceneUnloading() {
  for (WorldAutosave* a : scene_.findObjectsOfType<WorldAutosave>()) a->SaveNow();
}

REGISTER_COMPONENT(ContinueWorld)

void ContinueWorld::Continue() {
  // An empty map keeps the current mapName. Continue loads no scene itself; it has to run before
  // the sandbox's WorldAutosave starts.
  if (!map.empty()) ScenesTransitionVariables::mapName = map;
  WorldAutosave::continuePending = true;
}
