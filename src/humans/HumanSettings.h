#pragma once
/// The user settings the humans read: `Gore` (wounds, blood and paint) and `KillCount`, on the
/// world's settings (gore on and no kills until the player changes them).
namespace humans {
/// The user setting Gore.
bool goreSetting();
/// Sets Gore.
void setGoreSetting(bool on);
/// The user setting KillCount.
int killCount();
/// Adds one kill and returns the new count.
int addKill();
}  // namespace humans
