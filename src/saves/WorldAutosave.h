#pragma once
/// Keeps the sandbox across restarts. The whole world (every placed item) is written to
/// "/Autosave/world.vyxsave" under the data folder, with the map it stands on in
/// "/Autosave/world.txt", when the player leaves the scene or quits, and every minute while it
/// changes; both writes are atomic. The main menu offers the world back ("Continue"): the next
/// sandbox then puts it back where it was. A broken autosave is set aside as ".broken" and the
/// game goes on without it.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

class WorldAutosave : public eng::Component {
  COMPONENT(WorldAutosave, eng::Component)
 public:
  /// Real seconds between two looks at the world.
  static constexpr float kInterval = 60;
  /// Set by the main menu's Continue: the next sandbox puts the autosaved world back.
  static inline bool continuePending = false;

  static void describe(eng::TypeInfo& t);
  void onCreate();
  void onStart();

  /// Writes the world when it differs from what was last written (or found at the start);
  /// true when a file was written.
  bool SaveNow();
  /// Puts the autosaved world back into this scene; false when there is none, or when it is
  /// broken (then it is set aside).
  bool Restore();

  /// The autosave files.
  static std::filesystem::path worldFile();
  static std::filesystem::path mapFile();
  /// The map of an autosaved world that can be continued; nothing when there is none. A world
  /// file that does not read is set aside here, so the menu never offers it.
  static std::optional<std::string> continuable();

 private:
  /// The world as an autosave text (no icon, world positions).
  std::string worldText();
  std::string last_;
  bool started_ = false;
};

/// Writes the sandbox's autosave before its objects go: when another scene is loaded, and when
/// the program ends.
class WorldAutosaveService : public eng::SceneService {
 public:
  explicit WorldAutosaveService(eng::Scene& s) : scene_(s) {}
  void sceneUnloading() override;

 private:
  eng::Scene& scene_;
};

/// On the main menu's Continue button: the next sandbox stands on the autosaved world's map and
/// puts that world back.
class ContinueWorld : public eng::Component {
  COMPONENT(ContinueWorld, eng::Component)
 public:
  std::string map;
  void visit(eng::FieldVisitor& v) override {
    Super::visit(v);
    v("map", map);
  }
  static void describe(eng::TypeInfo& t) { t.message("Continue", &ContinueWorld::Continue); }
  void Continue();
};
