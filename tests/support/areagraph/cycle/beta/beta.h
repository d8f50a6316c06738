#pragma once

// The back-edge: beta declares nothing, yet reaches into alpha.
#include "../alpha/alpha.h"
