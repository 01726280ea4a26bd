/*
 * Makes the undo history component known to the engine by registering it.
 */
#include "input/UndoBehaviour.h"

REGISTER_COMPONENT(UndoBehaviour)
