#include "deviceview/deviceviewkeys.h"
#include <keys/kxactioncanvaslabel.h>
#include <QWidget>
