// The functions OBS Studio looks up when it loads the module.
#include "module/lifecycle.h"
#include "module/plugin.h"

#include <obs-module.h>
#include <util/text-lookup.h>

OBS_DECLARE_MODULE()

MODULE_EXPORT const char *obs_module_name(void)
{
    return trevix::plugin::name;
}

MODULE_EXPORT const char *obs_module_description(void)
{
    return trevix::plugin::description;
}

MODULE_EXPORT void obs_module_set_locale(const char *locale)
{
    if (text_lookup *old = trevix::plugin::locale_lookup())
        text_lookup_destroy(old);
    trevix::plugin::set_locale_lookup(
        obs_module_load_locale(obs_current_module(), trevix::plugin::default_locale, locale));
}

MODULE_EXPORT void obs_module_free_locale(void)
{
    text_lookup_destroy(trevix::plugin::locale_lookup());
    trevix::plugin::set_locale_lookup(nullptr);
}

MODULE_EXPORT bool obs_module_get_string(const char *key, const char **out)
{
    return trevix::plugin::translate(key, out);
}

bool obs_module_load(void)
{
    trevix::plugin::add_menu_item();
    char *settings = obs_module_config_path("obsbridge.json");
    trevix::plugin::load(settings ? settings : "");
    bfree(settings);
    return true;
}

void obs_module_unload(void)
{
    trevix::plugin::unload();
}
