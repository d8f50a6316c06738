// A file of the touch strip, a key host: it may include the key, angled too.
#include <keys/kxactioncanvaslabel.h>
