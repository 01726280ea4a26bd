#include "input/ContextMenu.h"

REGISTER_COMPONENT(ContextMenu)
