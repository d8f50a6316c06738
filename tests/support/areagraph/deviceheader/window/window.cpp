#include "window/window.h"

#include "devicecontrol/controller.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/imagestruct.h"
