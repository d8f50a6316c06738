#include "commandline.h"

QString FlashwrightCommandLine::usage()
{
    return QStringLiteral(
        "Usage: Flashwright LubrecUpDate\n"
        "       Flashwright TrevixUpDate <device> [serial] [hide|language]\n"
        "       Flashwright DovrinUpDate <pid> <vid> <serial> [hide|language]\n");
}
