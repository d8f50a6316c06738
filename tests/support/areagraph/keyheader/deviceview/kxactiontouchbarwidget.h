#pragma once

// The touch strip's header is no key host: the files that include it stay apart from the key.
#include "keys/kxactioncanvaslabel.h"
