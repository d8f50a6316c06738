/*
 * Loads fontconfig on a std::async thread; destroying the returned future waits for it.
 */
#include "os/systemfonts.h"

#include <fontconfig/fontconfig.h>

std::future<void> SystemFonts::loadConfigurationInBackground()
{
    return std::async(std::launch::async, [] { FcInit(); });
}
