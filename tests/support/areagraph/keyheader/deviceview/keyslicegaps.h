#pragma once

#include "keys/keymodel.h"
