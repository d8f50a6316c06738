#include "settings/settingswindowservices.h"

SettingsWindowServices &SettingsWindowServices::instance()
{
    static SettingsWindowServices services;
    return services;
}
