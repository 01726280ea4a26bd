/*
 * Registers the component; its fields and their visiting live in the header.
 */
#include "world/RigidBodyData.h"

REGISTER_COMPONENT(RigidBodyData)
