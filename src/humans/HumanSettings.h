#pragma once
/// The user settings the humans read: `Gore` (wounds, blood and paint) and `KillCount`. They are
/// found by name among the declared fields of the world's settings component, so the humans need
/// no more of it than those two names; without settings (or without those fields) a process-wide
/// stand-in holds them: gore on, no kills.
namespace humans {
/// The user setting Gore.
bool goreSetting();
/// Sets Gore (on the settings when they have it, else on the stand-in).
void setGoreSetting(bool on);
/// The user setting KillCount.
int killCount();
/// Adds one kill and returns the new count.
int addKill();
/// Back to gore on and no kills on the stand-in (tests).
void resetSettingsStandIn();
}  // namespace humans
