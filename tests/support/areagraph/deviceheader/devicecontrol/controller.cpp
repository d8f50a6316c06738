#include "devicecontrol/controller.h"

#include "kxlibrary/kxdevice.h"
#include "kxlibrary/protocol/deviceprotocol.h"
