/*
 * Routes lookup, background mapping and installation of the multimedia module through one
 * ModuleLoader, made on first use, so the three calls share the same loading state.
 */
#include "capture/multimediamodule.h"

#include "common/moduleloader.h"

namespace {

ModuleLoader &loader()
{
    static ModuleLoader value({"trevix_multimedia.so", "TREVIX_MULTIMEDIA_MODULE", kMultimediaModuleEntry, "multimedia",
                               "sounds are not played"});
    return value;
}

} // namespace

MultimediaModule *MultimediaModule::instance()
{
    return loader().load<MultimediaModule>();
}

void MultimediaModule::loadInBackground()
{
    loader().mapInBackground();
}

void MultimediaModule::install(MultimediaModule *linked)
{
    loader().install(linked);
}
