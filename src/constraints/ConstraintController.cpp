#include "constraints/ConstraintController.h"

REGISTER_COMPONENT(ConstraintController)
