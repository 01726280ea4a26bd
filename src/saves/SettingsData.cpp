#include "saves/SettingsData.h"

#include "platform/core/Scene.h"
#include "world/GlobalSetting.h"

REGISTER_COMPONENT(SettingsData)

SettingsData& SettingsData::current() {
  if (SettingsData* s = GlobalSetting::settings.get()) return *s;
  eng::GameObject* o = eng::Scene::active()->create("Settings");
  o->persistent = true;
  SettingsData* s = o->addComponent<SettingsData>();
  GlobalSetting::settings = s;
  return *s;
}

const SettingsData& SettingsData::read() {
  if (SettingsData* s = GlobalSetting::settings.get()) return *s;
  static const SettingsData defaults;
  return defaults;
}
