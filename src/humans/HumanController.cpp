#include "humans/HumanController.h"

REGISTER_COMPONENT(HumanController)
