// The key clipboard is no key header, but it includes one.
#include "deviceview/deviceviewkeys.h"

#include "keys/keyclipboard.h"
