#include "commandline.h"
#include "versionreaderhelper.h"

#include <cstdio>

int main(int argc, char **argv)
{
    // The firmware version reader's child copy: handled before any other start-up work.
    VersionHelper::runIfRequested(argc, argv);

    std::fputs(FlashwrightCommandLine::usage().toLocal8Bit().constData(), stdout);
    return 0;
}
