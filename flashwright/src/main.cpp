#include "startup/flashwrightstartup.h"
#include "versionreaderhelper.h"

int main(int argc, char **argv)
{
    // The firmware version reader's child copy: handled before any other start-up work.
    VersionHelper::runIfRequested(argc, argv);

    return FlashwrightStartup::run(argc, argv);
}
