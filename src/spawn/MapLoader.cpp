/*
 * Turns map keys into placed scenery. onCreate fills a lookup table from KeyValuePairs and loads
 * the key held in ScenesTransitionVariables::mapName, or the dropdown's debug map when that is
 * empty. LoadMap swaps the scenery, sets up the camera and writes the key back to the shared
 * variable, so the choice outlives this component. pairsFromTemplates builds such a list of pairs
 * from the map templates and their MapInfo.
 */
#include "spawn/MapLoader.h"

#include "input/CameraMovementForPhone.h"
#include "platform/assets/Templates.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "spawn/ChangeScene.h"
#include "spawn/MapInfo.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(MapLoader)

const std::vector<std::string>& MapLoader::mapKeys() {
  static const std::vector<std::string> keys{"Blade", "Default", "Flatgrass", "Mountain", "Stairs", "Tiny", "Water"};
  return keys;
}

const char* debugMapName(debugMap m) {
  int i = static_cast<int>(m);
  // A value outside the key list, such as 9 with seven keys, becomes Default, so the index below
  // stays in range.
  if (i < 0 || i >= int(MapLoader::mapKeys().size())) i = static_cast<int>(debugMap::Default);
  // The pointer stays valid because the key list is a constant static that lives as long as the
  // program.
  return MapLoader::mapKeys()[size_t(i)].c_str();
}

void MapLoader::visit(eng::FieldVisitor& v) {
  Super::visit(v);
  v("KeyValuePairs", KeyValuePairs);
  v("dropDownDebugMap", dropDownDebugMap);
  v("lastLoadedMap", lastLoadedMap);
}

std::vector<KeyValuePair> MapLoader::pairsFromTemplates() {
  std::vector<KeyValuePair> out;
  for (const std::string& key : mapKeys()) {
    eng::GameObject* t = eng::Templates::find("Map_" + key);
    if (!t) continue;
    KeyValuePair p;
    p.key = key;
    p.val.map = t;
    // A template without MapInfo still gets its pair, with the default camera values of
    // MapLoadData.
    if (auto* info = t->getComponent<MapInfo>()) {
      p.val.cameraPosition = info->cameraStart;
      p.val.maxCameraPosition = info->maxBounds;
      p.val.cameraMaxSize = info->cameraSize;
    }
    out.push_back(std::move(p));
  }
  return out;
}

void MapLoader::onCreate() {
  maps.clear();
  // When a key is listed twice, the later pair wins.
  for (const KeyValuePair& p : KeyValuePairs) maps[p.key] = p.val;
  if (ScenesTransitionVariables::mapName.empty()) {
    eng::Log::info("No map");
    ScenesTransitionVariables::mapName = debugMapName(dropDownDebugMap);
  }
  if (!LoadMap(ScenesTransitionVariables::mapName)) {
    // A name that names no map (an old setting, a typing slip at the console) still gives the
    // player a world to stand in.
    std::string fallback = debugMapName(dropDownDebugMap);
    if (fallback != ScenesTransitionVariables::mapName) LoadMap(fallback);
  }
}

bool MapLoader::LoadMap(const std::string& key) {
  auto it = maps.find(key);
  if (it == maps.end() || !it->second.map) {
    eng::Log::warn("Unknown map: " + key);
    return false;
  }
  const MapLoadData& d = it->second;
  // The key and its template are checked before this point, so a refused key leaves the old
  // scenery, the camera and mapName as they were.
  if (eng::GameObject* old = lastLoadedMap.get()) scene().destroy(old);
  eng::GameObject* m = scene().instantiate(*d.map, eng::Vec3{0, 0, 0}, 0);
  lastLoadedMap = m;
  ScenesTransitionVariables::mapName = key;
  eng::Camera* cam = GlobalSetting::camera();
  if (!cam) cam = eng::Camera::main();
  if (cam) {
    cam->transform().setPosition(d.cameraPosition);
    if (auto* touch = cam->gameObject().getComponent<CameraMovementForPhone>()) touch->maxPos = d.maxCameraPosition;
    // The map's own look: how much the camera shows at the start and the sky above the picture.
    if (auto* info = m->getComponent<MapInfo>()) {
      // Position and touch bounds come from the stored pair, but size and sky colour are read from
      // the MapInfo on the placed copy.
      cam->orthographicSize = info->cameraSize;
      cam->clearMode = eng::CameraClear::Color;
      cam->backgroundColor = info->skyColor;
    }
  }
  // Every map keeps its own water surface (the world's is per scene otherwise).
  if (auto* info = m->getComponent<MapInfo>()) GlobalSetting::waterLevel = info->waterLevel;
  eng::Log::info("Map loaded: " + key);
  return true;
}

