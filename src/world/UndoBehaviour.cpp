#include "world/UndoBehaviour.h"

REGISTER_COMPONENT(UndoBehaviour)
