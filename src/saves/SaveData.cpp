/*
 * Registers the SaveData component, whose whole behaviour is in its header.
 */
#include "saves/SaveData.h"

REGISTER_COMPONENT(SaveData)
