// #include "keys/kxactioncanvaslabel.h" in a comment is no include.
#include "deviceview/deviceviewkeys.h"
#include "keys/deviceviewkey.h"
#include "keys/kxactioncanvaslabel.h"
