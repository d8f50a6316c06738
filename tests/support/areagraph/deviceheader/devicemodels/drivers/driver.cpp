#include "devicemodels/catalogue.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
