/*
 * Makes the save system that tests script available as a component.
 */
#include "spawn/FakeSaveSystem.h"

REGISTER_COMPONENT(FakeSaveSystem)
