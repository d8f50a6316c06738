#pragma once

#include "devicemodels/catalogue.h"

class KXDevice;
