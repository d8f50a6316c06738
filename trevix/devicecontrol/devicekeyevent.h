#pragma once

// The event lives with the drivers that decode it.
#include "devicemodels/drivers/devicekeyevent.h"
