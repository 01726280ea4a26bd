/*
 * Registers ModedObjectData as a component type; the class itself is inline.
 */
#include "mods/ModedObjectData.h"

REGISTER_COMPONENT(ModedObjectData)
