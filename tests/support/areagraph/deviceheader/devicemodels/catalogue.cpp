#include "devicemodels/catalogue.h"

#include <kxlibrary/kxdevice.h>
