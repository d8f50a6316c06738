#include "deviceview/kxactioncanvasvirtualdevicelabel.h"
