#include "keys/kxactioncanvaslabel.h"
