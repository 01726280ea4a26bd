/*
 * Forwards to SettingsData: queries go through read(), while changes, including the kill
 * increment, go through current().
 */
#include "humans/HumanSettings.h"

#include "saves/SettingsData.h"

namespace humans {

bool goreSetting() { return SettingsData::read().Gore; }

void setGoreSetting(bool on) { SettingsData::current().Gore = on; }

int killCount() { return SettingsData::read().KillCount; }

int addKill() { return ++SettingsData::current().KillCount; }

}  // namespace humans
