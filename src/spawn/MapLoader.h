#pragma once
/// The sandbox's map loader: places the scenery of the map chosen in the main menu (or the debug
/// map when the sandbox was started directly), puts the camera at the map's start and sets the
/// touch controller's bounds.
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Record.h"
#include "platform/render/EnumFields.h"

struct MapLoadData : eng::Record {
  eng::Ref<eng::GameObject> map;
  eng::Vec3 cameraPosition{0, 0, -10};
  eng::Vec2 maxCameraPosition{20, 10};
  /// Not used by the loader.
  float cameraMaxSize = 10;
  void visit(eng::FieldVisitor& v) override {
    v("map", map);
    v("cameraPosition", cameraPosition);
    v("maxCameraPosition", maxCameraPosition);
    v("cameraMaxSize", cameraMaxSize);
  }
};

struct KeyValuePair : eng::Record {
  std::string key;
  MapLoadData val;
  void visit(eng::FieldVisitor& v) override {
    v("key", key);
    v("val", val);
  }
};

enum class debugMap { Blade = 0, Default = 1, Flatgrass = 2, Mountain = 3, Stairs = 4, Tiny = 5, Water = 6 };
namespace eng {
ENG_NAMED_ENUM_FIELD(::debugMap, "Blade", "Default", "Flatgrass", "Mountain", "Stairs", "Tiny", "Water")
}  // namespace eng

/// The map key a debugMap value names.
const char* debugMapName(debugMap m);

class MapLoader : public eng::Component {
  COMPONENT(MapLoader, eng::Component)
 public:
  std::vector<KeyValuePair> KeyValuePairs;
  debugMap dropDownDebugMap = debugMap::Default;
  std::map<std::string, MapLoadData> maps;
  eng::Ref<eng::GameObject> lastLoadedMap;

  void visit(eng::FieldVisitor& v) override;
  void onCreate();
  /// Replaces the placed scenery with the map of that key; false (logged) when there is none.
  bool LoadMap(const std::string& key);

  /// The pairs of every map template ("Map_" + key) that exists, with the camera values of its
  /// MapInfo.
  static std::vector<KeyValuePair> pairsFromTemplates();
  /// The seven map keys in debugMap order.
  static const std::vector<std::string>& mapKeys();
};
