// Console commands of the saves: savegroup (the context menu's Save and Copy on named objects or
// on the touch controller's selection) and settings (reads or writes the settings file).
#include <string>

#include "input/CameraMovementForPhone.h"
#include "platform/core/Console.h"
#include "platform/core/Scene.h"
#include "saves/SaveSystem.h"
#include "saves/SettingsData.h"
#include "world/GlobalSetting.h"

namespace {

using eng::Console;

// The first argument is the save's name and the others name root objects. With the name alone, the
// touch controller's selection is saved instead. Failures are reported through Console::fail and
// return an empty string.
std::string saveGroup(const Console::Args& a) {
  SaveSystem* sys = GlobalSetting::saveSystem.get();
  eng::Scene* scene = eng::Scene::active();
  if (a.empty() || !sys || !scene) {
    Console::fail("savegroup NAME [OBJECT...]: needs a scene with a save system");
    return {};
  }
  std::vector<eng::Ref<eng::GameObject>> sel;
  if (a.size() == 1) {
    if (auto* touch = scene->findObjectOfType<CameraMovementForPhone>()) {
      sys->Save(a[0], saves::kVersion, touch->selectedObjects);
      return "saved the selection as " + a[0];
    }
    Console::fail("savegroup: no selection");
    return {};
  }
  // Every root object of each name given, in the order named.
  for (size_t i = 1; i < a.size(); ++i)
    for (auto& r : scene->roots())
      if (r->name == a[i] && !r->isDestroying()) sel.emplace_back(r.get());
  // Names that match nothing are skipped silently; the command fails only when no name matched at
  // all.
  if (sel.empty()) {
    Console::fail("savegroup: no object of those names");
    return {};
  }
  // Counted before Save is handed the list, so the message gives the number of objects found here.
  size_t n = sel.size();
  sys->Save(a[0], saves::kVersion, sel);
  return "saved " + std::to_string(n) + " objects as " + a[0];
}

std::string settingsCmd(const Console::Args& a) {
  SettingsData& s = SettingsData::current();
  // Without an argument, or with an unknown one, nothing is read or written and the command just
  // prints the current values. After load the line below shows the values as they stand once
  // LoadVolume has returned.
  if (!a.empty() && a[0] == "save") s.SaveVolume();
  else if (!a.empty() && a[0] == "load") s.LoadVolume();
  else if (!a.empty() && a[0] == "resethints") s.ResetTutorial();
  return "UIVolume " + std::to_string(s.UIVolume) + " AmbientVolume " + std::to_string(s.AmbientVolume) +
         " EffectsVolume " + std::to_string(s.EffectsVolume) + " Mute " + std::to_string(s.Mute) + " KillCount " +
         std::to_string(s.KillCount);
}

void registerSaveCommands() {
  Console::add("savegroup", "NAME [OBJECT...]: saves the named root objects (or the selection) as NAME (\"Copy\": the copy buffer)",
               saveGroup);
  Console::add("settings", "[save|load|resethints]: the user settings and their file", settingsCmd);
}

// The comma expression runs the registration while static objects are initialised, so the commands
// need no explicit call; the constant exists only to hold that initialiser.
[[maybe_unused]] const bool registered = (registerSaveCommands(), true);

}  // namespace
