#include "humans/Effects.h"

REGISTER_COMPONENT(Effects)
