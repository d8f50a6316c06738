#include "keys/deviceviewkey.h"
#include "deviceview/deviceviewkeys.h"
