#pragma once

// The virtual device grid's header only declares the key; reaching it is a fault.
#include "deviceview/kxactioncanvasvirtualdevicelabel.h"
