#include "commandline.h"

#include <cstdio>

int main()
{
    std::fputs(FlashwrightCommandLine::usage().toLocal8Bit().constData(), stdout);
    return 0;
}
