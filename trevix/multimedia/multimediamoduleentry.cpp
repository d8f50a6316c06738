// The multimedia module's entry point (MultimediaModule::instance looks it up by name).
#include "multimedia/qtmultimediamodule.h"

extern "C" Q_DECL_EXPORT MultimediaModule *trevixMultimediaModule()
{
    return QtMultimediaModule::implementation();
}
