// The functions OBS Studio looks up when it loads the module.
#include "obsbridgeinfo.h"

#include <obs-module.h>

OBS_DECLARE_MODULE()
OBS_MODULE_USE_DEFAULT_LOCALE("obsbridge", "en-US")

MODULE_EXPORT const char *obs_module_name(void)
{
    return obsbridge::moduleName();
}

MODULE_EXPORT const char *obs_module_description(void)
{
    return obsbridge::moduleDescription();
}

bool obs_module_load(void)
{
    blog(LOG_INFO, "[%s] loaded", obsbridge::moduleName());
    return true;
}

void obs_module_unload(void)
{
    blog(LOG_INFO, "[%s] unloaded", obsbridge::moduleName());
}
