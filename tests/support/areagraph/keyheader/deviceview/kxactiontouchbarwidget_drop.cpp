#include "keys/kxactioncanvaslabel.h"
#include "keys/keyclipboard.h"
