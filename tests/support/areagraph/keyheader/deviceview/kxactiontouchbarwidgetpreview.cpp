// Named like the touch strip's files, but no file of it: the name lets nothing through.
#include "keys/kxactioncanvaslabel.h"
