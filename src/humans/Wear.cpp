#include "humans/Wear.h"

REGISTER_COMPONENT(Wear)
