#include "input/RotateObject.h"

REGISTER_COMPONENT(RotateObject)
