/*
 * Registers the RigidBodyData component type and holds no other code.
 */
#include "input/RigidBodyData.h"

REGISTER_COMPONENT(RigidBodyData)
