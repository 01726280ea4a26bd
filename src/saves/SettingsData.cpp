#include "saves/SettingsData.h"

REGISTER_COMPONENT(SettingsData)
