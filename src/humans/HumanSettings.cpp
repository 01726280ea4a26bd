#include "humans/HumanSettings.h"

#include <cstring>
#include <typeinfo>

#include "platform/core/Component.h"
#include "saves/SettingsData.h"
#include "world/GlobalSetting.h"

namespace humans {
namespace {

bool g_gore = true;
int g_kills = 0;

/// Finds a declared field of a given type by name.
template <class T>
struct FieldFinder : eng::FieldVisitor {
  const char* want;
  T* found = nullptr;
  explicit FieldFinder(const char* n) : want(n) {}
  void field(const char* name, void* ptr, const eng::FieldOps& ops) override {
    if (!found && std::strcmp(name, want) == 0 && std::strcmp(ops.typeName, typeid(T).name()) == 0)
      found = static_cast<T*>(ptr);
  }
};

template <class T>
T* settingsField(const char* name) {
  SettingsData* s = GlobalSetting::settings.get();
  if (!s) return nullptr;
  FieldFinder<T> f(name);
  s->visit(f);
  return f.found;
}

}  // namespace

bool goreSetting() {
  if (bool* b = settingsField<bool>("Gore")) return *b;
  return g_gore;
}

void setGoreSetting(bool on) {
  if (bool* b = settingsField<bool>("Gore")) *b = on;
  else g_gore = on;
}

int killCount() {
  if (int* k = settingsField<int>("KillCount")) return *k;
  return g_kills;
}

int addKill() {
  if (int* k = settingsField<int>("KillCount")) return ++*k;
  return ++g_kills;
}

void resetSettingsStandIn() {
  g_gore = true;
  g_kills = 0;
}

}  // namespace humans
