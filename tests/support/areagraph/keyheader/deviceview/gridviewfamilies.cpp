// A family layout: the key interface, and slice gaps through a helper that reaches the key.
#include "keys/deviceviewkey.h"
#include "deviceview/keyslicegaps.h"
