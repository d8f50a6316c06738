#pragma once

#include "keys/kxactioncanvaslabel.h"
